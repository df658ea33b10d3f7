# Read by cpack as it makes the Debian package: the dependencies of the program, computed by
# dpkg-shlibdeps from the libraries it links, as Debian's own tools compute them. (CPack can do this
# itself, but to find the programs in a package it first runs `file` on every one of the eleven thousand
# data files, which takes many minutes; the program is the one file here that links libraries.)
if(CPACK_GENERATOR STREQUAL "DEB")
  file(REMOVE_RECURSE "${CPACK_LUMISET_SHLIBDEPS_DIR}")
  file(MAKE_DIRECTORY "${CPACK_LUMISET_SHLIBDEPS_DIR}/debian")
  file(WRITE "${CPACK_LUMISET_SHLIBDEPS_DIR}/debian/control" "")
  execute_process(COMMAND dpkg-shlibdeps -O "${CPACK_LUMISET_EXECUTABLE}"
                  WORKING_DIRECTORY "${CPACK_LUMISET_SHLIBDEPS_DIR}"
                  OUTPUT_VARIABLE shlibdeps ERROR_VARIABLE shlibdeps_errors RESULT_VARIABLE shlibdeps_result
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT shlibdeps_result EQUAL 0 OR NOT shlibdeps MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${CPACK_LUMISET_EXECUTABLE}: ${shlibdeps_errors}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()

# cmake -DBUILD=<build folder> -DPREFIX=<folder> -P InstallReadOnly.cmake
# Installs the build into PREFIX afresh and takes away every write permission, as an install is for the
# users who run it. With -DREMOVE=ON it only removes PREFIX.
if(EXISTS "${PREFIX}")
  execute_process(COMMAND chmod -R u+w "${PREFIX}")
  file(REMOVE_RECURSE "${PREFIX}")
endif()
if(REMOVE)
  return()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${PREFIX} failed")
endif()
execute_process(COMMAND chmod -R a-w "${PREFIX}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot make ${PREFIX} read-only")
endif()

# The Debian package: `bash scripts/package.sh` makes lumiset_<version>_amd64.deb with CPack. The libraries
# the program links become dependencies through dpkg-shlibdeps (PackageDependencies.cmake); only what it
# loads at run time without linking is named here.

# Whoever builds the package maintains it: $DEBFULLNAME <$DEBEMAIL> as Debian's tools use them, else the
# name and address git knows.
if(NOT LUMISET_MAINTAINER)
  set(maintainer_name "$ENV{DEBFULLNAME}")
  set(maintainer_email "$ENV{DEBEMAIL}")
  if(NOT maintainer_name OR NOT maintainer_email)
    find_package(Git QUIET)
    if(GIT_EXECUTABLE)
      execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE maintainer_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE maintainer_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(maintainer_name AND maintainer_email)
    set(LUMISET_MAINTAINER "${maintainer_name} <${maintainer_email}>"
        CACHE STRING "Maintainer of the Debian package: Name <address>")
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumiset)
set(CPACK_PACKAGE_VENDOR "The Lumiset developers")
set(CPACK_PACKAGE_CONTACT "${LUMISET_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn photos into a music-video album")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMISET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMISET_HOMEPAGE}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageDependencies.cmake)
set(CPACK_LUMISET_EXECUTABLE ${LUMISET_PROGRAM_DIR}/lumiset)
set(CPACK_LUMISET_SHLIBDEPS_DIR ${CMAKE_BINARY_DIR}/shlibdeps)
# The windows write Chinese: without a CJK font every character is a box. Qt's own dialogs speak Chinese
# with Qt's translations, and a Wayland desktop needs Qt's Wayland plugin (X11 is built into Qt's GUI).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumiset turns a set of photographs into a music-video album: it sorts the
photos into landscape and portrait pictures, places them into the photo slots
of animated templates, decorates the album with picture effects, captions,
background pictures, music and synchronised lyrics, previews it and renders it
into a video file for VCD, SVCD or DVD discs, or as AVI, MP4, MOV or WMV.
.
The user interface is in Chinese. The lumiset command also makes albums and
videos without a display, for scripts.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

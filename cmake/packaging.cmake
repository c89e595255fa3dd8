# Packages of the installed files (bin/kestrelmark and its manual page),
# made by cpack from a Release build:
#   cpack -G DEB --config build/CPackConfig.cmake     a Debian package
#   cpack -G ZIP --config build-windows/CPackConfig.cmake
#     the Windows build's zip, kestrelmark-VERSION-windows-x86_64.zip
# What every package shares comes first; each platform's generators add
# their own settings after it.
set(CPACK_PACKAGE_NAME kestrelmark)
set(CPACK_PACKAGE_VENDOR "Kestrelmark developers")
set(CPACK_PACKAGE_CONTACT "Kestrelmark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists saved-game slots and writes force reports and rosters")
set(CPACK_PACKAGE_DESCRIPTION "Kestrelmark is a terminal utility for players of the wargame Steel Panthers. \
Started in the game's save folder, it lists the saved-game slots with their titles; for the slot \
picked it writes a force report of every unit and a roster of every leader, or shows either list \
on screen, twenty lines a page.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
# The package is made of what is built already: cpack does not build first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # Library dependencies (libncursesw6, libtinfo6, libc6; the C++ runtime is
  # linked in, see startup_link.cmake) as dpkg-shlibdeps
  # finds them, where it is installed (Debian: dpkg-dev).
  find_program(KESTREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(KESTREL_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    # Without it, name them by hand, so the package never installs without
    # the libraries the program needs.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libncursesw6, libtinfo6")
  endif()
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
endif()

include(CPack)

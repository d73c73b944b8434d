# The Debian package made by CPack (cpack -G DEB in the build folder):
# quorvantix_<version>_amd64.deb with the library, its headers and package files, the window
# tool and the demo with its manual page.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvantix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text-mode windowing toolkit on an emulated IBM PC, with its demo")
set(CPACK_PACKAGE_CONTACT "Quorvantix developers <quorvantix@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The demo's shared libraries, found by dpkg-shlibdeps; a program built on the library needs
# the compiler and the development files of what it links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zlib1g-dev, libgif-dev, libsdl2-dev, g++ (>= 4:12), pkg-config")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvantix is a C++20 text-mode windowing toolkit: window images,
a window stack with display effects, framed boxes, masked field entry, menus, colour maps
and PC-speaker sound, on its own emulated IBM PC shown in a terminal, in an SDL2 window or
headless. This package has the static library, its headers, its CMake package and
pkg-config file, the window compiler quorvantix-windows and the demonstration
quorvantix-demo.")
# The examples' sources go with the package, as a starting point.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
include(CPack)

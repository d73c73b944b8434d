# The Debian packages made by CPack from a build configured with -DCMAKE_INSTALL_PREFIX=/usr
# (and -DBUILD_SHARED_LIBS=ON for the run-time library): cpack -G DEB in the build folder makes
#   libquorvantix<soversion>  the shared library
#   libquorvantix-dev         headers, static library, CMake package, pkg-config file, examples
#   quorvantix                quorvantix-demo, quorvantix-paint, quorvantix-windows, manual pages
#   quorvantix-doc            the guide and the API reference in HTML (cmake --build . -t docs
#                             first)
# Each carries its copyright file (debian/copyright) and its Debian changelog; manual pages and
# changelogs are compressed as Debian has them; programs and libraries are stripped.

set(QX_DEB_PACKAGES Runtime Development Programs Documentation)
set(QX_DEB_Runtime libquorvantix${QX_SOVERSION})
set(QX_DEB_Development libquorvantix-dev)
set(QX_DEB_Programs quorvantix)
set(QX_DEB_Documentation quorvantix-doc)

# gzip -9n: no name or time stamp inside, so the files are the same from build to build.
find_program(QX_GZIP gzip REQUIRED)
set(QX_DEB_GZ_DIR ${PROJECT_BINARY_DIR}/debian)
set(QX_DEB_GZIPPED "")
# qx_deb_gzip(<source> <name.gz>): <name.gz> in the build's debian/ folder, made at build time.
function(qx_deb_gzip source name)
  add_custom_command(OUTPUT ${QX_DEB_GZ_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${QX_DEB_GZ_DIR}
                     COMMAND sh -c "${QX_GZIP} -9nc \"$1\" > \"$2\"" sh ${source} ${QX_DEB_GZ_DIR}/${name}
                     DEPENDS ${source} VERBATIM)
  set(QX_DEB_GZIPPED ${QX_DEB_GZIPPED} ${QX_DEB_GZ_DIR}/${name} PARENT_SCOPE)
endfunction()
qx_deb_gzip(${PROJECT_SOURCE_DIR}/debian/changelog changelog.Debian.gz)
qx_deb_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog.gz)
foreach(page IN LISTS QX_MAN_PAGES)
  get_filename_component(name ${page} NAME)
  qx_deb_gzip(${page} ${name}.gz)
  install(FILES ${QX_DEB_GZ_DIR}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT Programs)
endforeach()
add_custom_target(qx-debian-files ALL DEPENDS ${QX_DEB_GZIPPED})
add_dependencies(qx-debian-files quorvantix-man-page)

foreach(component IN LISTS QX_DEB_PACKAGES)
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QX_DEB_${component}})
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${QX_DEB_GZ_DIR}/changelog.Debian.gz
                ${QX_DEB_GZ_DIR}/changelog.gz
          DESTINATION ${doc} COMPONENT ${component})
endforeach()
# The examples' sources, as a starting point.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QX_DEB_Development}/examples
        COMPONENT Development)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${QX_DEB_PACKAGES})
set(CPACK_PACKAGE_NAME quorvantix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_CONTACT "Quorvantix developers <quorvantix@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(deb_version ${PROJECT_VERSION}-1)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_ldconfig_trigger.cmake)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QX_DEB_Runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "text-mode windowing toolkit on an emulated PC - library
Quorvantix is a C++ toolkit for text-mode programs: window images, a window
stack with display effects, framed boxes, masked field entry, menus, colour
maps and PC-speaker sound, on an emulated IBM PC shown in a terminal, in an
SDL2 window or headless.
.
This package has the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${QX_DEB_Development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The static library needs what it links; the CMake package names the window tool.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${QX_DEB_Runtime} (= ${deb_version}), quorvantix (= ${deb_version}), libsdl2-dev, zlib1g-dev, libgif-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "text-mode windowing toolkit on an emulated PC - development files
Quorvantix is a C++ toolkit for text-mode programs: window images, a window
stack with display effects, framed boxes, masked field entry, menus, colour
maps and PC-speaker sound, on an emulated IBM PC shown in a terminal, in an
SDL2 window or headless.
.
This package has the headers (C++20), the static library, the CMake package
(find_package(Quorvantix)), the pkg-config file and the examples.")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${QX_DEB_Programs})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "text-mode windowing toolkit on an emulated PC - demo and tools
Quorvantix is a C++ toolkit for text-mode programs: window images, a window
stack with display effects, framed boxes, masked field entry, menus, colour
maps and PC-speaker sound, on an emulated IBM PC shown in a terminal, in an
SDL2 window or headless.
.
This package has the self-running demonstration quorvantix-demo, the window
painter quorvantix-paint and the window source compiler quorvantix-windows.")

set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_NAME ${QX_DEB_Documentation})
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DOCUMENTATION_DESCRIPTION "text-mode windowing toolkit on an emulated PC - documentation
Quorvantix is a C++ toolkit for text-mode programs: window images, a window
stack with display effects, framed boxes, masked field entry, menus, colour
maps and PC-speaker sound, on an emulated IBM PC shown in a terminal, in an
SDL2 window or headless.
.
This package has the guide and the API reference in HTML.")
include(CPack)

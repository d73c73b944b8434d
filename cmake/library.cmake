# The library for programs of one's own. Included from the top CMakeLists.txt once the layers are
# made.
#
# Public headers: the toolkit's folders, what a program needs to boot the machine and choose a
# front end (platform/machine.h, platform/runtime.h, frontends/frontend_factory.h, and the
# terminal's and the window's own choices in their entries' headers), the console
# runtime the toolkit is written on (platform/console.h: Write, Delay, Sound, ...) and its
# command line (program/), with every header they include. They are installed under
# include/quorvantix/ as they lie in src/ (src/screen/colors.h is <quorvantix/screen/colors.h>)
# and include each other in that form, so only include/ is on the include path and a program's
# own headers of the same names (platform/memory.h) cannot take their place. The build tree has
# the same folder of links, include/public/quorvantix/, for projects that build the library
# inside their own.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QX_PUBLIC_ENTRY_HEADERS
  platform/machine.h platform/machine_config.h platform/runtime.h platform/pc.h
  platform/console.h platform/cp437.h
  frontends/frontend_factory.h frontends/frontend_options.h
  frontends/terminal/terminal_entry.h frontends/sdl/window_entry.h
  program/run_options.h program/option_help.h program/program_main.h
  ${QX_PUBLIC_LAYER_HEADERS})  # every header of the toolkit and the window format (layers.cmake)

# The entry headers with every header of src/ they include, directly or not.
qx_header_closure(QX_PUBLIC_HEADERS ${QX_PUBLIC_ENTRY_HEADERS})
foreach(header IN LISTS QX_PUBLIC_HEADERS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${header})
endforeach()
list(SORT QX_PUBLIC_HEADERS)

set(QX_PUBLIC_ROOT ${QX_INCLUDE_ROOTS}/public)
file(REMOVE_RECURSE ${QX_PUBLIC_ROOT})
foreach(header IN LISTS QX_PUBLIC_HEADERS)
  get_filename_component(dir ${header} DIRECTORY)
  file(MAKE_DIRECTORY ${QX_PUBLIC_ROOT}/quorvantix/${dir})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${QX_PUBLIC_ROOT}/quorvantix/${header} SYMBOLIC)
  if(QUORVANTIX_INSTALL)
    install(FILES ${PROJECT_SOURCE_DIR}/src/${header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvantix/${dir} COMPONENT Development)
  endif()
endforeach()

if(QUORVANTIX_INSTALL)
  install(FILES ${QX_CONFIGURED_HEADER_FILES} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvantix
          COMPONENT Development)
endif()

# In this build: the layers, each as it is, behind one target. It carries the language standard
# its headers are written in, so a project that builds the library inside its own needs to set
# none.
add_library(quorvantix INTERFACE)
add_library(Quorvantix::quorvantix ALIAS quorvantix)
target_include_directories(quorvantix INTERFACE ${QX_PUBLIC_ROOT})
target_compile_features(quorvantix INTERFACE cxx_std_20)
target_link_libraries(quorvantix INTERFACE qx_toolkit qx_program)

# Installed: the layers' objects in one library, libquorvantix.a, or with BUILD_SHARED_LIBS the
# shared libquorvantix.so.<soversion> and the static one beside it. Only built when it is
# installed (or by name): a project that builds Quorvantix inside its own links the layers
# themselves. The objects are position-independent, so that the static library links into a
# shared object of a program's own too, and their symbols are hidden but for what the installed
# headers declare (QUORVANTIX_API, <quorvantix/export.h>).
# The layers it is made of are the table's LIBRARY rows (layers.cmake): QX_LIBRARY_LAYERS.
# What the library links, as imported targets both here and where it is installed (the package
# file finds them again); SDL2 is found through pkg-config here and by its CMake package there.
set(QX_LIBRARY_LINKS ZLIB::ZLIB GIF::GIF)
set(QX_LIBRARY_DEPENDENCIES ZLIB GIF)
set(QX_PC_REQUIRES "zlib")
set(QX_PC_LIBS "-lgif")  # giflib has no pkg-config file
if(SDL2_FOUND)
  list(APPEND QX_LIBRARY_LINKS $<BUILD_INTERFACE:PkgConfig::SDL2> $<INSTALL_INTERFACE:SDL2::SDL2>)
  list(APPEND QX_LIBRARY_DEPENDENCIES SDL2)
  string(APPEND QX_PC_REQUIRES ", sdl2")
endif()
set_target_properties(${QX_LIBRARY_LAYERS} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                                      CXX_VISIBILITY_PRESET hidden)
set(objects "")
foreach(layer IN LISTS QX_LIBRARY_LAYERS)
  list(APPEND objects $<TARGET_OBJECTS:${layer}>)
endforeach()

# qx_library_target(<target> STATIC|SHARED <export name>)
function(qx_library_target target type export_name)
  if(QUORVANTIX_INSTALL)
    add_library(${target} ${type} ${objects})
  else()
    add_library(${target} ${type} EXCLUDE_FROM_ALL ${objects})
  endif()
  add_dependencies(${target} ${QX_LIBRARY_LAYERS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME quorvantix EXPORT_NAME ${export_name}
                                             LINKER_LANGUAGE CXX)
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_20)
  target_link_libraries(${target} PRIVATE ${QX_LIBRARY_LINKS})
  # A library built with the sanitizers needs their run-time in every program linked to it.
  if(QX_SANITIZE)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

if(BUILD_SHARED_LIBS)
  qx_library_target(quorvantix_library SHARED quorvantix)
  set_target_properties(quorvantix_library PROPERTIES VERSION ${PROJECT_VERSION}
                                                      SOVERSION ${QX_SOVERSION})
  # Every symbol the library needs is in it or in what it links.
  target_link_options(quorvantix_library PRIVATE -Wl,--no-undefined)
  qx_library_target(quorvantix_static STATIC quorvantix_static)
  set(QX_LIBRARY_TARGETS quorvantix_library quorvantix_static)
else()
  qx_library_target(quorvantix_library STATIC quorvantix)
  set(QX_LIBRARY_TARGETS quorvantix_library)
endif()

if(NOT QUORVANTIX_INSTALL)
  return()
endif()
# The components are the Debian packages' parts (debian_package.cmake): Runtime the shared
# library, Development what builds against it, Programs the tools and programs.
install(TARGETS ${QX_LIBRARY_TARGETS} quorvantix-windows EXPORT QuorvantixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Programs)
# A static library is stripped of its debug information only (its symbols are what links), as
# Debian strips one, when the install strips (cmake --install --strip, cpack).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-debug --enable-deterministic-archives
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/libquorvantix.a\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT Development)
set(QX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvantix)
install(EXPORT QuorvantixTargets NAMESPACE Quorvantix:: DESTINATION ${QX_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvantixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvantixConfig.cmake INSTALL_DESTINATION ${QX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvantixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvantixConfig.cmake
              ${PROJECT_BINARY_DIR}/QuorvantixConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/QuorvantixWindows.cmake
        DESTINATION ${QX_CMAKE_DIR} COMPONENT Development)

# The language standard is left to the program (C++20 or later, as the README says). A static
# library needs what it links on every program's link line; a shared one brings it along.
if(BUILD_SHARED_LIBS)
  set(QX_PC_REQUIRES_FIELD Requires.private)
  set(QX_PC_LIBS_PRIVATE "${QX_PC_LIBS}")
  set(QX_PC_LIBS "")
else()
  set(QX_PC_REQUIRES_FIELD Requires)
  set(QX_PC_LIBS_PRIVATE "")
endif()
if(QX_SANITIZE)
  string(APPEND QX_PC_LIBS " -fsanitize=address,undefined")
endif()
# The prefix is found from where the file lies, so the tree can be installed anywhere.
file(RELATIVE_PATH QX_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quorvantix.pc.in ${PROJECT_BINARY_DIR}/quorvantix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvantix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT Development)

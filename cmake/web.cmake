# The web build (emscripten): the demo as WebAssembly for a static page, with the page's files
# copied beside it into build/web/. The sources that build-time tools generate are taken from the
# native build (QX_HOST_BUILD_DIR), whose tools cannot run here. No tests, no SDL and no recording
# files: the page is the front end, and saves what it offers by download. The site is put
# together by web_site.cmake.
set(QX_HOST_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/default CACHE PATH
    "The native build whose generated sources the web build compiles")
set(QX_WEB_SITE_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the static site is put")
set(QX_WEB_GENERATED
  ${QX_HOST_BUILD_DIR}/generated/pc_fonts_data.cpp
  ${QX_HOST_BUILD_DIR}/generated/gothic_font_data.cpp
  ${QX_HOST_BUILD_DIR}/generated/stored_windows_data.cpp)
# The library's own stored windows compile only where the library is built.
set_source_files_properties(${QX_HOST_BUILD_DIR}/generated/stored_windows_data.cpp
                            PROPERTIES COMPILE_DEFINITIONS QX_LIBRARY_STORED_WINDOWS)
foreach(generated ${QX_WEB_GENERATED})
  if(NOT EXISTS ${generated})
    message(FATAL_ERROR "The web build compiles ${generated} from the native build: build it "
                        "first (scripts/setup default).")
  endif()
endforeach()

# Everything but the other programs and what needs the libraries the toolchain lacks (SDL2, giflib,
# zlib: the PNG pictures of dumps, recordings and terminal images, which the page never makes)
# goes into one archive, so that the linker takes only the parts the web program reaches (the
# command line's table, say, but not the front ends it names).
file(GLOB_RECURSE QX_WEB_BASE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER QX_WEB_BASE_SOURCES EXCLUDE REGEX "/src/demo/main\\.cpp$")
list(FILTER QX_WEB_BASE_SOURCES EXCLUDE REGEX "/src/frontends/(sdl|web)/")
# The page's list of front ends (web/web_frontend_list.cpp) takes the native one's place.
list(FILTER QX_WEB_BASE_SOURCES EXCLUDE REGEX "/src/frontends/frontend_list\\.cpp$")
list(FILTER QX_WEB_BASE_SOURCES EXCLUDE REGEX "/src/frontends/(record/gif_file|terminal/kitty_graphics|png_writer|picture_deflate)\\.cpp$")
list(FILTER QX_WEB_BASE_SOURCES EXCLUDE REGEX "/src/program/program_main\\.cpp$")
list(FILTER QX_WEB_BASE_SOURCES EXCLUDE REGEX "/src/platform/audio/(wav|sound_trace)_sink\\.cpp$")
file(GLOB QX_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/frontends/web/*.cpp)

# Blocking waits unwind to the browser (Asyncify); C++ exceptions end the program (Halt). Link-time
# optimisation takes a seventh off the program.
set(QX_WEB_FLAGS -fexceptions -flto)
add_library(qx_web_base STATIC ${QX_WEB_BASE_SOURCES} ${QX_WEB_GENERATED})
add_executable(quorvantix-web ${QX_WEB_SOURCES})
target_link_libraries(quorvantix-web PRIVATE qx_web_base)
include(${CMAKE_SOURCE_DIR}/cmake/include_roots.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/configured_headers.cmake)
foreach(target qx_web_base quorvantix-web)
  target_include_directories(${target} PRIVATE ${QX_WHOLE_TREE_ROOT} ${QX_CONFIGURED_ROOT})
  target_compile_definitions(${target} PRIVATE QX_VERSION="${PROJECT_VERSION}")
  # The toolchain's C++ library lacks a few C++20 pieces the code uses: supplied before each
  # source.
  target_compile_options(${target} PRIVATE ${QX_WEB_FLAGS} -Oz
    -include ${CMAKE_SOURCE_DIR}/src/frontends/web/libcxx_compat.h)
endforeach()
set(QX_WEB_EXPORTS
  _main _qx_web_key _qx_web_fit _qx_web_key_script _qx_web_gif
  _qx_web_audio_start _qx_web_audio_stop _qx_web_audio_render _qx_web_audio_sleep)
list(JOIN QX_WEB_EXPORTS "," QX_WEB_EXPORT_LIST)
target_link_options(quorvantix-web PRIVATE
  ${QX_WEB_FLAGS} -Oz
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['emscripten_sleep','qx_js_wait_for_events']"
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=[${QX_WEB_EXPORT_LIST}]"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','callMain']")
set_target_properties(quorvantix-web PROPERTIES SUFFIX ".js")

# The site: the page, its scripts and style, and the program, put together at every build with
# names that carry a hash of their contents (web_site.cmake).
file(GLOB QX_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_target(quorvantix-web-site ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_SOURCE_DIR}/web
          -DPROGRAM_JS=$<TARGET_FILE_DIR:quorvantix-web>/quorvantix-web.js
          -DPROGRAM_WASM=$<TARGET_FILE_DIR:quorvantix-web>/quorvantix-web.wasm
          -DREADME=${CMAKE_SOURCE_DIR}/README.md -DSITE_DIR=${QX_WEB_SITE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS quorvantix-web ${QX_WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Putting the web site together in ${QX_WEB_SITE_DIR}"
  VERBATIM)

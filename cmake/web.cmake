# The web build (emscripten): the demo as WebAssembly for a static page, with the page's files
# copied beside it into build/web/. The sources that build-time tools generate are taken from the
# native build (QX_HOST_BUILD_DIR), whose tools cannot run here. No tests, no SDL and no recording
# files: the page is the front end, and saves what it offers by download. The site is put
# together by web_site.cmake.
set(QX_HOST_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/default CACHE PATH
    "The native build whose generated sources the web build compiles")
set(QX_WEB_SITE_DIR ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the static site is put")
set(QX_PLATFORM_GENERATED_SOURCES ${QX_HOST_BUILD_DIR}/generated/pc_fonts_data.cpp
                                  ${QX_HOST_BUILD_DIR}/generated/gothic_font_data.cpp)
set(QX_TOOLKIT_GENERATED_SOURCES ${QX_HOST_BUILD_DIR}/generated/stored_windows_data.cpp)
set(QX_WEB_GENERATED ${QX_PLATFORM_GENERATED_SOURCES} ${QX_TOOLKIT_GENERATED_SOURCES})
# The library's own stored windows compile only where the library is built.
set_source_files_properties(${QX_HOST_BUILD_DIR}/generated/stored_windows_data.cpp
                            PROPERTIES COMPILE_DEFINITIONS QX_LIBRARY_STORED_WINDOWS)
foreach(generated ${QX_WEB_GENERATED})
  if(NOT EXISTS ${generated})
    message(FATAL_ERROR "The web build compiles ${generated} from the native build: build it "
                        "first (scripts/setup default).")
  endif()
endforeach()

# The layers, each a library of its own against its own include root as in the native build
# (layer_targets.cmake), but for what needs the libraries the toolchain lacks (SDL2, giflib, zlib:
# the PNG pictures of dumps, recordings and terminal images, which the page never makes) and what
# only the native programs do (the table's NOT_ON_WEB). The linker takes only the parts the web
# program reaches (the command line's table, say, but not the front ends it names).
include(${CMAKE_SOURCE_DIR}/cmake/configured_headers.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/layer_targets.cmake)
qx_make_layers(WEB)

# Blocking waits unwind to the browser (Asyncify); C++ exceptions end the program (Halt). Link-time
# optimisation takes a seventh off the program.
set(QX_WEB_FLAGS -fexceptions -flto)
# qx_web_compile_options(<target>): how every library and program of the page is compiled. The
# toolchain's C++ library lacks a few C++20 pieces the code uses: supplied before each source.
function(qx_web_compile_options target)
  target_compile_options(${target} PRIVATE ${QX_WEB_FLAGS} -Oz
    -include ${CMAKE_SOURCE_DIR}/src/frontends/web/libcxx_compat.h)
endfunction()
foreach(layer IN LISTS QX_BUILT_LAYERS)
  qx_web_compile_options(qx_${layer})
endforeach()
# Every layer but the web front end, for a program of the page that links them all.
add_library(qx_web_base INTERFACE)
list(REMOVE_ITEM QX_BUILT_LAYERS frontend_web)
list(TRANSFORM QX_BUILT_LAYERS PREPEND qx_ OUTPUT_VARIABLE qx_web_base_layers)
target_link_libraries(qx_web_base INTERFACE ${qx_web_base_layers})

# The programs of the page. Each is an executable that compiles against the include root of its
# PROGRAM row of layers.cmake (qx_use_layer_root: web_demo for the demo's, library_program for a
# program on the library such as the painter) with qx_web_compile_options, links the layers'
# libraries it uses (qx_demo, qx_toolkit, qx_program, qx_frontend_web, ...; qx_web_base is them
# all but the web front end) and takes QX_WEB_FLAGS and Asyncify's options at its link. The
# demo's is below; another program's goes in a file of its own included after it.
add_executable(quorvantix-web ${CMAKE_SOURCE_DIR}/src/web_demo/web_main.cpp)
qx_use_layer_root(quorvantix-web web_demo)
qx_web_compile_options(quorvantix-web)
target_link_libraries(quorvantix-web PRIVATE qx_demo qx_frontend_web)
set(QX_WEB_EXPORTS
  _main _qx_web_key _qx_web_pointer _qx_web_fit _qx_web_key_script _qx_web_gif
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
include(${CMAKE_SOURCE_DIR}/cmake/web_painter.cmake)

# The page's preview picture, drawn by the native build's demo (web_preview.cmake). Link
# previews want it by its whole address, which only the one who serves the site knows.
set(QX_WEB_SITE_URL "" CACHE STRING
    "The address the site is served from (https://host/path), named in the preview tags")
set(QX_WEB_PREVIEW ${CMAKE_BINARY_DIR}/preview/preview.png)
add_custom_command(OUTPUT ${QX_WEB_PREVIEW}
  COMMAND ${CMAKE_COMMAND} -DDEMO=${QX_HOST_BUILD_DIR}/quorvantix-demo -DOUT=${QX_WEB_PREVIEW}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_preview.cmake
  DEPENDS ${QX_HOST_BUILD_DIR}/quorvantix-demo ${CMAKE_SOURCE_DIR}/cmake/web_preview.cmake
  COMMENT "Drawing the page's preview picture"
  VERBATIM)

# The site: the page, its scripts and style, the preview picture and the program, put together
# at every build with names that carry a hash of their contents (web_site.cmake).
file(GLOB QX_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_target(quorvantix-web-site ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${CMAKE_SOURCE_DIR}/web
          -DPROGRAM_JS=$<TARGET_FILE_DIR:quorvantix-web>/quorvantix-web.js
          -DPROGRAM_WASM=$<TARGET_FILE_DIR:quorvantix-web>/quorvantix-web.wasm
          -DPAINTER_JS=$<TARGET_FILE_DIR:quorvantix-paint-web>/quorvantix-paint-web.js
          -DPAINTER_WASM=$<TARGET_FILE_DIR:quorvantix-paint-web>/quorvantix-paint-web.wasm
          -DEXTRA_FILES=${QX_WEB_PREVIEW} -DSITE_URL=${QX_WEB_SITE_URL}
          -DREADME=${CMAKE_SOURCE_DIR}/README.md -DSITE_DIR=${QX_WEB_SITE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS quorvantix-web quorvantix-paint-web ${QX_WEB_PAGE_FILES} ${QX_WEB_PREVIEW}
          ${CMAKE_SOURCE_DIR}/README.md
          ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Putting the web site together in ${QX_WEB_SITE_DIR}"
  VERBATIM)

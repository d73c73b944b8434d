# The painter in the web build: quorvantix-paint on the web front end, for painter.html. Its
# windows live in the program's file system in memory, which the page fills from the user's
# files and keeps in the browser's storage. Included from web.cmake, after the demo's program; it
# compiles against its row of layers.cmake (web_painter) and links the layers' libraries.
file(GLOB QX_WEB_PAINTER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/painter/*.cpp
     ${CMAKE_SOURCE_DIR}/painter/web/*.cpp)
list(FILTER QX_WEB_PAINTER_SOURCES EXCLUDE REGEX "/painter/main\\.cpp$")
add_executable(quorvantix-paint-web ${QX_WEB_PAINTER_SOURCES})
qx_use_layer_root(quorvantix-paint-web web_painter)
qx_web_compile_options(quorvantix-paint-web)
target_include_directories(quorvantix-paint-web PRIVATE ${CMAKE_SOURCE_DIR}/painter)
# The browser's C library lacks one GNU function the painter uses.
target_compile_options(quorvantix-paint-web PRIVATE
  "SHELL:-include ${CMAKE_SOURCE_DIR}/painter/web/libc_compat.h")
target_link_libraries(quorvantix-paint-web PRIVATE qx_program qx_toolkit qx_frontend_web)
# The calls every program of the site exports, and the file system the page reaches (FS) to put
# the user's windows in and take the saved ones out.
set(QX_WEB_PAINTER_EXPORTS ${QX_WEB_EXPORTS})
list(JOIN QX_WEB_PAINTER_EXPORTS "," QX_WEB_PAINTER_EXPORT_LIST)
target_link_options(quorvantix-paint-web PRIVATE
  ${QX_WEB_FLAGS} -Oz
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['emscripten_sleep','qx_js_wait_for_events']"
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=[${QX_WEB_PAINTER_EXPORT_LIST}]"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','callMain','FS']")
set_target_properties(quorvantix-paint-web PROPERTIES SUFFIX ".js")

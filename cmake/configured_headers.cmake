# Public headers written at configure time, <quorvantix/version.h> and <quorvantix/export.h>,
# under include/configured/quorvantix/ in the build tree, where every layer and every program
# on the library finds them (qx_configured_headers(<target>) puts the folder on its path).

set(QX_CONFIGURED_ROOT ${PROJECT_BINARY_DIR}/include/configured)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)  # QX_CONFIGURED_HEADERS
foreach(header IN LISTS QX_CONFIGURED_HEADERS)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${header}.in ${QX_CONFIGURED_ROOT}/quorvantix/${header}
                 @ONLY)
endforeach()
# The files written, for what installs or reads them.
list(TRANSFORM QX_CONFIGURED_HEADERS PREPEND ${QX_CONFIGURED_ROOT}/quorvantix/
     OUTPUT_VARIABLE QX_CONFIGURED_HEADER_FILES)

# quorvantix_add_windows(<target> FILES <source.win>...)
#
# Compiles a program's own window sources with the window tool (quorvantix-windows --program)
# into a C++ source that is built into <target>; the program then finds each window with
# qx::ProgramWindow(number) or qx::ProgramWindow("NAME.WIN") (<quorvantix/windows/
# program_windows.h>). Relative paths are taken from the calling directory. A source that does
# not compile fails the build with its file, line and column.
function(quorvantix_add_windows target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "FILES")
  if(NOT ARG_FILES)
    message(FATAL_ERROR "quorvantix_add_windows(${target}): no FILES given")
  endif()
  set(sources "")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${path})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_windows.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND Quorvantix::quorvantix-windows --program -o ${output} ${sources}
    DEPENDS Quorvantix::quorvantix-windows ${sources}
    COMMENT "Compiling the window sources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

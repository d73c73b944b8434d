# The programs' manual pages: the demo's is written from its option table
# (tools/write_man_page.cpp), the painter's and the window tool's from their --help, which
# each writes from its own table (tools/help_to_man.py). Debian's packages take them compressed
# (debian_package.cmake), and they are installed so.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QX_MAN_PAGES ${PROJECT_BINARY_DIR}/quorvantix-demo.1)
foreach(program quorvantix-paint Quorvantix::quorvantix-windows)
  string(REPLACE "Quorvantix::" "" name ${program})
  set(page ${PROJECT_BINARY_DIR}/${name}.1)
  add_custom_command(
    OUTPUT ${page}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/help_to_man.py
            $<TARGET_FILE:${program}> ${name} ${PROJECT_VERSION} ${page}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/tools/help_to_man.py
    COMMENT "Writing the manual page ${name}.1"
    VERBATIM)
  list(APPEND QX_MAN_PAGES ${page})
endforeach()

# The fonts of the emulated video BIOS, the graphics library and the window front end, converted
# at build time from
# Debian's console-data (PC bitmap fonts) and hershey-fonts-data (the stroked Gothic font).
# Included from tools/CMakeLists.txt; it appends to QX_PLATFORM_GENERATED_SOURCES in that scope
# and hands the list up, so it must come before any other line there that hands the list up.
find_package(ZLIB REQUIRED)
set(QX_CONSOLE_FONTS_DIR /usr/share/consolefonts CACHE PATH "Debian console-data font folder")
set(QX_GOTHIC_FONT_FILE /usr/share/hershey-fonts/gothiceng.jhf CACHE FILEPATH
    "Hershey Gothic English font (hershey-fonts-data)")

add_executable(make-bios-fonts ${CMAKE_CURRENT_LIST_DIR}/make_bios_fonts.cpp)
target_link_libraries(make-bios-fonts PRIVATE ZLIB::ZLIB)

set(QX_BIOS_FONT_SOURCES
  ${PROJECT_BINARY_DIR}/generated/pc_fonts_data.cpp
  ${PROJECT_BINARY_DIR}/generated/gothic_font_data.cpp)
set(QX_BIOS_FONT_INPUTS ${QX_GOTHIC_FONT_FILE})
foreach(height 8 14 16)
  foreach(page 865 850)
    set(font ${QX_CONSOLE_FONTS_DIR}/cp${page}-8x${height}.psf.gz)
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "The PC fonts are made from ${font}: install the Debian package "
                          "console-data (scripts/setup does).")
    endif()
    list(APPEND QX_BIOS_FONT_INPUTS ${font})
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${QX_BIOS_FONT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND make-bios-fonts ${QX_CONSOLE_FONTS_DIR} ${QX_GOTHIC_FONT_FILE} ${PROJECT_BINARY_DIR}/generated
  DEPENDS make-bios-fonts ${QX_BIOS_FONT_INPUTS}
  COMMENT "Converting the PC bitmap fonts and the Gothic stroked font"
  VERBATIM)
add_custom_target(qx-bios-fonts DEPENDS ${QX_BIOS_FONT_SOURCES})
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL add_dependencies qx_platform qx-bios-fonts)
list(APPEND QX_PLATFORM_GENERATED_SOURCES ${QX_BIOS_FONT_SOURCES})
set(QX_PLATFORM_GENERATED_SOURCES ${QX_PLATFORM_GENERATED_SOURCES} PARENT_SCOPE)

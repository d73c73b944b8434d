# The layers of the system, in one table. Every layer's library and include root, native and
# web alike (cmake/layer_targets.cmake), and the rules scripts/check-layers checks every include
# line of src/ and tests/ against, are made from it; nothing else lists what a layer holds or
# sees.
#
# A row: qx_layer(<name> [options] CLAIMS <path>... [SEES <layer>...] [VIEW <header>...] ...)
#   CLAIMS      what of src/ (and of tests/, for the tests of the layer) is the layer's: a folder
#               ("frontends/") or one part ("frontends/frontend_factory": its .h and .cpp). Of
#               the claims that cover a file, the longest wins, so a folder can hold a layer of
#               its own (frontends/sdl/) or parts of another (windows/codec).
#   SEES        the layers right below it, which it links to; it may include from them and from
#               all they see in turn. A row names only rows written before it.
#   VIEW        of the seen layers these headers belong to, the layer includes only these; its
#               include root also holds what they include in turn, which the compiler needs.
#   NATIVE_SOURCES  natively, only these claims are compiled (the rest needs the web's
#               toolchain).
#   NOT_ON_WEB  claims that are not compiled for the web (what needs a library the toolchain
#               lacks, or what only the native programs do).
#   LINKS       native libraries (imported targets) it links; DEFINES compile definitions that go
#               with it to whatever links it.
#   WHEN        a variable that must be true for the layer to be built (a library found).
#   ABSENT      where WHEN's variable is false, the layer is built all the same, of these claims
#               alone and without its LINKS and DEFINES: what stands in for the missing library.
#   STAND_IN    those of the ABSENT claims that are compiled only then.
#   THROUGH_REGISTRY  folders of the layers it sees that it knows only through a registry: it
#               includes none of their headers (the front ends' own folders, for the program).
#   ONLY        NATIVE or WEB: built by that build alone.
#   LIBRARY     its objects are part of the installed library; PUBLIC: every header of it is one
#               of the library's (with what they include).
#   OWN         this project's own: not built when the project is built inside another.
#   PROGRAM     no library of its own: the sources of a program, which is made where it is built
#               (the demo's main, the web page's program) against the layer's include root
#               (qx_use_layer_root).
#   TESTS_ONLY  a folder of tests/ alone (the tests' harness, the painter's tests, ...).
#
# A layer's library is qx_<name>, its include root include/<name>/ in the build tree. The tests
# of a layer lie under tests/ where its sources lie under src/, and include only what the layer
# sees, though all of it (a test boots the machine its layer runs on), and the harness.
#
# Run as a script, it writes the table for scripts/check-layers:
#   cmake -DQX_LAYER_TABLE=<file.json> -P cmake/layers.cmake

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(QX_LAYERS "")
set(QX_LAYER_KEYWORDS LIBRARY PUBLIC OWN PROGRAM TESTS_ONLY)
set(QX_LAYER_VALUES WHEN ONLY)
set(QX_LAYER_LISTS CLAIMS SEES VIEW NATIVE_SOURCES NOT_ON_WEB ABSENT STAND_IN THROUGH_REGISTRY LINKS
    DEFINES)
macro(qx_layer name)
  cmake_parse_arguments(QX_LAYER_${name} "${QX_LAYER_KEYWORDS}" "${QX_LAYER_VALUES}"
                        "${QX_LAYER_LISTS}" ${ARGN})
  # All it sees: QX_LAYER_<name>_SEES_ALL.
  set(QX_LAYER_${name}_SEES_ALL "")
  foreach(below IN LISTS QX_LAYER_${name}_SEES)
    if(NOT below IN_LIST QX_LAYERS)
      message(FATAL_ERROR "layers.cmake: ${name} sees ${below}, which is no row before it")
    endif()
    list(APPEND QX_LAYER_${name}_SEES_ALL ${below} ${QX_LAYER_${below}_SEES_ALL})
  endforeach()
  list(REMOVE_DUPLICATES QX_LAYER_${name}_SEES_ALL)
  list(APPEND QX_LAYERS ${name})
endmacro()

# The emulated PC: memory, ports, devices, BIOS and DOS, the console runtime, the heap, the wait
# loop. Its fonts are generated (QX_PLATFORM_GENERATED_SOURCES).
qx_layer(platform LIBRARY
  CLAIMS platform/
  NOT_ON_WEB platform/audio/wav_sink platform/audio/sound_trace_sink)

# The window format: the stored image, its codec, the window-source parser and writer. The
# window-source tool links it to compile the toolkit's own windows.
qx_layer(window_format LIBRARY PUBLIC
  CLAIMS windows/window_image windows/codec windows/codec_avx2 windows/window_source
         windows/window_source_lines windows/window_source_text windows/window_source_set
         windows/window_source_writer windows/window_source_rewrite
  SEES platform
  VIEW platform/cp437.h platform/printable_text.h platform/text_file.h)

# The front ends' common part: headless and terminal front ends, key scripts, screen dumps, the
# PC picture's raster and the recordings drawn with it.
qx_layer(frontends LIBRARY
  CLAIMS frontends/
  SEES platform
  LINKS ZLIB::ZLIB GIF::GIF
  NOT_ON_WEB frontends/record/gif_file frontends/terminal/kitty_graphics frontends/png_writer
             frontends/picture_deflate)

# The front ends of their own folders, one row each: a new front end is a row here.
qx_layer(frontend_window LIBRARY
  CLAIMS frontends/sdl/
  SEES frontends
  ONLY NATIVE WHEN SDL2_FOUND
  # Without SDL2 the window is only its entry, which says it is not part of this build.
  ABSENT frontends/sdl/window_entry frontends/sdl/sdl_absent
  STAND_IN frontends/sdl/sdl_absent
  LINKS PkgConfig::SDL2
  DEFINES QX_HAVE_SDL2=1)
qx_layer(frontend_web OWN
  CLAIMS frontends/web/
  SEES frontends
  # the browser's key names, its pointer in text cells and the typing of a link's keys: plain
  # code the tests reach
  NATIVE_SOURCES frontends/web/web_keys frontends/web/web_replay frontends/web/web_pointer)

# The registry of front ends: finds the one a run asks for and makes it. The list of front ends
# it holds is one line each (frontend_list; the web page's is web/web_frontend_list).
qx_layer(frontend_factory LIBRARY
  CLAIMS frontends/frontend_factory frontends/frontend_list
  SEES frontends frontend_window
  NOT_ON_WEB frontends/frontend_list)

# The front ends' own folders, which what is built on the registry never includes from.
set(QX_FRONTEND_FOLDERS frontends/terminal/ frontends/sdl/ frontends/web/)

# A program's command line (the options every program shares) and its run on the machine.
qx_layer(program LIBRARY
  CLAIMS program/
  SEES frontend_factory
  THROUGH_REGISTRY ${QX_FRONTEND_FOLDERS}
  NOT_ON_WEB program/program_main)

# The toolkit: screen, window engine, fields, menus, colour maps, sound effects, graphics
# windows, and the stored windows (QX_TOOLKIT_GENERATED_SOURCES). Of the platform it sees the
# PC's face and the runtime it is written on; it knows no front end.
qx_layer(toolkit LIBRARY PUBLIC
  CLAIMS screen/ windows/ fields/ menus/ colormap/ sound/ graphics/
  SEES platform window_format
  VIEW platform/pc.h platform/console.h platform/runtime.h platform/boot_hooks.h
       platform/cp437.h platform/printable_text.h platform/text_file.h)

# The demonstration's scenes, its command line and its run; its program, quorvantix-demo.
qx_layer(demo OWN
  CLAIMS demo/
  SEES program toolkit
  THROUGH_REGISTRY ${QX_FRONTEND_FOLDERS})
qx_layer(demo_program PROGRAM
  CLAIMS demo/main
  SEES demo
  THROUGH_REGISTRY ${QX_FRONTEND_FOLDERS})

# A program on the library of its own folder (the painter, the examples), for a build that
# compiles one against the layers (the web's): its sources are not in src/.
qx_layer(library_program PROGRAM
  SEES program toolkit)

# The demonstration in the web page, quorvantix-web.
qx_layer(web_demo PROGRAM ONLY WEB
  CLAIMS web_demo/
  SEES demo frontend_web)
# The painter in the web page, quorvantix-paint-web (cmake/web_painter.cmake): its sources are the
# painter's own folder, not in src/.
qx_layer(web_painter PROGRAM ONLY WEB
  SEES program toolkit frontend_web)

# The tests' own folders. The harness (tests/support/) boots a headless machine, as every test
# does: any test may include it.
qx_layer(test_support TESTS_ONLY
  CLAIMS support/
  SEES frontends)
qx_layer(toolkit_runs TESTS_ONLY  # the toolkit's programs run on the front ends
  CLAIMS toolkit_runs/
  SEES frontend_window toolkit)
qx_layer(painter_tests TESTS_ONLY
  CLAIMS painter/
  SEES program toolkit)
qx_layer(docs_tests TESTS_ONLY
  CLAIMS docs/
  SEES program toolkit)
qx_layer(script_tests TESTS_ONLY
  CLAIMS scripts/)
set(QX_TEST_HARNESS test_support)

# Headers the build writes at configure time (configured_headers.cmake), which every layer may
# include: <quorvantix/version.h>, <quorvantix/export.h>.
set(QX_CONFIGURED_HEADERS version.h export.h)

# qx_write_layer_table(<file>): the table as JSON, for scripts/check-layers.
function(qx_write_layer_table file)
  set(rows "")
  foreach(name IN LISTS QX_LAYERS)
    set(row "    {\"name\": \"${name}\"")
    foreach(key CLAIMS SEES_ALL VIEW THROUGH_REGISTRY)
      set(items ${QX_LAYER_${name}_${key}})
      list(TRANSFORM items PREPEND "\"")
      list(TRANSFORM items APPEND "\"")
      list(JOIN items ", " items)
      string(TOLOWER ${key} field)
      string(REPLACE "sees_all" "sees" field ${field})
      string(APPEND row ", \"${field}\": [${items}]")
    endforeach()
    foreach(key PROGRAM TESTS_ONLY)
      string(TOLOWER ${key} field)
      if(QX_LAYER_${name}_${key})
        string(APPEND row ", \"${field}\": true")
      else()
        string(APPEND row ", \"${field}\": false")
      endif()
    endforeach()
    list(APPEND rows "${row}}")
  endforeach()
  list(JOIN rows ",\n" rows)
  set(configured ${QX_CONFIGURED_HEADERS})
  list(TRANSFORM configured PREPEND "\"")
  list(TRANSFORM configured APPEND "\"")
  list(JOIN configured ", " configured)
  file(CONFIGURE OUTPUT ${file} CONTENT "{\n  \"layers\": [\n${rows}\n  ],
  \"test_harness\": \"${QX_TEST_HARNESS}\",\n  \"configured_headers\": [${configured}]\n}\n")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT QX_LAYER_TABLE)
    message(FATAL_ERROR "layers.cmake as a script needs -DQX_LAYER_TABLE=<file.json>")
  endif()
  qx_write_layer_table(${QX_LAYER_TABLE})
endif()

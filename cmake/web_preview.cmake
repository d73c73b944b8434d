# The page's preview picture (cmake -P): the demo's second screen, the introduction's page of
# its parts, as a headless run of the native build draws it. Link previews show it beside the
# page's title and description.
#   cmake -DDEMO=build/default/quorvantix-demo -DOUT=.../preview.png -P this
cmake_minimum_required(VERSION 3.20)
foreach(var DEMO OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_preview.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(out_dir ${OUT} DIRECTORY)
set(work ${out_dir}/preview-run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# One Enter: the first page, then the second, where the script runs out (exit code 3).
file(WRITE ${work}/keys "Enter\n")
execute_process(COMMAND ${DEMO} --frontend headless --keys ${work}/keys --dump-dir ${work}/dumps
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE told)
if(NOT code EQUAL 3 OR NOT EXISTS ${work}/dumps/0002.png)
  message(FATAL_ERROR "The preview's headless run of ${DEMO} failed (${code}): ${told}")
endif()
file(COPY_FILE ${work}/dumps/0002.png ${OUT})
file(REMOVE_RECURSE ${work})

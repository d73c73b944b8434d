# Include roots of the layers. Each layer compiles against a folder of its own in the build tree
# that holds links to the source folders (or single headers) it may include, and to nothing
# else: an include of a higher layer's header then does not compile. The layers include as
# "platform/x.h", "windows/x.h" and so on, so a root holds links named like the folders of src/.

set(QX_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

# qx_include_root(<target> <root> [FOLDERS folder...] [HEADERS folder/header.h...])
# Makes include/<root>/ with a link to src/<folder> for every folder and to src/<header> for
# every single header (for a layer that may see only part of a folder), and gives it to
# <target> as its only include root of the sources.
function(qx_include_root target root)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "FOLDERS;HEADERS")
  set(dir ${QX_INCLUDE_ROOTS}/${root})
  # Made afresh, so that a folder or header taken off the list is gone from the root too
  # (the links are removed, never what they point to).
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder IN LISTS ARG_FOLDERS)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(header_dir ${dir}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${dir}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# qx_use_include_root(<target> <root>): <target> compiles against a root made for another
# target of the same layer.
function(qx_use_include_root target root)
  target_include_directories(${target} PRIVATE ${QX_INCLUDE_ROOTS}/${root})
endfunction()

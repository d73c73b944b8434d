# Include roots of the layers. Each layer compiles against a folder of its own in the build tree
# that holds links to the source folders (or single headers) it may include, and to nothing
# else: an include of a higher layer's header then does not compile. The code includes its own
# headers as a user of the library does, <quorvantix/platform/x.h>, so a root holds a folder
# quorvantix/ with links named like the folders of src/.

set(QX_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

# qx_include_root(<target> <root> [FOLDERS folder...] [HEADERS folder/header.h...])
# Makes include/<root>/quorvantix/ with a link to src/<folder> for every folder and to
# src/<header> for every single header (for a layer that may see only part of a folder), and
# gives include/<root> to <target> as its only include root of the sources.
function(qx_include_root target root)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "FOLDERS;HEADERS")
  set(dir ${QX_INCLUDE_ROOTS}/${root})
  # Made afresh, so that a folder or header taken off the list is gone from the root too
  # (the links are removed, never what they point to).
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/quorvantix)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${dir}/quorvantix/${folder} SYMBOLIC)
  endforeach()
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(header_dir ${dir}/quorvantix/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${header_dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${dir}/quorvantix/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# qx_use_include_root(<target> <root>): <target> compiles against a root made for another
# target of the same layer.
function(qx_use_include_root target root)
  target_include_directories(${target} PRIVATE ${QX_INCLUDE_ROOTS}/${root})
endfunction()

# The root of the whole tree, include/all/quorvantix -> src/, for what sits above every layer
# (the demo, its tests, benchmarks and tools).
set(QX_WHOLE_TREE_ROOT ${QX_INCLUDE_ROOTS}/all)
file(REMOVE_RECURSE ${QX_WHOLE_TREE_ROOT})
file(MAKE_DIRECTORY ${QX_WHOLE_TREE_ROOT})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src ${QX_WHOLE_TREE_ROOT}/quorvantix SYMBOLIC)

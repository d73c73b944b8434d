# The warnings every target of the project is built with (-Werror follows from QX_WERROR).
# Third-party headers (GoogleTest, benchmark, SDL2, zlib) come from system include folders,
# where the compiler does not warn, so these flags only judge the project's own code.
add_compile_options(
  -Wall
  -Wextra
  -Wshadow
  -Wconversion
  -Wnull-dereference
  -Wnon-virtual-dtor
  -Woverloaded-virtual
  -Wold-style-cast)
# -Wconversion as GCC means it: clang's also takes in -Wsign-conversion (clang builds the fuzz
# target).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wno-sign-conversion)
endif()

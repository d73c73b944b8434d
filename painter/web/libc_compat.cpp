/*
 * Answers strerrordesc_np with strerror's own string, which callers must not free.
 */
#include "libc_compat.h"

#include <cstring>

extern "C" const char* strerrordesc_np(int error) {
  return std::strerror(error);
}

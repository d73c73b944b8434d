/*
 * Words the notice about refused keys, singular or plural by count, and prints it to standard
 * error unless a front end overrides KeysRefused.
 */
#include <quorvantix/platform/frontend.h>

#include <cstdio>

namespace qx {

std::string KeysRefusedMessage(std::size_t count, std::size_t waiting) {
  return std::to_string(count) + (count == 1 ? " key was" : " keys were") +
         " refused: " + std::to_string(waiting) +
         " keys were already waiting for the program to read them";
}

void Frontend::KeysRefused(std::size_t count, std::size_t waiting) {
  std::fprintf(stderr, "%s\n", KeysRefusedMessage(count, waiting).c_str());
}

}  // namespace qx

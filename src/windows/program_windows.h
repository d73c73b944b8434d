// The windows a program compiles from its own sources (quorvantix_add_windows in CMake, or
// quorvantix-windows --program): linked into it and looked up by number or by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/windows/stored_windows.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

// The compiled windows of one generated source: their entries one after another in `data`,
// which the program may change in place (move, recolour), and the bytes they start from.
struct ProgramWindowSet {
  std::span<std::uint8_t> data;
  std::span<const std::uint8_t> pristine;
  std::span<const StoredWindow> windows;
};

// The generated source adds its set with a static object of this type.
struct AddProgramWindows {
  explicit AddProgramWindows(const ProgramWindowSet& set);
};

// The image of the program's window of that number, or nullptr when it has none.
WindowImage* ProgramWindow(int number);
// The image of the program's window of that entry name ("HELLO.WIN": the blanks that pad the
// name are not needed, and case does not matter), or nullptr when it has none.
WindowImage* ProgramWindow(std::string_view name);

}  // namespace qx

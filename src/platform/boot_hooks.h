// Start-up values of the globals of every subsystem. Booting a machine runs all registered
// resets, so that each test (and each run) starts from the values the program starts with.
#pragma once

namespace qx {

using ResetFunction = void (*)();

// Declared at namespace scope in the file that owns the globals:
//   const qx::ResetOnBoot kReset{[] { Foo = 0; }};
struct ResetOnBoot {
  explicit ResetOnBoot(ResetFunction reset);
};

void RunBootResets();

}  // namespace qx

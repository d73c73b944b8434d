// The run's state as the layers above the platform see it. A boot gives every global of a run
// its start-up value in one ordered place (run_state.cpp): first the platform's own state, then
// each higher layer's part in the order of RunStatePart. The platform knows a part only by the
// one function that resets it, which its layer names once, beside the part's storage:
//   const qx::RunStatePartReset kReset{qx::RunStatePart::kToolkit, ResetToolkitState};
// That function resets the layer's records itself, in an order written out there, so that
// nothing depends on the order in which files are linked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx {

using ResetFunction = void (*)();

/// The parts above the platform, in the order a boot resets them.
enum class RunStatePart : std::uint8_t {
  kToolkit,  ///< the toolkit's records: screen, windows, fields, menus, colour maps, graphics
  kProgram,  ///< the program's own globals (the demonstration's scenes and windows)
};
inline constexpr std::size_t kRunStateParts = 2;

/// Names the reset of a part. Naming a part twice is a fault of the build (two programs linked
/// into one) and stops the process at start-up.
struct RunStatePartReset {
  RunStatePartReset(RunStatePart part, ResetFunction reset);
};

}  // namespace qx

// The one place a boot gives a run's state its start-up values, and the resets of the platform's
// own parts that it calls. The platform's state is the console's window and attribute, the
// runtime's exit chain and random seed, the graphics library, and the output failures noted;
// the layers above add their parts through boot_hooks.h.
#pragma once

namespace qx {

class Machine;

/// Resets the whole run state for a machine that has just been built, in this order: the
/// runtime, the console (from the machine's screen), the graphics library, the output failures,
/// then the parts above the platform in the order of RunStatePart.
void ResetRunState(Machine& machine);

/// The platform's parts, each kept by the file that uses it.
void ResetRuntimeState();
void ResetConsoleState(Machine& machine);
void ResetGraphState();
void ResetWriteFailures();

}  // namespace qx

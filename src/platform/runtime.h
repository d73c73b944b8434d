// The general runtime the program runs on: the exit-procedure chain with Halt and run-time
// errors, the random generator, conversions of reals to and from text, interrupt vectors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/platform/memory.h>

namespace QUORVANTIX_API qx {

using ExitProcedure = void (*)();

/// The exit-procedure slot. At every end of the program the runtime takes the procedure out of
/// the slot (leaving it empty) and calls it, for as long as the slot holds one; a procedure
/// that wants its predecessor to run puts it back.
extern ExitProcedure ExitProc;
extern int ExitCode;

/// Ends the program with `code`, running the exit chain.
[[noreturn]] void Halt(int code = 0);
/// Ends the program with a run-time error (exit code `code`), running the exit chain.
[[noreturn]] void RunError(int code);

/// Runs `program` as the program's main block on the current machine and returns its exit code:
/// after a normal end, Halt or a run-time error (any exception escaping the program counts as
/// one), the exit chain runs exactly once, then the front end is stopped.
int RunProgram(const std::function<void()>& program);

/// Random(n): 0..n-1 for n > 0 (0 for n = 0); the runtime's linear congruential generator.
extern std::uint32_t RandSeed;
std::uint16_t Random(std::uint16_t n);
/// Seeds from the clock: the time of day on the real clock, a fixed seed on the virtual one.
void Randomize();

/// Str(x:0:decimals) for reals: fixed-point, no padding, `decimals` (0-20) digits after the point,
/// rounded half away from zero on the value's shortest decimal form; "-" only for a non-zero
/// result.
std::string RealToText(double value, int decimals);
/// Val for reals: 0 and the value when `text` is a number, else the 1-based position of the
/// first character that is not part of one (the value is then 0).
int TextToReal(std::string_view text, double& value);

void SetIntVec(std::uint8_t n, FarPtr address);
FarPtr GetIntVec(std::uint8_t n);

}  // namespace qx

/*
 * Runs a program through to its exit code and gives it random numbers, number conversions and the
 * interrupt vectors. Halt and RunError throw ProgramEnd, which RunProgram catches; it then runs
 * the exit chain, ends the run on the machine and prints any run-time error. The exit procedure,
 * exit code and seed are globals shared by these steps, and ResetRuntimeState puts them back to
 * their start-up values.
 */
#include <quorvantix/platform/runtime.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/program_end.h>
#include <quorvantix/platform/run_state.h>

namespace qx {

ExitProcedure ExitProc = nullptr;
int ExitCode = 0;
std::uint32_t RandSeed = 0;

namespace {

std::vector<std::uint32_t> g_randomize_seeds;  // what Randomize set, in order

// An exception that escapes the program and is not one of ours is a run-time error too.
constexpr int kUnhandledError = 217;

void RunExitChain() {
  while (ExitProc != nullptr) {
    const ExitProcedure p = ExitProc;
    // Cleared before the call, so the loop ends unless the procedure installs another. A procedure
    // that saved the one before it chains to it by putting it back in ExitProc.
    ExitProc = nullptr;
    try {
      p();
    } catch (const ProgramEnd& end) {
      // A Halt inside an exit procedure ends that procedure and replaces the exit code; the chain
      // goes on.
      ExitCode = end.code;
    } catch (const std::exception&) {
      ExitCode = kUnhandledError;
    }
  }
}

}  // namespace

void ResetRuntimeState() {
  ExitProc = nullptr;
  ExitCode = 0;
  RandSeed = 0;
  g_randomize_seeds.clear();
}

void Halt(int code) {
  throw ProgramEnd{code, false};
}

void RunError(int code) {
  throw ProgramEnd{code, true};
}

int RunProgram(const std::function<void()>& program) {
  ExitCode = 0;
  int runtime_error = 0;
  std::string what;
  try {
    program();
  } catch (const ProgramEnd& end) {
    ExitCode = end.code;
    if (end.runtime_error) runtime_error = end.code;
  } catch (const std::exception& e) {
    ExitCode = runtime_error = kUnhandledError;
    what = e.what();
  }
  // ExitCode is already set here, so exit procedures can read it, and what they leave in it is
  // what the run returns.
  RunExitChain();
  Machine& m = Machine::Current();
  m.speaker().Finish(m.clock().Now());
  m.EndRun(ExitCode);
  if (runtime_error != 0) {
    std::fprintf(stderr, "Runtime error %d%s%s\n", runtime_error, what.empty() ? "" : ": ",
                 what.c_str());
  }
  return ExitCode;
}

std::uint16_t Random(std::uint16_t n) {
  RandSeed = RandSeed * 134775813u + 1u;
  // Scales the 32-bit seed to 0 up to n - 1 by keeping the high half of the product: seed
  // 0x80000000 with n = 10 gives 5. For n = 0 the result is 0.
  return static_cast<std::uint16_t>((std::uint64_t{RandSeed} * n) >> 32);
}

void Randomize() {
  const Machine& m = Machine::Current();
  const Clock& clock = m.clock();
  const std::vector<std::uint32_t>& given = m.config().randomize_seeds;
  // Each call appends one seed below, so the list's size is the index of the next given one. With
  // two given, the third call turns to the clock.
  if (g_randomize_seeds.size() < given.size()) {
    RandSeed = given[g_randomize_seeds.size()];
  } else if (clock.IsVirtual()) {
    RandSeed = static_cast<std::uint32_t>(clock.Now());
  } else {
    RandSeed =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  g_randomize_seeds.push_back(RandSeed);
}

const std::vector<std::uint32_t>& RandomizeSeeds() {
  return g_randomize_seeds;
}

// Rounds the shortest decimal form of the value (the digits that read back as the same value)
// half away from zero, as a person rounds: 0.125 gives 0.13 and 1.005 gives 1.01, where
// rounding the binary value exactly would give 0.12 and 1.00.
std::string RealToText(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  if (!std::isfinite(value)) return value != value ? "NAN" : (value < 0 ? "-INF" : "INF");
  // Room for the longest fixed forms: the largest doubles have 309 digits before the point, and
  // the smallest need fewer than 330 characters.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  std::string digits(buf, res.ptr);
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string frac = point == std::string::npos ? "" : digits.substr(point + 1);
  const auto count = static_cast<std::size_t>(decimals);
  // The first dropped digit alone decides, since the digits are already decimal.
  const bool round_up = frac.size() > count && frac[count] >= '5';
  frac.resize(count, '0');
  if (round_up) {
    std::string all = whole + frac;
    // Carries through trailing nines: 9.996 to two places gives 999, then 000, then 1000 with the
    // new leading 1, which splits into 10 and 00.
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
      all.insert(all.begin(), '1');
    } else {
      ++all[i - 1];
    }
    whole = all.substr(0, all.size() - count);
    frac = all.substr(all.size() - count);
  }
  std::string s = whole;
  if (count > 0) s += "." + frac;
  // No sign on a result that rounded to zero: -0.001 to two places is 0.00.
  if (value < 0 && s.find_first_not_of("0.") != std::string::npos) s.insert(s.begin(), '-');
  return s;
}

// Returns 0 on success, otherwise the position, counted from 1, where the text stops being a
// number: 3 for "12x", 1 for an empty text. `value` is 0 on failure.
int TextToReal(std::string_view text, double& value) {
  value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return static_cast<int>(i < text.size() ? i + 1 : text.size() + 1);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_start = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // An exponent needs a digit: "1e" fails at 3, "1e+" at 4.
    if (j == exp_start) return static_cast<int>(j + 1);
    i = j;
  }
  if (i != text.size()) return static_cast<int>(i + 1);
  // The scan has already refused the hexadecimal and "inf" forms strtod would accept. The copy
  // supplies the terminating null that a string_view may lack.
  value = std::strtod(std::string(text.substr(start)).c_str(), nullptr);
  return 0;
}

void SetIntVec(std::uint8_t n, FarPtr address) {
  Memory& mem = Mem();
  // A vector takes four bytes, offset first: vector 1Fh has its offset at 0x7C and its segment at
  // 0x7E.
  mem.Write16(n * 4u, address.off);
  mem.Write16(n * 4u + 2, address.seg);
}

FarPtr GetIntVec(std::uint8_t n) {
  const Memory& mem = Mem();
  return {mem.Read16(n * 4u + 2), mem.Read16(n * 4u)};
}

}  // namespace qx

// What the terminal front end sends when the user asks for plain output: NO_COLOR (set and not
// empty) gives no colours at all, as --colors none does, unless --colors says otherwise.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/command_line.h"
#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/pty_program.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The SGR parameters of every CSI ... m in `out` that set a colour.
std::vector<std::string> ColourParameters(const std::string& out) {
  // Parameters that set a colour put their whole sequence in the result, once for each such
  // number, so "31;44" is listed twice. Callers rely on whether the list is empty, not on its
  // length.
  std::vector<std::string> found;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 2)) {
    // Stops at the first byte that is neither digit nor semicolon: "\x1b[?25l" ends at its
    // question mark and is passed over, as is a sequence cut off by the end of the output.
    std::size_t end = at + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    if (end >= out.size() || out[end] != 'm') continue;
    const std::string params = out.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    // The bound includes the size itself so that an empty parameter, even a last one, is read as
    // 0. The ranges below leave out 39 and 49, which return to the default colours, and so "0;7"
    // finds nothing.
    while (from <= params.size()) {
      const std::size_t semi = std::min(params.find(';', from), params.size());
      const int p = semi > from ? std::stoi(params.substr(from, semi - from)) : 0;
      if ((p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) ||
          (p >= 100 && p <= 107))
        found.push_back(params);
      from = semi + 1;
    }
  }
  return found;
}

// The demo in a pseudo-terminal with `env` added, to its key wait `waits`; all it wrote.
std::string RunDemo(const std::vector<std::string>& env, const std::vector<std::string>& args,
                    int waits, const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("qx-plain-" + std::to_string(getpid()) + name);
  // Dumps left by an earlier run of the same name would pass for this run's key waits.
  fs::remove_all(dir);
  // env takes the NAME=value words up to the first word without an equals sign, which is the
  // program, so they have to come before the demo's path.
  std::vector<std::string> argv{"/usr/bin/env"};
  argv.insert(argv.end(), env.begin(), env.end());
  argv.insert(argv.end(), {QX_DEMO_BINARY, "--frontend", "terminal", "--virtual-time",
                           "--esc-timeout", "0", "--dump-dir", dir.string()});
  argv.insert(argv.end(), args.begin(), args.end());
  PtyProgram run(argv);
  EXPECT_TRUE(run.Started());
  for (int wait = 1; wait <= waits; ++wait) {
    const fs::path dump = dir / (DumpName(wait) + ".txt");
    if (!WaitUntil([&] { return fs::exists(dump); }, 20s)) {
      ADD_FAILURE() << "no key wait " << wait;
      break;
    }
    // No key at the last wait: the demo stays there while its output settles, and PtyProgram's
    // destructor ends it. With 4 waits, Escape is typed three times.
    if (wait < waits) run.Type("\x1b");
  }
  const std::string out = run.SettledOutput();
  fs::remove_all(dir);
  return out;
}

TEST(PlainOutput, NoColorSendsNoColour) {
  const std::string plain = RunDemo({"NO_COLOR=1"}, {}, 4, "none");
  // Without this, a run that drew nothing would pass the checks for missing colours.
  ASSERT_NE(plain.find("\x1b[2J"), std::string::npos) << "the screen was drawn";
  EXPECT_EQ(ColourParameters(plain), std::vector<std::string>{});
  EXPECT_EQ(plain.find("\x1b]4;"), std::string::npos) << "no palette loaded";
  EXPECT_NE(plain.find("\x1b[0;7m"), std::string::npos) << "reverse video stands for colours";
  // Given --colors, the user's word holds; an empty NO_COLOR asks nothing.
  for (const auto& [env, args] :
       {std::pair{std::vector<std::string>{"NO_COLOR=1"},
                  std::vector<std::string>{"--colors", "256"}},
        std::pair{std::vector<std::string>{"NO_COLOR="}, std::vector<std::string>{}}}) {
    SCOPED_TRACE(env[0]);
    EXPECT_FALSE(ColourParameters(RunDemo(env, args, 2, "colours")).empty());
  }
}

TEST(PlainOutput, NoColorIsColoursNoneUnlessColorsIsGiven) {
  struct Case {
    const char* value;  // nullptr: not set
    std::vector<std::string> args;
    // What the parsed options should hold; nullopt means no mode is fixed, which is also what
    // "auto" gives.
    std::optional<ColorMode> colors;
  };
  const Case cases[] = {
      {"1", {}, ColorMode::kNone},
      {"yes please", {"--frontend", "headless"}, ColorMode::kNone},
      {"1", {"--colors", "auto"}, std::nullopt},
      {"1", {"--colors", "16"}, ColorMode::kAnsi16},
      {"", {}, std::nullopt},
      {nullptr, {}, std::nullopt},
  };
  // The value is copied before the loop, as setenv and unsetenv may make getenv's pointer invalid.
  const char* before = getenv("NO_COLOR");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(not set)");
    if (c.value) {
      setenv("NO_COLOR", c.value, 1);
    } else {
      unsetenv("NO_COLOR");
    }
    const auto p = ParseCommandLine(c.args);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.frontend.colors, c.colors);
  }
  if (saved) {
    setenv("NO_COLOR", saved->c_str(), 1);
  } else {
    unsetenv("NO_COLOR");
  }
}

}  // namespace
}  // namespace qx::test

// Far more keys at once than the BIOS buffer holds, on a real pseudo-terminal: 10,000
// characters in one write, typed and then pasted (bracketed), while a program reads its keys
// one at a time. Every key arrives, in order; the paste's characters without a key of their own
// come as Alt with keypad digits, as a key script types them; the terminal is asked for
// bracketed paste and given its mode back at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "frontends/terminal/pty_program.h"
#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint16_t kF10 = 0x4400;  // ends the reading program
constexpr std::string_view kF10Bytes = "\x1b[21~";
constexpr std::size_t kCharacters = 10'000;

// 10,000 characters: printable ASCII, and for a paste also line ends, tabs and characters
// of code page 437 beyond ASCII (each two or three bytes of UTF-8).
std::string Text(bool pasted) {
  static constexpr std::string_view kExtra[] = {"\n", "\t", "é", "─", "░", "£", "\r\n"};
  std::string text;
  unsigned seed = 12345;
  for (std::size_t i = 0; i < kCharacters; ++i) {
    seed = seed * 1103515245 + 12345;
    const unsigned pick = (seed >> 16) % 100;
    if (pasted && pick < 7) {
      text += kExtra[pick];
    } else {
      text += static_cast<char>(' ' + (seed >> 8) % 95);
    }
  }
  return text;
}

// The BIOS words the program must read for `text`, as a key script types it.
std::vector<std::uint16_t> Words(const std::string& text) {
  std::vector<std::uint16_t> words;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t ch = *NextUtf8(text, at);
    if (ch == '\r' && at < text.size() && text[at] == '\n') continue;  // CR LF: one Enter
    if (ch == '\r' || ch == '\n') {
      words.push_back(0x1C0D);
    } else if (ch == '\t') {
      words.push_back(0x0F09);
    } else {
      words.push_back(KeyForChar(*UnicodeToCp437(ch)).Word());
    }
  }
  return words;
}

std::vector<std::uint16_t> ReadWords(const fs::path& file) {
  const std::string bytes = FileText(file);
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    words.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                               static_cast<unsigned char>(bytes[i + 1])));
  }
  return words;
}

class TypedBurstTest : public ::testing::TestWithParam<bool> {};

TEST_P(TypedBurstTest, EveryKeyOfOneLongWriteArrivesInOrder) {
  const bool pasted = GetParam();
  const fs::path out = fs::temp_directory_path() /
                       ("qx-burst-" + std::to_string(getpid()) + (pasted ? "-paste" : "-typed"));
  fs::remove(out);
  PtyOptions options;
  options.env = {"QX_BURST_OUT=" + out.string()};
  options.answers = {{"\x1b[c", "\x1b[?62c"}};
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  PtyProgram run({self, "--gtest_filter=TypedBurstChild.DISABLED_ReadsKeysUntilF10",
                  "--gtest_also_run_disabled_tests"},
                 options);
  ASSERT_TRUE(run.Started());
  // Typed into a terminal still in its line mode, the text would be cut to a line's length.
  ASSERT_TRUE(WaitUntil([&] {
    const auto modes = run.Modes();
    return modes && (modes->c_lflag & ICANON) == 0;
  }));
  const std::string text = Text(pasted);
  std::string bytes = pasted ? "\x1b[200~" + text + "\x1b[201~" : text;
  bytes += kF10Bytes;
  run.Type(bytes);  // one write
  const auto code = run.WaitExit(60s);
  ASSERT_TRUE(code.has_value()) << "the program still waits for keys: some were lost";
  EXPECT_EQ(*code, 0) << run.Output().substr(0, 2000);
  const std::vector<std::uint16_t> expected = Words(text), read = ReadWords(out);
  ASSERT_EQ(expected.size(), kCharacters);  // CR LF is one line end, one Enter
  EXPECT_EQ(read.size(), expected.size());
  EXPECT_TRUE(read == expected) << "the keys came otherwise than typed";
  const std::string shown = run.Output();
  const auto on = shown.find("\x1b[?2004h"), off = shown.rfind("\x1b[?2004l");
  EXPECT_NE(on, std::string::npos) << "bracketed paste was not asked for";
  EXPECT_NE(off, std::string::npos) << "bracketed paste was left on";
  EXPECT_LT(on, off);
  fs::remove(out);
}

INSTANTIATE_TEST_SUITE_P(Ways, TypedBurstTest, ::testing::Values(false, true),
                         [](const auto& tc) { return tc.param ? "Pasted" : "Typed"; });

// Not run by itself: the program on the terminal of EveryKeyOfOneLongWriteArrivesInOrder. It
// reads one key at a time until F10 and writes the words it read to QX_BURST_OUT.
TEST(TypedBurstChild, DISABLED_ReadsKeysUntilF10) {
  const char* out = std::getenv("QX_BURST_OUT");
  ASSERT_NE(out, nullptr);
  std::string error;
  auto front = MakeTerminalFrontend(std::nullopt, std::nullopt, GraphicsChoice::kBlocks, {}, error);
  ASSERT_TRUE(front) << error;
  MachineConfig config;
  config.virtual_clock = true;
  Machine::Boot(config, std::move(front));
  static std::string words;
  words.clear();
  EXPECT_EQ(RunProgram([] {
              for (;;) {
                Registers r{};
                Intr(0x16, r);
                if (r.ax == kF10) return;
                words += static_cast<char>(r.ah());
                words += static_cast<char>(r.al());
              }
            }),
            0);
  std::ofstream(out, std::ios::binary) << words;
}

}  // namespace
}  // namespace qx::test

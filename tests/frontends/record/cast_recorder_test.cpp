// The asciicast recording played in a real terminal emulator (libvterm): at each key wait's
// marker the terminal shows the PC screen of that wait, blinking text blinks at the adapter's
// rate, nothing raw is in the file, and the recording lasts as long as the run's clock.
#include <quorvantix/frontends/record/cast_recorder.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <quorvantix/platform/cp437.h>
#include "support/cast_reader.h"
#include "support/machine_fixture.h"

#if defined(QX_HAVE_VTERM)
#include "frontends/terminal/vterm_terminal.h"
#endif

namespace qx::test {
namespace {

TEST(JsonString, EscapesEveryControlCharacter) {
  struct Case {
    std::string in, out;
  };
  const Case kCases[] = {
      {"plain", R"("plain")"},
      {"\x1b[0m", R"("\u001B[0m")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\r\n\t\x07", R"("\u000D\u000A\u0009\u0007")"},
      {"\x7f", R"("\u007F")"},
      {"\xc2\x9b", R"("\u009B")"},                                   // C1 CSI, as UTF-8
      {"\xe2\x95\x94\xe2\x96\x91", "\"\xe2\x95\x94\xe2\x96\x91\""},  // box and shade glyphs
      {"\xff", R"("\uFFFD")"},
  };
  for (const Case& c : kCases) EXPECT_EQ(JsonString(c.in), c.out) << c.out;
}

TEST(CastHeader, NamesTheSizeAndTheColourMode) {
  struct Case {
    ColorMode mode;
    const char* env;
    bool theme;
  };
  const Case kCases[] = {
      {ColorMode::kTrueColor, R"("env": {"TERM": "xterm-256color", "COLORTERM": "truecolor"})",
       false},
      {ColorMode::kIndexed256, R"("env": {"TERM": "xterm-256color"})", false},
      {ColorMode::kAnsi16, R"("env": {"TERM": "xterm"})", true},
      {ColorMode::kTerminal, R"("env": {"TERM": "xterm"})", false},
  };
  for (const Case& c : kCases) {
    const std::string h = CastHeader(80, 43, c.mode);
    EXPECT_EQ(h.rfind(R"({"version": 2, "width": 80, "height": 43, )", 0), 0u) << h;
    EXPECT_NE(h.find(c.env), std::string::npos) << h;
    // The PC palette in ANSI order: black, red (the PC's 4), green, brown (the PC's 6) ...
    EXPECT_EQ(h.find(R"("palette": "#000000:#AA0000:#00AA00:#AA5500:)") != std::string::npos,
              c.theme)
        << h;
  }
}

#if defined(QX_HAVE_VTERM)

class CastRecorderTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    path_ = std::filesystem::temp_directory_path() /
            ("qx-cast-" + std::to_string(::getpid()) + ".cast");
  }
  void TearDown() override { std::filesystem::remove(path_); }
  static void Put(unsigned col, unsigned row, std::uint8_t ch, std::uint8_t attr) {
    Mem().Write8(0xB8000 + (row * 80 + col) * 2, ch);
    Mem().Write8(0xB8000 + (row * 80 + col) * 2 + 1, attr);
  }
  // Row `row` (from 0) of the PC screen as the terminal shows it.
  static std::string ScreenRow(unsigned row) {
    std::string s;
    for (unsigned col = 0; col < 80; ++col) {
      const std::uint8_t ch = Mem().Read8(0xB8000 + (row * 80 + col) * 2);
      AppendUtf8(s, ch == 0 ? U' ' : Cp437ToUnicode(ch));
    }
    return s;
  }
  static std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (unsigned r = 0; r < 25; ++r) rows.push_back(ScreenRow(r));
    return rows;
  }
  std::filesystem::path path_;
};

TEST_F(CastRecorderTest, PlayedInATerminalItShowsEachKeyWaitsScreen) {
  std::string error;
  auto cast = CastRecorder::Create(path_, ColorMode::kTrueColor, 25, error);
  ASSERT_NE(cast, nullptr) << error;
  Put(0, 0, 0xC9, 0x1E);  // a frame corner, yellow on blue
  Put(1, 0, 'A', 0x1E);
  cast->Show(ViewDisplay(machine()), 0, 0);
  Put(5, 3, 'B', 0x4F);
  cast->Show(ViewDisplay(machine()), 500'000, 1);
  const auto at_first = Screen();
  // Drawn in the same sixtieth of a second: held back, and shown at the next wait.
  Put(6, 3, 'C', 0x2A);
  cast->Show(ViewDisplay(machine()), 505'000, 0);
  Put(7, 3, 'D', 0x2A);
  Put(0, 24, 'Z', 0x8E);  // blinking
  cast->Show(ViewDisplay(machine()), 510'000, 0);
  cast->Show(ViewDisplay(machine()), 2'000'000, 2);
  const auto at_second = Screen();
  ASSERT_TRUE(cast->Finish(3'000'000));

  const Cast c = ReadCast(path_);
  EXPECT_NE(c.header.find(R"("width": 80, "height": 25)"), std::string::npos);
  ASSERT_FALSE(c.events.empty());
  EXPECT_EQ(c.events.back().at, 3'000'000);  // as long as the run
  Micros t = 0;
  for (const CastEvent& e : c.events) {
    EXPECT_GE(e.at, t) << "events out of order";
    t = e.at;
  }
  VtermTerminal term(
      80, 25, [] { return Micros{0}; }, [](Micros) {});
  int marker = 0;
  std::vector<Micros> blink_times;
  for (const CastEvent& e : c.events) {
    if (e.kind == "o") {
      term.Write(e.data);
      if (e.at > 2'000'000) blink_times.push_back(e.at);
      continue;
    }
    ASSERT_EQ(e.kind, "m");
    ++marker;
    EXPECT_EQ(e.data, "key wait " + std::to_string(marker));
    const auto& want = marker == 1 ? at_first : at_second;
    for (unsigned r = 0; r < 25; ++r) EXPECT_EQ(term.RowText(r), want[r]) << "row " << r;
    const auto cell = term.At(0, 0);
    ASSERT_TRUE(VTERM_COLOR_IS_RGB(&cell.fg));
    EXPECT_EQ(cell.fg.rgb.red, 0xFF);  // yellow
    EXPECT_EQ(cell.fg.rgb.blue, 0x55);
    EXPECT_EQ(cell.bg.rgb.blue, 0xAA);
  }
  EXPECT_EQ(marker, 2);
  // The blinking Z blinks every 16 frames of 70 a second, up to the end.
  const Micros half = 16'000'000 / 70;
  std::vector<Micros> want_blinks;
  for (Micros b = (2'000'000 / half + 1) * half; b < 3'000'000; b += half) want_blinks.push_back(b);
  want_blinks.push_back(3'000'000);  // the end
  EXPECT_EQ(blink_times, want_blinks);
}

#endif  // QX_HAVE_VTERM

}  // namespace
}  // namespace qx::test

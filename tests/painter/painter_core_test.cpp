// The painter's tables on their own: every box glyph is the glyph of its own arms (┬ and ┴
// are not each other), and the table of bindings gives every command a key, a menu and a help
// line, with no key bound twice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "bindings.h"
#include "box_lines.h"

namespace qx::test {
namespace {

using paint::Arm;
using paint::Arms;
using paint::Line;

TEST(PainterCoreTest, EveryBoxGlyphIsTheGlyphOfItsArms) {
  int glyphs = 0;
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<std::uint8_t>(code);
    const std::optional<Arms> arms = paint::ArmsOf(ch);
    if (!arms) continue;
    ++glyphs;
    for (const Line style : {Line::kSingle, Line::kDouble}) {
      Arms given = *arms;
      // A lone arm draws as a straight line, which is its own glyph only with both arms.
      int count = 0;
      for (const Line l : given) count += l != Line::kNone ? 1 : 0;
      if (count < 2) continue;
      EXPECT_EQ(paint::BoxChar(given, style), ch) << "code " << code;
    }
  }
  EXPECT_EQ(glyphs, 40);
  // The two tees that differ only in which way their stem points.
  EXPECT_EQ(
      paint::BoxChar({Line::kNone, Line::kSingle, Line::kSingle, Line::kSingle}, Line::kSingle),
      0xC2);  // ┬
  EXPECT_EQ(
      paint::BoxChar({Line::kSingle, Line::kNone, Line::kSingle, Line::kSingle}, Line::kSingle),
      0xC1);  // ┴
}

TEST(PainterCoreTest, EveryCommandHasAKeyAMenuAndAHelpLine) {
  std::set<std::pair<int, int>> keys;
  std::set<paint::Command> commands;
  const std::string help = paint::KeysText();
  for (const paint::Binding& b : paint::Bindings()) {
    EXPECT_FALSE(b.keys.empty());
    EXPECT_NE(help.find(std::string(b.help)), std::string::npos) << b.help;
    EXPECT_LE(paint::HelpLine(b.keys, b.help, 11).size(), 37u) << b.help;
    if (b.command == paint::Command::kNone) continue;
    EXPECT_TRUE(commands.insert(b.command).second) << b.label;
    if (b.command != paint::Command::kMenu) {
      EXPECT_FALSE(b.heading.empty()) << b.keys;
      EXPECT_LE(paint::MenuItemText(b, 22).size(), 22u) << b.label;
    }
    bool bound = false;
    for (const paint::BoundKey k : b.bound) {
      if (k.scan == 0 && k.ch == 0) continue;
      bound = true;
      EXPECT_TRUE(keys.insert({k.scan, k.ch}).second) << b.keys << " bound twice";
      // The key, as the keyboard gives it, runs the command (a control character comes with
      // its key's scan code).
      EXPECT_EQ(paint::CommandFor(k.ch == 0 ? k.scan : std::uint8_t{0x1F}, k.ch), b.command)
          << b.keys;
    }
    EXPECT_TRUE(bound) << b.keys;
  }
  // Alt + keypad gives a control character without a scan code: typed, not run.
  EXPECT_EQ(paint::CommandFor(0, 0x1A), std::nullopt);
  EXPECT_EQ(paint::Headings(),
            (std::vector<std::string_view>{"File", "Edit", "Draw", "Colour", "Help"}));
}

}  // namespace
}  // namespace qx::test

// Reading what terminals answer to the graphics queries, from the bytes real terminals send:
// the answers are told apart from keys (whatever comes around them stays keys), and they
// choose the protocol and the cell size.
#include <quorvantix/frontends/terminal/graphics_probe.h>

#include <gtest/gtest.h>

#include <string>

namespace qx::test {
namespace {

struct Probed {
  GraphicsAnswers answers;
  DecodedInput input;
};

// Feeds `bytes` in pieces of `step` (answers split across reads), then lets the Esc timeout
// pass.
Probed Probe(const std::string& bytes, std::size_t step = 7) {
  Probed p;
  KeyDecoder d;
  for (std::size_t at = 0; at < bytes.size(); at += step)
    d.Feed(std::string_view(bytes).substr(at, step), 0, p.input);
  d.Expire(1'000'000, p.input);
  for (const TerminalReply& r : p.input.replies) p.answers.Take(r);
  return p;
}

TEST(GraphicsProbe, TerminalsAnswersChooseTheProtocolAndTheCell) {
  struct Case {
    const char* terminal;
    std::string answers;
    GraphicsProtocol auto_choice;
    std::optional<CellSize> cell;  // in a terminal of 100 x 30
  };
  const Case cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[4;600;1000t\x1b[?62;c",
       GraphicsProtocol::kKitty, CellSize{10, 20}},
      {"xterm -ti vt340", "\x1b[6;13;7t\x1b[4;390;700t\x1b[?63;1;2;4;6;9;15;16;22;28;29c",
       GraphicsProtocol::kSixel, CellSize{7, 13}},
      {"only the text area", "\x1b[4;600;900t\x1b[?62;4;22c", GraphicsProtocol::kSixel,
       CellSize{9, 20}},
      {"kitty error", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;22c", GraphicsProtocol::kBlocks,
       std::nullopt},
      {"plain xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", GraphicsProtocol::kBlocks,
       std::nullopt},
      {"vt100", "\x1b[?1;2c", GraphicsProtocol::kBlocks, std::nullopt},
      {"class 4 alone is no sixel", "\x1b[?4c", GraphicsProtocol::kBlocks, std::nullopt},
  };
  for (const Case& c : cases) {
    for (std::size_t step : {std::size_t{1}, std::size_t{5}, c.answers.size()}) {
      SCOPED_TRACE(testing::Message() << c.terminal << ", read " << step << " at a time");
      const Probed p = Probe(c.answers, step);
      EXPECT_TRUE(p.input.keys.empty());
      EXPECT_EQ(ChooseGraphics(GraphicsChoice::kAuto, p.answers), c.auto_choice);
      EXPECT_EQ(p.answers.Cell({100, 30}), c.cell);
    }
  }
}

TEST(GraphicsProbe, AskedProtocolIsTakenWhateverTheAnswers) {
  GraphicsAnswers kitty;
  kitty.kitty = true;
  EXPECT_EQ(ChooseGraphics(GraphicsChoice::kBlocks, kitty), GraphicsProtocol::kBlocks);
  EXPECT_EQ(ChooseGraphics(GraphicsChoice::kSixel, kitty), GraphicsProtocol::kSixel);
  EXPECT_EQ(ChooseGraphics(GraphicsChoice::kKitty, GraphicsAnswers{}), GraphicsProtocol::kKitty);
  for (const char* name : {"auto", "kitty", "sixel", "blocks"})
    EXPECT_TRUE(ParseGraphicsChoice(name)) << name;
  EXPECT_FALSE(ParseGraphicsChoice("Sixel"));
  EXPECT_FALSE(ParseGraphicsChoice(""));
}

TEST(GraphicsProbe, KeysAroundTheAnswersStayKeys) {
  // Alt-_ typed with no string terminator after it, and keys between the answers.
  const Probed p = Probe("x\x1b_Gi=31;OK\x1b\\y\x1b[6;16;8tz\x1b_");
  EXPECT_TRUE(p.answers.kitty);
  ASSERT_EQ(p.input.keys.size(), 4u);
  EXPECT_EQ(p.input.keys[0].key.ch, 'x');
  EXPECT_EQ(p.input.keys[1].key.ch, 'y');
  EXPECT_EQ(p.input.keys[2].key.ch, 'z');
  EXPECT_EQ(p.input.keys[3].key.scan, 0x82) << "Alt-_ is the BIOS code of Alt with the minus key";
  EXPECT_EQ(p.answers.Cell({80, 24}), (CellSize{8, 16}));
}

TEST(GraphicsProbe, WithoutAnAnswerTheCellComesFromTheTerminalsPixelSize) {
  // xterm keeps its size reports to itself by default, but gives the pixels with its size.
  GraphicsAnswers none;
  EXPECT_EQ(none.Cell({100, 30, 600, 390}), (CellSize{6, 13}));
  EXPECT_EQ(none.Cell({100, 30}), std::nullopt);
  GraphicsAnswers area;
  area.text_area = CellSize{1000, 600};
  EXPECT_EQ(area.Cell({100, 30, 600, 390}), (CellSize{10, 20})) << "the answer comes first";
}

}  // namespace
}  // namespace qx::test

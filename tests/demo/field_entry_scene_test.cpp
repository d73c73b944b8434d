// The field-entry scene in headless runs: its three forms, the moves between fields with the
// status text under them, the edit colours on colour and monochrome screens, the box pattern.
#include <gtest/gtest.h>

#include <string>

#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include "scene_recorder.h"

namespace qx::test {
namespace {

constexpr std::uint8_t kFrameAttr = 0x0F;  // white on black: the scene's colours
constexpr std::uint8_t kDisplay = 0x0E;    // yellow on black: a field not under edit
constexpr std::uint8_t kEditColour = 0x4F, kEditMono = 0x70;
const std::string kBlankStatus(13, ' ');
const std::string kNumericsOnly = "Numerics Only";

class FieldEntrySceneTest : public SceneTest {
 protected:
  // The form of number k (1-3) as it stands on `s`: frame, the three fields in their colours
  // with field `editing` in `edit`, the cursor on that field's first position.
  static void ExpectForm(const ScreenAtKey& s, int k, int editing, std::uint8_t edit,
                         const std::string& text = "Quorvantix 5.5") {
    const int x1 = 10 * k, y1 = 5 * k, x2 = x1 + 24, y2 = y1 + 6;
    EXPECT_EQ(s.Char(x1, y1), 0xC9);  // double lines
    EXPECT_EQ(s.Char(x2, y1), 0xBB);
    EXPECT_EQ(s.Char(x1, y2), 0xC8);
    EXPECT_EQ(s.Char(x2, y2), 0xBC);
    EXPECT_EQ(s.Attr(x2, y2), kFrameAttr);
    EXPECT_EQ(s.Text(y1 + 1, x1 + 2, x1 + 22), text + std::string(21 - text.size(), ' '));
    EXPECT_EQ(s.Text(y1 + 3, x1 + 2, x1 + 11), "   $149.95");
    EXPECT_EQ(s.Text(y1 + 5, x1 + 2, x1 + 13), "     44.3000");
    const int widths[] = {21, 10, 12};
    for (int f = 1; f <= 3; ++f) {
      for (int c = 0; c < widths[f - 1]; ++c) {
        ASSERT_EQ(s.Attr(x1 + 2 + c, y1 + 2 * f - 1), f == editing ? edit : kDisplay)
            << "form " << k << " field " << f << " cell " << c;
      }
    }
    EXPECT_EQ(s.cursor, std::make_pair(x1 + 2, y1 + 2 * editing - 1));
  }
  // The rectangle of form k is blank in the scene's colours where form `next` does not cover it.
  static void ExpectFormGone(const ScreenAtKey& s, int k, int next) {
    for (int row = 5 * k; row <= 5 * k + 6; ++row) {
      for (int col = 10 * k; col <= 10 * k + 24; ++col) {
        if (row >= 5 * next && col >= 10 * next) continue;
        ASSERT_EQ(s.Char(col, row), ' ') << col << "," << row;
        ASSERT_EQ(s.Attr(col, row), kFrameAttr) << col << "," << row;
      }
    }
  }
};

TEST_F(FieldEntrySceneTest, ThreeFormsAtTheirPlacesEachEndedByEnterOrEsc) {
  StartDemo("\"xy\" Enter Esc Enter Enter");
  FieldEntryScene();
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(KeysLeft(), 0u);
  // Form 1 at (10,5)-(34,11) on the instruction page, editing the text field.
  ExpectForm(seen[0], 1, 1, kEditColour);
  EXPECT_NE(seen[0].Text(2, 1, 80).find("** I/O FIELD MAPPING AND WINDOWS **"), std::string::npos);
  EXPECT_EQ(seen[0].cursor_shape, 0x0607);
  EXPECT_EQ(seen[0].Text(25, 71, 79), "Overwrite");
  // The first typed character blanks the field.
  EXPECT_EQ(seen[2].Text(6, 12, 32), "xy" + std::string(19, ' '));
  // Enter ends form 1, which is blanked, frame included; form 2 starts from the same values.
  ExpectFormGone(seen[3], 1, 2);
  ExpectForm(seen[3], 2, 1, kEditColour);
  // Esc ends form 2 the same way.
  ExpectFormGone(seen[4], 2, 3);
  ExpectForm(seen[4], 3, 1, kEditColour);

  // The box pattern and the version lines, in bright backgrounds by the final wait.
  const ScreenAtKey& end = seen[5];
  EXPECT_EQ(end.Char(6, 1), 0xDA);  // the first box's frame, white on light grey
  EXPECT_EQ(end.Attr(6, 1), 0x7F);
  EXPECT_EQ(end.Char(13, 8), 0xDA);  // the last one, white on yellow, from (13,8) to (52,22)
  EXPECT_EQ(end.Char(52, 22), 0xD9);
  EXPECT_EQ(end.Attr(52, 22), 0xEF);
  EXPECT_EQ(end.Text(18, 14, 43), "       Quorvantix Version 5.5 ");
  EXPECT_EQ(end.Attr(14, 18), 0x9F);
  EXPECT_EQ(end.Text(20, 18, 47), " Press Any Key To Continue... ");
  EXPECT_EQ(end.Attr(18, 20), 0x4F);
  EXPECT_FALSE(machine().video().Blinking());

  // The scene leaves a clear white-on-black screen and the whole screen as the console window.
  EXPECT_EQ(WindMin, 0);
  EXPECT_EQ(WindMax, (24 << 8) | 79);
  for (int row = 1; row <= 25; ++row) {
    ASSERT_EQ(RowText(row), std::string(80, ' ')) << row;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttrAt(col, row), kFrameAttr);
  }
}

TEST_F(FieldEntrySceneTest, FieldMovesWrapAndTheStatusTextFollowsTheEditMode) {
  StartDemo("Tab Tab Tab Down ShiftTab Up Up Down Down Enter Esc Enter Enter");
  FieldEntryScene();
  EXPECT_EQ(KeysLeft(), 0u);
  struct Visit {
    int field;
    const std::string& status;
  };
  // Field 2 always edits in mode C and field 3 in R; field 1 in the mode of the field visited
  // before. The status text is written only when the mode is C on arrival.
  const Visit visits[] = {
      {1, kBlankStatus},   // first visit, mode C
      {2, kNumericsOnly},  // Tab
      {3, kNumericsOnly},  // Tab, after field 2 in C
      {1, kNumericsOnly},  // Tab wraps; after field 3 the mode is R: nothing written
      {2, kNumericsOnly},  // Down, still R on arrival
      {1, kBlankStatus},   // Shift-Tab, after field 2 in C: blanked
      {3, kNumericsOnly},  // Up wraps from field 1
      {2, kNumericsOnly},  // Up
      {3, kNumericsOnly},  // Down
      {1, kNumericsOnly},  // Down wraps from field 3
  };
  ASSERT_EQ(seen.size(), std::size(visits) + 3);
  for (std::size_t i = 0; i < std::size(visits); ++i) {
    SCOPED_TRACE(i);
    ExpectForm(seen[i], 1, visits[i].field, kEditColour);
    EXPECT_EQ(seen[i].Text(25, 1, 13), visits[i].status);
  }
  // The next form starts on field 1 in mode C again.
  ExpectForm(seen[10], 2, 1, kEditColour);
  EXPECT_EQ(seen[10].Text(25, 1, 13), kBlankStatus);
}

TEST_F(FieldEntrySceneTest, MonochromeScreenEditsBlackOnLightGrey) {
  MachineConfig mda;
  mda.adapter = AdapterKind::kMda;
  StartDemo("Enter Enter Esc Enter", mda);
  FieldEntryScene();
  ASSERT_EQ(seen.size(), 4u);
  for (int k = 1; k <= 3; ++k) ExpectForm(seen[k - 1], k, 1, kEditMono);
  EXPECT_EQ(seen[0].cursor_shape, 0x0B0C);  // the start-up shape of a monochrome card
}

TEST_F(FieldEntrySceneTest, CursorShowsWhileEditingWhenTheProgramStartedWithItHidden) {
  // The start-up shape is the hidden one, so restoring it would not show the cursor.
  StartDemo("Enter Enter Enter Enter", {}, [] {
    Registers r{};
    r.set_ah(0x01);
    r.cx = 0x2000;
    Intr(0x10, r);
  });
  FieldEntryScene();
  ASSERT_EQ(seen.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(seen[k].cursor_shape, 0x0607) << k;
  EXPECT_EQ(seen[3].cursor_shape & 0x2000, 0x2000);  // hidden again after the forms
}

}  // namespace
}  // namespace qx::test

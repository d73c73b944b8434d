// The windowed menu driven by key scripts: what it draws, where the bar stands before each key
// (seen from the key hook), what it returns and what it leaves in the caller's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvantix/menus/windowed_menu.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

constexpr std::uint8_t kBar = 0x70;     // black on light grey
constexpr std::uint8_t kItem = 0x2F;    // white on green
constexpr std::uint8_t kHidden = 0x22;  // green on green
constexpr std::uint8_t kFrame = 0x1E;   // yellow on blue

const char* const kSoundNames[26] = {
    "   Bats #1    ", "    Birds     ", "    Clock     ", " Machinery #1 ", "   Crickets   ",
    "   Doorbell   ", "  Explosion   ", " Generator #1 ", " Machinery #2 ", "    Phaser    ",
    "  Ring phone  ", "  Busy phone  ", "Photon Torpedo", "Random Sounds ", "Invader Saucer",
    "   Siren #1   ", " Leaky faucet ", "Train passing ", "   Siren #2   ", "   Thinking   ",
    "   Bats #2    ", " Machinery 3  ", "    Click     ", "    Zoink     ", " Wolf whistle ",
    "    EXIT      "};

// Records of `size` bytes: the text padded to size - 1, then a byte the menu does not show (14,
// as the length byte of the next string is in the demo's table).
std::vector<std::uint8_t> Records(const std::vector<std::string>& texts, int size = 15) {
  std::vector<std::uint8_t> v;
  for (const std::string& t : texts) {
    std::string r = t;
    r.resize(static_cast<std::size_t>(size - 1), ' ');
    v.insert(v.end(), r.begin(), r.end());
    v.push_back(14);
  }
  return v;
}
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("Item " + std::to_string(i));
  return v;
}

// What the hook sees before each key read.
struct Look {
  std::string bar;             // the characters under the bar
  const std::uint8_t* record;  // MenuCurrentRecord
};
std::vector<Look> looks;

std::string Highlighted() {
  std::string s;
  for (std::uint32_t off = 0; off < 4000; off += 2)
    if (Mem().Read8(0xB8000 + off + 1) == kBar) s += static_cast<char>(Mem().Read8(0xB8000 + off));
  return s;
}
void Watch() {
  if (MenuKeyScan == 0 && MenuKeyChar == 0)
    looks.push_back({Highlighted(), static_cast<const std::uint8_t*>(MenuCurrentRecord)});
}

// One call of the menu: the demo's sound menu unless a test changes it.
struct Call {
  std::uint8_t frame = 1;
  std::int16_t x = 12, y = 6;
  std::vector<std::uint8_t> records;
  std::uint16_t item_size = 15;
  int count = -1;  // the records held
  std::int16_t columns = 3, col_width = 14, rows = 25;
  std::string title = "QUORVANTIX Sounds";
  std::int16_t choice = 1;
};

class WindowedMenuTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    looks.clear();
  }

  static Call SoundMenu() {
    Call c;
    c.records = Records(std::vector<std::string>(kSoundNames, kSoundNames + 26));
    return c;
  }

  // Boots with `keys`, runs the menu with the hook watching and returns the choice.
  // `settings` runs after the boot, which resets the menu's globals.
  std::int16_t Run(Call& c, std::string_view keys, void (*settings)() = nullptr) {
    Boot({}, keys);
    if (settings) settings();
    return Again(c);
  }
  std::int16_t Again(Call& c) {
    MenuKeyHook = Watch;
    const auto count = c.count >= 0 ? static_cast<std::uint16_t>(c.count)
                                    : static_cast<std::uint16_t>(c.records.size() / c.item_size);
    WindowedMenu(c.frame, c.x, c.y, 15, 2, 0, 7, 14, 1, c.records, c.item_size, count, c.columns,
                 c.col_width, c.rows, c.title, c.choice);
    return c.choice;
  }
  std::vector<std::string> Bars() const {
    std::vector<std::string> v;
    for (const Look& l : looks) v.push_back(l.bar);
    return v;
  }
  static std::string Text(const Call& c, int record) {
    const auto from = c.records.begin() + std::ptrdiff_t{record - 1} * c.item_size;
    return std::string(from, from + c.col_width);
  }
};

TEST_F(WindowedMenuTest, SoundMenuLayout) {
  Call c = SoundMenu();
  EXPECT_EQ(Run(c, "Esc"), 0);
  EXPECT_EQ(WindowError, 0);
  // The frame from (12, 6) to (67, 16), the title in its top edge.
  EXPECT_EQ(CharAt(12, 6), 0xDA);
  EXPECT_EQ(CharAt(67, 6), 0xBF);
  EXPECT_EQ(CharAt(12, 16), 0xC0);
  EXPECT_EQ(CharAt(67, 16), 0xD9);
  EXPECT_EQ(AttrAt(12, 16), kFrame);
  EXPECT_NE(RowText(6, 12, 67).find(" QUORVANTIX Sounds "), std::string::npos);
  EXPECT_EQ(CharAt(12, 17), ' ');
  // Nine rows of three places, " [" text "] " each; 26 records leave the 27th place blank.
  EXPECT_EQ(RowText(7, 13, 66), " [   Bats #1    ]  [    Birds     ]  [    Clock     ] ");
  EXPECT_EQ(RowText(14, 13, 66), " [ Machinery 3  ]  [    Click     ]  [    Zoink     ] ");
  EXPECT_EQ(RowText(15, 13, 66), " [ Wolf whistle ]  [    EXIT      ] " + std::string(18, ' '));
  // The markers and the blanks around them are invisible: background on background.
  for (int col : {13, 14, 29, 30}) EXPECT_EQ(AttrAt(col, 7), kHidden) << col;
  for (int col = 15; col <= 28; ++col) EXPECT_EQ(AttrAt(col, 7), kItem) << col;
  for (int col = 49; col <= 66; ++col) EXPECT_EQ(AttrAt(col, 15), kItem) << col;
  // The bar stood on the first item, and is gone again after the menu.
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].bar, "   Bats #1    ");
  EXPECT_EQ(looks[0].record, c.records.data());
  EXPECT_EQ(Highlighted(), "");
}

class ChoiceOnEntry : public WindowedMenuTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChoiceOnEntry, OutsideTheListStartsOnItemOne) {
  Call c = SoundMenu();
  c.choice = static_cast<std::int16_t>(GetParam());
  EXPECT_EQ(Run(c, "Enter"), 1);
  EXPECT_EQ(Bars(), std::vector<std::string>{"   Bats #1    "});
}
INSTANTIATE_TEST_SUITE_P(Choices, ChoiceOnEntry, ::testing::Values(0, 27, -5, 300));

TEST_F(WindowedMenuTest, ChoiceInTheListStartsThere) {
  Call c = SoundMenu();
  c.choice = 26;
  EXPECT_EQ(Run(c, "Enter"), 26);
  EXPECT_EQ(Bars(), std::vector<std::string>{"    EXIT      "});
}

TEST_F(WindowedMenuTest, FixedHeightKeepsBlankRows) {
  Call c;
  c.records = Records({"One", "Two", "Three"}, 11);
  c.item_size = 11;
  c.x = 10;
  c.y = 5;
  c.columns = 1;
  c.col_width = 10;
  c.rows = 256 + 5;
  c.title = "Fixed";
  EXPECT_EQ(Run(c, "Esc"), 0);
  EXPECT_EQ(CharAt(10, 5), 0xDA);
  EXPECT_EQ(CharAt(25, 11), 0xD9);  // five rows of items, 6 to 10
  EXPECT_EQ(RowText(6, 11, 24), " [One       ] ");
  EXPECT_EQ(RowText(8, 11, 24), " [Three     ] ");
  for (int row : {9, 10}) {
    EXPECT_EQ(RowText(row, 11, 24), std::string(14, ' ')) << row;
    EXPECT_EQ(AttrAt(11, row), kItem) << row;
  }
}

std::vector<std::string> Padded(std::initializer_list<int> items, int width) {
  std::vector<std::string> v;
  for (int i : items) {
    std::string s = "Item " + std::to_string(i);
    s.resize(static_cast<std::size_t>(width), ' ');
    v.push_back(s);
  }
  return v;
}

// Ten records in one column, four rows shown.
Call TallList() {
  Call c;
  c.records = Records(Numbered(10), 9);
  c.item_size = 9;
  c.x = 5;
  c.y = 3;
  c.columns = 1;
  c.col_width = 8;
  c.rows = 4;
  return c;
}

TEST_F(WindowedMenuTest, DownScrollsByRowsAndStopsAtTheEnd) {
  Call c = TallList();
  EXPECT_EQ(Run(c, "Up Down*3 Down*6 Down Enter"), 10);
  EXPECT_EQ(Bars(), Padded({1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, 8));
  EXPECT_EQ(RowText(4, 8, 15), "Item 7  ");
  EXPECT_EQ(RowText(7, 8, 15), "Item 10 ");
  EXPECT_EQ(CharAt(5, 8), 0xC0);  // the frame's bottom edge is untouched by the scrolling
}

TEST_F(WindowedMenuTest, UpScrollsBackAndStopsAtTheTop) {
  Call c = TallList();
  c.choice = 10;  // shown on the last row of the page
  EXPECT_EQ(Run(c, "Up*9 Up Enter"), 1);
  EXPECT_EQ(Bars(), Padded({10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 8));
  EXPECT_EQ(RowText(4, 8, 15), "Item 1  ");
  EXPECT_EQ(RowText(7, 8, 15), "Item 4  ");
}

// Ten records in two columns, two rows shown: pages of four places.
Call TwoColumns() {
  Call c = TallList();
  c.columns = 2;
  c.rows = 2;
  return c;
}

TEST_F(WindowedMenuTest, RightAndLeftScrollAtThePageCorners) {
  Call c = TwoColumns();
  EXPECT_EQ(Run(c, "Right*3 Right*3 Right Left*3 Left Enter"), 5);
  EXPECT_EQ(Bars(), Padded({1, 2, 3, 4, 6, 8, 10, 10, 9, 8, 7, 5}, 8));
}

TEST_F(WindowedMenuTest, PageDownOntoAShortPageAndOnTheLastPage) {
  Call c = TwoColumns();
  c.choice = 4;
  EXPECT_EQ(Run(c, "PgDn PgDn PgDn PgUp PgUp PgUp Enter"), 2);
  // 4 -> 8, then the short page holds only 9 and 10, then nothing; back up keeping place 2.
  EXPECT_EQ(Bars(), Padded({4, 8, 10, 10, 6, 2, 2}, 8));
}

TEST_F(WindowedMenuTest, EndAndHome) {
  Call c = TwoColumns();
  EXPECT_EQ(Run(c, "End Home End Enter"), 10);
  EXPECT_EQ(Bars(), Padded({1, 10, 1, 10}, 8));
  // The last page: 9 and 10 in the first row, a blank row under them.
  EXPECT_EQ(RowText(4, 6, 29), " [Item 9  ]  [Item 10 ] ");
  EXPECT_EQ(RowText(5, 6, 29), std::string(24, ' '));
}

TEST_F(WindowedMenuTest, EndOnAOnePageListKeepsThePage) {
  Call c = SoundMenu();
  c.choice = 5;
  EXPECT_EQ(Run(c, "End Enter"), 26);
  EXPECT_EQ(Bars(), (std::vector<std::string>{"   Crickets   ", "    EXIT      "}));
  EXPECT_EQ(RowText(7, 13, 66), " [   Bats #1    ]  [    Birds     ]  [    Clock     ] ");
}

TEST_F(WindowedMenuTest, MovesOnThePage) {
  Call c = SoundMenu();
  // Down the third column to Zoink; the place below it is blank, so Down keeps the bar.
  EXPECT_EQ(Run(c, "Right*2 Down*7 Down Up Left Right Enter"), 21);
  std::vector<std::string> want;
  for (int i : {1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 24, 21, 20, 21})
    want.push_back(kSoundNames[i - 1]);
  EXPECT_EQ(Bars(), want);
}

TEST_F(WindowedMenuTest, EscReturnsZeroAndKeepsTheMarks) {
  Call c = SoundMenu();
  // Marks in the byte after the text.
  EXPECT_EQ(Run(c, "Space Right Space Space Right Space Esc", [] { MenuMarkOffset = 14; }), 0);
  EXPECT_EQ(c.records[14], 1);       // marked
  EXPECT_EQ(c.records[15 + 14], 0);  // marked and unmarked again
  EXPECT_EQ(c.records[30 + 14], 1);
  EXPECT_EQ(c.records[45 + 14], 14);  // untouched
  // Marked records show a triangle in front of the text.
  EXPECT_EQ(CharAt(13, 7), 16);
  EXPECT_EQ(AttrAt(13, 7), kItem);
  EXPECT_EQ(CharAt(31, 7), ' ');
  EXPECT_EQ(CharAt(49, 7), 16);
}

TEST_F(WindowedMenuTest, MarkingOffOrOutsideTheRecordChangesNothing) {
  static std::uint16_t offset;
  for (std::uint16_t o : std::initializer_list<std::uint16_t>{0, 15, 200}) {
    offset = o;
    Call c = SoundMenu();
    const auto before = c.records;
    EXPECT_EQ(Run(c, "Space Right Space Enter", [] { MenuMarkOffset = offset; }), 2) << offset;
    EXPECT_EQ(c.records, before) << offset;
    EXPECT_EQ(CharAt(13, 7), ' ') << offset;
  }
}

TEST_F(WindowedMenuTest, SortedRecordsAndTheReturnedNumber) {
  Call c;
  c.records = Records({"pear", "apple", "fig", "kiwi", "banana"}, 8);
  c.item_size = 8;
  c.col_width = 7;
  EXPECT_EQ(Run(c, "Down Enter", [] { MenuSort = true; }), 4);
  EXPECT_EQ(Text(c, 1), "apple  ");
  EXPECT_EQ(Text(c, 4), "kiwi   ");
  EXPECT_EQ(Text(c, 5), "pear   ");
  EXPECT_EQ(Bars().back(), "kiwi   ");
}

TEST_F(WindowedMenuTest, BracketsInTheTitleAndTextsDoNotShiftTheItems) {
  Call c;
  c.records = Records({"a[b", "x]y", "[c]"}, 6);
  c.item_size = 6;
  c.col_width = 5;
  c.columns = 1;
  c.title = "[Menu]";
  EXPECT_EQ(Run(c, "Down Down Up Enter"), 2);
  // The bar covers a whole text, up to a "]" inside it.
  EXPECT_EQ(Bars(), (std::vector<std::string>{"a[b  ", "x", "[c", "x"}));
  EXPECT_EQ(looks[1].record, c.records.data() + 6);
}

TEST_F(WindowedMenuTest, KeyHookSeesTheRecordAndMayReplaceTheKey) {
  Call c = SoundMenu();
  Boot({}, "Down \"x\"");
  static std::vector<std::uint8_t> before_scans;
  before_scans.clear();
  MenuKeyHook = [] {
    if (MenuKeyScan == 0) {
      before_scans.push_back(MenuKeyChar);
      looks.push_back({Highlighted(), static_cast<const std::uint8_t*>(MenuCurrentRecord)});
    } else if (MenuKeyChar == 'x') {
      MenuKeyScan = 0x1C;  // Enter
      MenuKeyChar = 13;
    }
  };
  WindowedMenu(1, 12, 6, 15, 2, 0, 7, 14, 1, c.records, 15, 26, 3, 14, 25, "T", c.choice);
  EXPECT_EQ(c.choice, 4);
  EXPECT_EQ(before_scans, (std::vector<std::uint8_t>{0, 0}));
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[1].record, c.records.data() + std::ptrdiff_t{3} * 15);
}

TEST_F(WindowedMenuTest, LeavesTheConsoleAsItFoundIt) {
  Call c = SoundMenu();
  Boot({}, "Right Enter");
  Window(3, 4, 50, 20);
  MoveCursorF(7, 9);
  SetCursor(6, 7);
  TextAttr = 0x4E;
  TextFg = 3;
  TextBg = 5;
  Again(c);
  EXPECT_EQ(c.choice, 2);
  EXPECT_EQ(WindMin, 0x0302);
  EXPECT_EQ(WindMax, 0x1331);
  EXPECT_EQ(Cursor(), (std::pair<int, int>{7, 9}));
  std::int16_t start = 0, end = 0;
  GetCursor(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(TextAttr, 0x4E);
  EXPECT_EQ(TextFg, 3);
  EXPECT_EQ(TextBg, 5);
  EXPECT_EQ(WindowError, 0);
  EXPECT_TRUE(MenuRedraw);
}

TEST_F(WindowedMenuTest, RedrawOffPutsOnlyTheBarBack) {
  Call c = SoundMenu();
  EXPECT_EQ(Run(c, "Right Right Enter"), 3);
  EXPECT_TRUE(MenuRedraw);
  // The caller changes a record; without a redraw the screen keeps the old text.
  c.records[0] = 'X';
  MenuRedraw = false;
  looks.clear();
  static_cast<HeadlessFrontend&>(machine().frontend()).AddKeys(ParseKeyScript("Enter Esc").keys);
  EXPECT_EQ(Again(c), 3);
  EXPECT_EQ(Bars(), std::vector<std::string>{"    Clock     "});
  EXPECT_EQ(CharAt(15, 7), ' ');
  EXPECT_TRUE(MenuRedraw);
  // Esc then brings the bar back on item 1.
  MenuRedraw = false;
  c.choice = 0;
  looks.clear();
  EXPECT_EQ(Again(c), 0);
  EXPECT_EQ(Bars(), std::vector<std::string>{"   Bats #1    "});
}

TEST_F(WindowedMenuTest, RedrawOffFindsTheChoiceOnTheScrolledPage) {
  Call c = TallList();
  // Scroll to show 4..7 and choose 4 at the top of that page.
  EXPECT_EQ(Run(c, "Down*6 Up*3 Enter"), 4);
  auto& keys = static_cast<HeadlessFrontend&>(machine().frontend());
  keys.AddKeys(ParseKeyScript("Enter Enter").keys);
  MenuRedraw = false;
  looks.clear();
  EXPECT_EQ(Again(c), 4);
  EXPECT_EQ(Bars(), Padded({4}, 8));
  EXPECT_EQ(RowText(4, 8, 15), "Item 4  ");
  // A choice off that page: the page it is on is drawn.
  MenuRedraw = false;
  c.choice = 0;
  looks.clear();
  EXPECT_EQ(Again(c), 1);
  EXPECT_EQ(Bars(), Padded({1}, 8));
  EXPECT_EQ(RowText(4, 8, 15), "Item 1  ");
}

TEST_F(WindowedMenuTest, EmptyListShowsABlankRowAndChoosesNothing) {
  Call c;
  c.records = {};
  c.columns = 2;
  EXPECT_EQ(Run(c, "Down Right Left Up End PgDn Space Enter", [] { MenuMarkOffset = 14; }), 0);
  EXPECT_EQ(WindowError, 0);
  EXPECT_EQ(RowText(7, 13, 48), std::string(36, ' '));
  EXPECT_EQ(CharAt(12, 8), 0xC0);
  for (const Look& l : looks) {
    EXPECT_EQ(l.bar, "");
    EXPECT_EQ(l.record, nullptr);
  }
}

TEST_F(WindowedMenuTest, CountBeyondTheArrayShowsOnlyWhatIsThere) {
  Call c;
  c.records = Records({"one", "two", "three"});
  c.count = 26;
  EXPECT_EQ(Run(c, "End Space Enter", [] { MenuMarkOffset = 14; }), 3);
  EXPECT_EQ(c.records.size(), 45u);
  EXPECT_EQ(c.records[44], 1);
  EXPECT_EQ(CharAt(12, 8), 0xC0);  // one row
}

struct BadCase {
  const char* name;
  std::uint16_t item_size;
  std::int16_t x, y, columns, col_width;
};
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadMenu : public WindowedMenuTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadMenu, DrawsNothingAndReportsNinety) {
  const BadCase& b = GetParam();
  Call c = SoundMenu();
  c.item_size = b.item_size;
  c.count = 26;
  c.x = b.x;
  c.y = b.y;
  c.columns = b.columns;
  c.col_width = b.col_width;
  c.choice = 7;
  Boot();
  Window(3, 4, 50, 20);
  MoveCursorF(7, 9);
  std::vector<std::uint8_t> screen(Mem().Host(0xB8000), Mem().Host(0xB8000) + 4000);
  MenuRedraw = false;
  MenuKeyHook = Watch;
  WindowedMenu(1, c.x, c.y, 15, 2, 0, 7, 14, 1, c.records, c.item_size, 26, c.columns, c.col_width,
               25, c.title, c.choice);
  EXPECT_EQ(WindowError, 90);
  EXPECT_EQ(c.choice, 7);
  EXPECT_TRUE(MenuRedraw);
  EXPECT_TRUE(looks.empty());
  EXPECT_EQ(std::vector<std::uint8_t>(Mem().Host(0xB8000), Mem().Host(0xB8000) + 4000), screen);
  EXPECT_EQ(WindMin, 0x0302);
  EXPECT_EQ(Cursor(), (std::pair<int, int>{7, 9}));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadMenu,
                         ::testing::Values(BadCase{"ItemSizeZero", 0, 12, 6, 3, 14},
                                           BadCase{"ItemSizeAbove255", 256, 12, 6, 3, 14},
                                           BadCase{"NoColumns", 15, 12, 6, 0, 14},
                                           BadCase{"NegativeColumns", 15, 12, 6, -1, 14},
                                           BadCase{"NoText", 15, 12, 6, 3, 0},
                                           BadCase{"TooWide", 15, 12, 6, 4, 14},
                                           BadCase{"RightEdgeOffTheScreen", 15, 30, 6, 3, 14},
                                           BadCase{"SecondLastRow", 15, 12, 24, 3, 14},
                                           BadCase{"LastRow", 15, 12, 25, 3, 14},
                                           BadCase{"BelowTheScreen", 15, 12, 99, 3, 14}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(WindowedMenuTest, MonochromeScreenMapsTheColours) {
  MachineConfig mda;
  mda.adapter = AdapterKind::kMda;
  Call c = SoundMenu();
  Boot(mda, "Enter");
  InitScreenServices();
  ASSERT_EQ(ScreenKind, 'M');
  static std::uint8_t bar_attr;
  MenuKeyHook = [] {
    if (MenuKeyScan == 0) bar_attr = AttrAt(15, 7, 0xB0000);
  };
  WindowedMenu(1, 12, 6, 15, 2, 0, 7, 14, 1, c.records, 15, 26, 3, 14, 25, "T", c.choice);
  EXPECT_EQ(c.choice, 1);
  const std::uint8_t item = MonoMapTable[0x2F];
  const std::uint8_t back = item >> 4;
  EXPECT_EQ(AttrAt(15, 7, 0xB0000), item);
  EXPECT_EQ(AttrAt(14, 7, 0xB0000), MonoMapTable[back * 16 + back]);
  EXPECT_EQ(AttrAt(12, 6, 0xB0000), MonoMapTable[0x1E]);
  EXPECT_EQ(bar_attr, MonoMapTable[0x70]);
}

}  // namespace
}  // namespace qx::test

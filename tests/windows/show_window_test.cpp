// ShowWindow and NormalShow on the text screen, the refusal of bad images, and the whole-image
// codec routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include <quorvantix/screen/cursor.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/show_window.h>
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

// Draws hand-built window images on an emulated text screen and checks three things: the cells
// that appear, the error left in WindowError, and what stays untouched when an image is refused.
// Images are byte vectors with a 14-byte header, built plain or packed from one cell function, so
// a plain copy can act as the reference for a packed one. Tests that need a special adapter, row
// count or heap boot the engine again with it before they draw. The later tests leave the screen
// aside and run expanding, compressing and copying against each other, ending with a round trip of
// the stored library.
class ShowWindowTest : public EngineTest {
 protected:
  // Takes a plain image only, since it reads the cells through ImageCell without expanding them.
  // The rectangle in the header is also the place on the screen, so the same column and row index
  // both sides. A failing ASSERT leaves just this helper, and the calling test runs on.
  void ExpectWindowAt(const Bytes& plain) {
    const WindowImage* w = AsImage(plain.data());
    for (int row = Y1(w); row <= Y2(w); ++row) {
      for (int col = X1(w); col <= X2(w); ++col) {
        const std::uint8_t* c = ImageCell(w, col, row);
        ASSERT_EQ(Cell(col, row)[0], c[0]) << col << "," << row;
        ASSERT_EQ(Cell(col, row)[1], c[1]) << col << "," << row;
      }
    }
  }
};

TEST_F(ShowWindowTest, NilAndUnknownKindsDrawNothing) {
  FillScreen();
  const Bytes before = Screen();
  SetCursor(6, 7);
  // The cursor shape and this rectangle are marker values set beforehand, so a refusal that
  // changed either of them on its way out would show at the end.
  ActiveWindow = {2, 3, 4, 5};
  ShowWindow(0, nullptr);
  EXPECT_EQ(WindowError, kErrNil);
  // The rectangle fits the screen, which leaves the kind letter 'X' as the reason for the refusal.
  Bytes x = PlainImage(1, 1, 10, 10, WindowCell, 'X');
  ShowWindow(1, AsImage(x.data()));
  EXPECT_EQ(WindowError, kErrBadKind);
  NormalShow(AsImage(x.data()));
  EXPECT_EQ(WindowError, kErrBadKind);
  NormalShow(nullptr);
  EXPECT_EQ(WindowError, kErrNil);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ActiveWindow, (ActiveRect{2, 3, 4, 5}));
  std::int16_t s = 0, e = 0;
  GetCursor(s, e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 7);
}

TEST_F(ShowWindowTest, PlainKindsAndPackedDrawTheSameCells) {
  // Serves as the reference for both images below and is never shown itself.
  const Bytes s = PlainImage(5, 3, 60, 20, WindowCell, 'S');
  Bytes n = PlainImage(5, 3, 60, 20, WindowCell, 'N');
  Bytes c = PackedImage(5, 3, 60, 20, WindowCell);
  for (Bytes* image : {&n, &c}) {
    FillScreen();
    ShowWindow(0, AsImage(image->data()));
    EXPECT_EQ(WindowError, 0);
    ExpectWindowAt(s);
    // Painting over the screen again keeps the cells ShowWindow drew from satisfying the check on
    // NormalShow.
    FillScreen();
    NormalShow(AsImage(image->data()));
    EXPECT_EQ(WindowError, 0);
    EXPECT_EQ(ActiveWindow, (ActiveRect{5, 3, 60, 20}));
    ExpectWindowAt(s);
  }
}

TEST_F(ShowWindowTest, AHiddenCursorStaysHiddenAndAVisibleOneComesBack) {
  Bytes w = PlainImage(1, 1, 10, 3, WindowCell);
  // A start value of 20h has the cursor-off bit set, so the first pair is the hidden cursor; the
  // other two are visible shapes that must come back with the same start and end lines.
  for (const auto& [start, end] : {std::pair<int, int>{0x20, 0x00}, {6, 7}, {0, 13}}) {
    SetCursor(static_cast<std::int16_t>(start), static_cast<std::int16_t>(end));
    ShowWindow(5, AsImage(w.data()));
    std::int16_t s = 0, e = 0;
    GetCursor(s, e);
    EXPECT_EQ(s, start);
    EXPECT_EQ(e, end);
  }
}

TEST_F(ShowWindowTest, AutoMonoMapRemapsTheCallersImageOnMonochromeOnly) {
  auto colours = [](int col, int) -> std::pair<std::uint8_t, std::uint8_t> {
    static constexpr std::uint8_t kAttrs[] = {0x1E, 0x4E, 0x71, 0x65, 0x9E};
    return {'x', kAttrs[(col - 1) % 5]};
  };
  // The VGA pass has AutoMonoMap on as well, which shows that the flag alone does not remap: the
  // adapter has to be monochrome too.
  for (AdapterKind kind : {AdapterKind::kVga, AdapterKind::kMda}) {
    MachineConfig c;
    c.adapter = kind;
    BootEngine(c);
    AutoMonoMap = true;
    Bytes w = PackedImage(1, 1, 5, 1, colours);
    ShowWindow(0, AsImage(w.data()));
    const bool mono = kind == AdapterKind::kMda;
    // These are the attributes of kAttrs after mapping, in order: 1Eh and 4Eh become 0Fh, 71h
    // becomes 07h, 65h stays, and 9Eh becomes 8Fh, keeping its high bit.
    const std::uint8_t want[] = {0x0F, 0x0F, 0x07, 0x65, 0x8F};
    for (int col = 1; col <= 5; ++col) {
      EXPECT_EQ(Cell(col, 1)[1], mono ? want[col - 1] : colours(col, 1).second);
    }
    if (mono) {
      // The stored image itself now holds the mapped attributes, pair by pair.
      const std::size_t attrs = 14 + LoadWord(&w[14]);
      // Attributes are stored as pairs of attribute and run length, hence the step of two. No two
      // neighbouring cells share an attribute, so five cells give five pairs. Mapping rewrites
      // them in place without merging: the first two both become 0Fh and remain separate pairs.
      for (int i = 0; i < 5; ++i) EXPECT_EQ(w[attrs + 2 * static_cast<std::size_t>(i)], want[i]);
      // Showing it again maps the mapped attributes once more, which the table keeps.
      ShowWindow(0, AsImage(w.data()));
      for (int col = 1; col <= 5; ++col) EXPECT_EQ(Cell(col, 1)[1], want[col - 1]);
    }
  }
}

// With AutoMonoMap on a monochrome screen, an image that ShowWindow refuses is not remapped
// either: the caller's bytes are as they were, and so is the screen.
TEST_F(ShowWindowTest, ARefusedImageIsLeftAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    bool no_memory;
    std::uint16_t error;
  };
  // Byte 4 holds PackedLength and byte 14 AttrOffset, which counts from byte 14 itself. Taking 4
  // off the length drops the last two attribute pairs. An AttrOffset of 4 leaves two bytes of
  // character data, after its own two, for 11 x 6 = 66 cells.
  const Case cases[] = {
      {"attribute section cut short",
       [](Bytes& b) { StoreWord(&b[4], static_cast<std::uint16_t>(LoadWord(&b[4]) - 4)); }, false,
       kErrBadImage},
      {"character section cut short", [](Bytes& b) { StoreWord(&b[14], 4); }, false, kErrBadImage},
      {"no memory for the work buffer", [](Bytes&) {}, true, kErrNoMemory},
  };
  for (const Case& c : cases) {
    MachineConfig mda = WithAdapter(AdapterKind::kMda);
    // The small heap keeps the largest free block within the 16-bit size that QxGetMem is given
    // below.
    mda.heap_bytes = 16384;
    BootEngine(mda);
    AutoMonoMap = true;
    if (c.no_memory) {
      // Takes the largest free block and does not give it back, so that ShowWindow finds no room
      // for its work buffer.
      void* hog = nullptr;
      QxGetMem(hog, static_cast<std::uint16_t>(machine().heap().MaxAvail()));
    }
    FillScreen();
    const Bytes screen = Screen();
    Bytes w = PackedImage(10, 5, 20, 10, WindowCell);  // attributes 1Eh and 1Fh, mapped to 0Fh
    c.spoil(w);
    // Copied after the spoiling, so the comparison is with the image exactly as ShowWindow
    // received it.
    const Bytes before = w;
    ShowWindow(0, AsImage(w.data()));
    EXPECT_EQ(WindowError, c.error) << c.what;
    EXPECT_EQ(w, before) << c.what;
    EXPECT_EQ(Screen(), screen) << c.what;
  }
}

// Images no stored window is like: each is refused before anything is drawn.
TEST_F(ShowWindowTest, BadImagesAreRefusedAndNothingIsDrawn) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    std::uint16_t error;
  };
  // Each entry breaks one rule of a valid image at columns 10 to 20 and rows 5 to 10. Bytes 10 to
  // 13 are x1, y1, x2 and y2, and the word at 6 is CellBytes, here 66 x 2 = 132, so two less gives
  // 130. An AttrOffset of 1 would point inside its own two-byte word.
  const Case cases[] = {
      {"right edge beyond column 80", [](Bytes& b) { b[12] = 81; }, kErrBadImage},
      {"left edge 0", [](Bytes& b) { b[10] = 0; }, kErrBadImage},
      {"top row 0", [](Bytes& b) { b[11] = 0; }, kErrBadImage},
      {"bottom row below the screen", [](Bytes& b) { b[13] = 26; }, kErrBadImage},
      {"left beyond right", [](Bytes& b) { b[10] = 30; }, kErrBadImage},
      {"top below bottom", [](Bytes& b) { b[11] = 12; }, kErrBadImage},
      {"CellBytes too small", [](Bytes& b) { StoreWord(&b[6], LoadWord(&b[6]) - 2); },
       kErrBadImage},
      {"CellBytes too large", [](Bytes& b) { StoreWord(&b[6], 60000); }, kErrBadImage},
      {"PackedLength 1", [](Bytes& b) { StoreWord(&b[4], 1); }, kErrBadImage},
      {"AttrOffset past PackedLength", [](Bytes& b) { StoreWord(&b[14], 9000); }, kErrBadImage},
      {"AttrOffset 1", [](Bytes& b) { StoreWord(&b[14], 1); }, kErrBadImage},
      {"attribute section cut short",
       [](Bytes& b) { StoreWord(&b[4], static_cast<std::uint16_t>(LoadWord(&b[4]) - 4)); },
       kErrBadImage},
      {"character section cut short",
       [](Bytes& b) {
         // Move AttrOffset back over the last character tokens (the attributes then start
         // inside the character data, which is fine; the characters run out).
         StoreWord(&b[14], 4);
       },
       kErrBadImage},
      {"kind letter 'c'", [](Bytes& b) { b[9] = 'c'; }, kErrBadKind},
  };
  for (const Case& c : cases) {
    // Two different effects are tried because the refusal must come before any effect starts to
    // draw.
    for (const std::uint8_t effect : std::initializer_list<std::uint8_t>{0, 6}) {
      BootEngine();
      FillScreen();
      const Bytes before = Screen();
      ActiveWindow = {2, 3, 4, 5};
      Bytes w = PackedImage(10, 5, 20, 10, WindowCell);
      c.spoil(w);
      ShowWindow(effect, AsImage(w.data()));
      EXPECT_EQ(WindowError, c.error) << c.what;
      EXPECT_EQ(Screen(), before) << c.what;
      EXPECT_EQ(ActiveWindow, (ActiveRect{2, 3, 4, 5})) << c.what;
      // The same snapshot serves for NormalShow, since the refused ShowWindow has to have left the
      // screen as it was.
      NormalShow(AsImage(w.data()));
      EXPECT_EQ(WindowError, c.error) << c.what;
      EXPECT_EQ(Screen(), before) << c.what;
    }
  }
}

TEST_F(ShowWindowTest, RectanglesCheckAgainstTheScreenRows) {
  MachineConfig c;
  c.rows = 50;
  BootEngine(c);
  // 80 x 50 is 4000 cells, or 8000 bytes once expanded.
  Bytes tall = PackedImage(1, 1, 80, 50, WindowCell);  // the largest the buffer takes
  ShowWindow(6, AsImage(tall.data()));
  EXPECT_EQ(WindowError, 0);
  ExpectWindowAt(PlainImage(1, 1, 80, 50, WindowCell));
  BootEngine();
  // The bytes are the ones accepted a moment ago; with the default screen booted, row 50 lies
  // below the last row, so the limit follows the current screen and is not a fixed number.
  ShowWindow(0, AsImage(tall.data()));
  EXPECT_EQ(WindowError, kErrBadImage);
}

TEST_F(ShowWindowTest, PlainImageOfExpandsPackedIntoTheSharedBuffer) {
  Bytes plain = PlainImage(3, 4, 12, 8, WindowCell);
  Bytes packed = PackedImage(3, 4, 12, 8, WindowCell);
  // A plain image comes back as the same pointer, with no copy made, so a caller may be holding
  // the original.
  EXPECT_EQ(PlainImageOf(AsImage(plain.data())), AsImage(plain.data()));
  const WindowImage* p = PlainImageOf(AsImage(packed.data()));
  ASSERT_EQ(p, ExpandBuffer);
  EXPECT_EQ(KindLetter(p), 'S');
  EXPECT_TRUE(std::equal(plain.begin() + 14, plain.end(), ImageData(p)));
  // Without memory for the buffer: 92 and no image.
  BootEngine(WithHeap(4096));
  void* hog = nullptr;
  QxGetMem(hog, static_cast<std::uint16_t>(machine().heap().MaxAvail()));
  // The packed image lives in the test's own vector, so it outlasts the reboot, and the missing
  // buffer is the sole obstacle.
  EXPECT_EQ(PlainImageOf(AsImage(packed.data())), nullptr);
  EXPECT_EQ(WindowError, kErrNoMemory);
  ShowWindow(0, AsImage(packed.data()));
  EXPECT_EQ(WindowError, kErrNoMemory);
}

TEST_F(ShowWindowTest, ExpandCompressAndCopyKeepTheHeader) {
  Bytes src = PlainImage(3, 4, 12, 8, WindowCell);
  SetCapLeft(AsImage(src.data()), 1);
  SetCapTop(AsImage(src.data()), 1);
  SetCapCols(AsImage(src.data()), 80);
  SetCapRows(AsImage(src.data()), 25);
  SetClassLetter(AsImage(src.data()), 'F');
  SetPackedLength(AsImage(src.data()), 777);  // stale: means nothing in a plain image

  // The rectangle is 10 columns by 5 rows, 50 cells; the four extra bytes are slack beyond the
  // bound.
  Bytes packed(14 + PackedBound(50) + 4, 0xEE);
  CompressImage(AsImage(src.data()), AsImage(packed.data()));
  EXPECT_EQ(WindowError, 0);
  ImageHeader h = ReadImageHeader(AsImage(packed.data()));
  EXPECT_EQ(h.kind_letter, 'C');
  EXPECT_EQ(h.class_letter, 'F');
  EXPECT_EQ(h.cap_cols, 80);
  EXPECT_EQ(h.cell_bytes, 100);
  EXPECT_EQ(h.x2, 12);

  Bytes back(14 + 100, 0);
  // A marker in the destination's PackedLength, to show that ExpandImage does not write that
  // field.
  StoreWord(&back[4], 4242);
  ExpandImage(AsImage(packed.data()), AsImage(back.data()));
  EXPECT_EQ(WindowError, 0);
  ImageHeader b = ReadImageHeader(AsImage(back.data()));
  EXPECT_EQ(b.kind_letter, 'S');
  EXPECT_EQ(b.packed_length, 4242);  // left as it was
  // Once the marker has been checked, the field is set to the source's value so that one
  // comparison covers all the other header fields.
  b.packed_length = 777;
  EXPECT_EQ(b, ReadImageHeader(AsImage(src.data())));
  EXPECT_TRUE(std::equal(src.begin() + 14, src.end(), back.begin() + 14));

  // CopyImage copies exactly header and data, of either kind.
  for (const Bytes* image : {&src, &packed}) {
    const std::size_t size = ImageSize(AsImage(image->data()));
    // Eight guard bytes follow the image; the first of them must keep its EEh, or the copy ran
    // past ImageSize.
    Bytes copy(size + 8, 0xEE);
    CopyImage(AsImage(image->data()), AsImage(copy.data()));
    EXPECT_TRUE(std::equal(image->begin(), image->begin() + size, copy.begin()));
    EXPECT_EQ(copy[size], 0xEE);
  }

  // A packed image whose data cannot give its cells: 94, the destination's header untouched.
  StoreWord(&packed[4], 3);
  Bytes dst(14 + 100, 0x11);
  ExpandImage(AsImage(packed.data()), AsImage(dst.data()));
  EXPECT_EQ(WindowError, kErrBadImage);
  EXPECT_EQ(dst[9], 0x11);
}

// Cells that never repeat, each a lone blank, NUL or line character, pack into four bytes a cell
// and two more: CompressImage fills a destination of exactly that size and refuses a smaller one
// without writing past it or touching its header.
TEST_F(ShowWindowTest, CompressImageKeepsToTheRoomItIsGiven) {
  auto worst = [](int col, int row) -> std::pair<std::uint8_t, std::uint8_t> {
    static constexpr std::uint8_t kLone[] = {0x20, 0xC4, 0x00, 0xCD};
    // Numbers the cells as on an 80-column screen. 80 divides by 4, so every row starts again with
    // the blank; column 20 ends on CDh, so no character repeats across a row end either. The
    // attribute also changes from cell to cell, for example from 19 at the end of row 1 to 80 at
    // the start of row 2.
    const int i = (row - 1) * 80 + col - 1;
    return {kLone[i % 4], static_cast<std::uint8_t>(i % 251)};
  };
  const Bytes plain = PlainImage(1, 1, 20, 5, worst);
  const WindowImage* src = AsImage(plain.data());
  // For 100 cells this is the 14-byte header, the two bytes of AttrOffset, and per cell two bytes
  // of character data and two of attributes: 416 in all.
  const std::size_t bound = PackedImageBound(CellBytes(src));
  ASSERT_EQ(bound, 14u + 4 * 100 + 2);
  const Bytes packed = PackedImage(1, 1, 20, 5, worst);
  ASSERT_EQ(packed.size(), bound);  // the bound is reached

  struct Case {
    const char* what;
    const Bytes* source;
    std::size_t room;
    bool through_pointer;
    std::uint16_t error;
  };
  // The pointer form carries no size, so its caller must provide the full bound; the span form is
  // told the room and has to refuse when that is too little.
  const Case cases[] = {
      {"exactly the bound", &plain, bound, false, kErrNone},
      {"one byte short", &plain, bound - 1, false, kErrBadImage},
      {"a header only", &plain, 14, false, kErrBadImage},
      {"less than a header", &plain, 13, false, kErrBadImage},
      {"a packed source into its own size", &packed, packed.size(), false, kErrNone},
      {"a packed source one byte short", &packed, packed.size() - 1, false, kErrBadImage},
      {"the pointer form with room for the bound", &plain, bound, true, kErrNone},
  };
  constexpr std::size_t kGuard = 16;
  for (const Case& c : cases) {
    // The guard lies behind the room and outside the span, so a write past the end changes an EEh
    // byte instead of foreign memory.
    Bytes out(c.room + kGuard, 0xEE);
    if (c.through_pointer) {
      CompressImage(AsImage(c.source->data()), AsImage(out.data()));
    } else {
      CompressImage(AsImage(c.source->data()), std::span(out.data(), c.room));
    }
    EXPECT_EQ(WindowError, c.error) << c.what;
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(c.room), out.end(), [](std::uint8_t b) {
      return b == 0xEE;
    })) << c.what;
    if (c.error != kErrNone) {
      // With a room of 13 there are just 13 header bytes to look at. Beyond the header nothing is
      // checked after a refusal, so the data area may hold partial output.
      const std::size_t header = std::min<std::size_t>(c.room, 14);
      EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<long>(header),
                              [](std::uint8_t b) { return b == 0xEE; }))
          << c.what;
      continue;
    }
    EXPECT_EQ(KindLetter(AsImage(out.data())), 'C') << c.what;
    // CompressImage is judged by what expands from its output: 200 bytes of cells behind a 14-byte
    // header.
    Bytes back(14 + CellBytes(src));
    ExpandImage(AsImage(out.data()), AsImage(back.data()));
    EXPECT_TRUE(std::equal(back.begin() + 14, back.end(), plain.begin() + 14)) << c.what;
  }
}

// Every window of the demo's library passes the engine's checks, draws, and its cells pack and
// expand back to the same cells (the stored data may carry surplus, so not the same bytes).
TEST_F(ShowWindowTest, EveryStoredWindowShowsAndRoundTrips) {
  int windows = 0;
  for (int n = 1; n <= 130; ++n) {
    WindowImage* w = GetDemoWindow(n);
    // Window numbers have gaps, so a missing one is skipped and not counted as a failure.
    if (w == nullptr) continue;
    ++windows;
    ShowWindow(0, w);
    ASSERT_EQ(WindowError, 0) << "window " << n;
    const WindowImage* plain = PlainImageOf(w);
    ASSERT_NE(plain, nullptr);
    // Copied out because PlainImageOf may return the shared buffer instead of memory of the
    // window's own.
    const Bytes cells(ImageData(plain), ImageData(plain) + CellBytes(w));
    // PackedBound takes a number of cells, hence the division by two. The vector starts at the
    // worst size and is then cut to the length PackCells reports; value() throws if there is none.
    Bytes packed(PackedBound(cells.size() / 2));
    packed.resize(PackCells(cells, packed).value());
    Bytes again(cells.size());
    ASSERT_TRUE(ExpandCells(packed, again));
    EXPECT_EQ(again, cells) << "window " << n;
  }
  // Keeps the test from passing on an empty library, where the loop would skip every number and
  // check nothing.
  EXPECT_GT(windows, 90);
}

}  // namespace
}  // namespace qx::test

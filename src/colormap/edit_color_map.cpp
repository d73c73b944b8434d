// EditColorMap: start-up, the key loop with its four modes, and the ending.
//
// The working copy always holds the window through the map (the colour view); the monochrome
// preview is applied as the visible part is drawn. So the chosen cell's colour, which the colour
// cursor starts on, is its colour in the map also while the preview is on, and choosing a cell
// then does not write the preview's colours into the map.
#include <quorvantix/colormap/edit_color_map.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <quorvantix/colormap/colour_changes.h>
#include <quorvantix/colormap/editor_windows.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/marker_cells.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_check.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {

namespace {

// The editor's own codes for Shift with an arrow, above every scan code the keyboard gives.
constexpr std::uint8_t kScanShiftUp = 172;
constexpr std::uint8_t kScanShiftDown = 180;
constexpr std::uint8_t kScanShiftLeft = 175;
constexpr std::uint8_t kScanShiftRight = 177;

// The screen layout: the window area is columns 2-50 and rows 2 to ScreenRows - 1, inside a
// frame from column 1 to 51; the menu area's frame runs from column 51 to the right edge.
constexpr int kAreaLeft = 2;
constexpr int kAreaRight = 50;
constexpr int kAreaTop = 2;
constexpr int kDivider = 51;
constexpr int kMenuX = 52;
constexpr int kMenuY = 2;
constexpr int kPromptX = 55;
constexpr int kPromptY = 20;
constexpr int kNoticeX = 54;
constexpr int kNoticeY = 3;
constexpr std::uint8_t kFrameType = 2;
constexpr unsigned kRefusedPauseMs = 125;
// What the boxes pushed in one pass need from the heap, with room to spare.
constexpr std::uint32_t kMinFreeAfterStart = 300;

constexpr std::string_view kPromptChoose = "Select Color To Change";
constexpr std::string_view kPromptChange = "Change Selected Color ";
constexpr std::string_view kPromptRefused = "Error..Special Color! ";
constexpr std::string_view kNotice = "High/Blinking Colors Mode";
constexpr std::string_view kNoticeBlank = "                         ";

constexpr int kModeChooseCell = 0;
constexpr int kModeWholeColour = 1;
constexpr int kModeForeground = 2;
constexpr int kModeBackground = 3;

int AreaBottom() {
  return ScreenRows - 1;
}

// The state of one call.
struct Editor {
  WindowImage* w = nullptr;
  WindowImage* copy = nullptr;
  ColorMapTable* map = nullptr;
  int mode = kModeChooseCell;
  int sel_x = 1, sel_y = 1;  // top-left corner of the selection box; the chosen cell is +1, +1
  int col_row = 0, col_col = 0;
  bool high = false;
  bool mono = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the working copy on the screen
  int vl = 0, vt = 0, vr = 0, vb = 0;  // its visible part
  int row_bytes = 0, visible_row_bytes = 0;
  std::size_t latched = 0;  // offset of the latched cell in the working copy
  int orig_fg = 0, orig_bg = 0;
};

WindowImage* Builtin(EditorWindow which) {
  return EditorWindowImage(which);
}

void PlaceAt(WindowImage* w, int x, int y) {
  SetRect(w, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
          static_cast<std::uint8_t>(x + X2(w) - X1(w)),
          static_cast<std::uint8_t>(y + Y2(w) - Y1(w)));
}

std::uint8_t* ScreenCell(int col, int row) {
  return Mem().Host(VideoBase) + CellOffset(col, row);
}

void WriteAt(int x, int y, std::string_view text) {
  MoveCursorF(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  FastString(text, kCursorStays);
}

void ShowNotice(bool high) {
  WriteAt(kNoticeX, kNoticeY, high ? kNotice : kNoticeBlank);
}

// Both frames; the active area's in white on black, the other in black on black. The inactive
// one is drawn first, so the column the two share belongs to the active one.
void DrawFrames(bool window_area_active) {
  const auto bottom = ScreenRows;
  auto window_frame = [&] { DrawFrame(kFrameType, 1, 1, kDivider, bottom); };
  auto menu_frame = [&] { DrawFrame(kFrameType, kDivider, 1, ScreenCols, bottom); };
  SetColorsN(0, 0);
  if (window_area_active) {
    menu_frame();
  } else {
    window_frame();
  }
  SetColorsN(15, 0);
  if (window_area_active) {
    window_frame();
  } else {
    menu_frame();
  }
}

void ComputeVisible(Editor& e) {
  e.vl = std::max(e.x1, kAreaLeft);
  e.vt = std::max(e.y1, kAreaTop);
  e.vr = std::min(e.x2, kAreaRight);
  e.vb = std::min(e.y2, AreaBottom());
  e.row_bytes = (e.x2 - e.x1 + 1) * 2;
  e.visible_row_bytes = (e.vr - e.vl + 1) * 2;
}

std::size_t ChosenOffset(const Editor& e) {
  return static_cast<std::size_t>(e.sel_y + 1 - e.y1) * e.row_bytes +
         static_cast<std::size_t>(e.sel_x + 1 - e.x1) * 2;
}

const std::uint8_t* ChosenCell(const Editor& e) {
  return ImageData(e.copy) + ChosenOffset(e);
}

void DrawVisible(const Editor& e) {
  std::array<std::uint8_t, kScreenRowBytes> row{};
  for (int r = e.vt; r <= e.vb; ++r) {
    const std::uint8_t* source = ImageData(e.copy) +
                                 static_cast<std::size_t>(r - e.y1) * e.row_bytes +
                                 static_cast<std::size_t>(e.vl - e.x1) * 2;
    if (e.mono) {
      std::copy_n(source, e.visible_row_bytes, row.begin());
      for (int i = 1; i < e.visible_row_bytes; i += 2) row[i] = MonoMapTable[row[i]];
      source = row.data();
    }
    FMoveScreen(source, ScreenCell(e.vl, r), static_cast<std::uint16_t>(e.visible_row_bytes));
  }
}

// The working copy := W through the map.
void Recolour(Editor& e) {
  ExpandImage(e.w, e.copy);
  ColorMap(e.copy, *e.map);
}

void Identity(ColorMapTable& map) {
  for (int a = 0; a < 256; ++a) map[a] = static_cast<std::uint8_t>(a);
}

// Pushes W placed at (x, y) with no effect; true when a node went onto the stack.
bool PushBox(EditorWindow which, int x, int y) {
  WindowImage* box = Builtin(which);
  PlaceAt(box, x, y);
  const WindowStackNode* before = WindowStackTop;
  PushShowWindow(0, box);
  return WindowStackTop != before;
}

// Paints `count` cells from (col, row) black on black.
void Blacken(int col, int row, int count) {
  MoveCursorF(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
  FastAtt(static_cast<std::uint16_t>(count), 0, 0);
}

void MoveCopyUp(Editor& e) {
  if (e.y2 <= kAreaTop) return;
  if (e.vb == e.y2) Blacken(e.vl, e.vb, e.visible_row_bytes / 2);
  --e.y1;
  --e.y2;
}

void MoveCopyDown(Editor& e) {
  if (e.y1 >= AreaBottom()) return;
  if (e.vt == e.y1) Blacken(e.vl, e.vt, e.visible_row_bytes / 2);
  ++e.y1;
  ++e.y2;
}

void MoveCopyLeft(Editor& e) {
  if (e.x2 <= kAreaLeft) return;
  if (e.vr == e.x2) {
    for (int r = e.vt; r <= e.vb; ++r) Blacken(e.vr, r, 1);
  }
  --e.x1;
  --e.x2;
}

void MoveCopyRight(Editor& e) {
  if (e.x1 >= kAreaRight) return;
  if (e.vl == e.x1) {
    for (int r = e.vt; r <= e.vb; ++r) Blacken(e.vl, r, 1);
  }
  ++e.x1;
  ++e.x2;
}

// A transparent cell, or a shadow cell, cannot be given a colour.
bool SpecialCell(const Editor& e) {
  const std::uint8_t* cell = ChosenCell(e);
  if (IsTransparentCell(cell[0], cell[1])) return true;
  return cell[0] == kShadowChar && MakeAttr(static_cast<std::int16_t>(e.col_row),
                                            static_cast<std::int16_t>(e.col_col)) == kMarkerAttr;
}

// Enter, F5 or F6 in mode 0: go to `mode` unless the chosen cell is special.
void TryChange(Editor& e, int mode) {
  if (SpecialCell(e)) {
    WriteAt(kPromptX, kPromptY, kPromptRefused);
    Phaser();
    Delay(kRefusedPauseMs);
    return;
  }
  e.mode = mode;
  DrawFrames(false);
}

void BackToCells(Editor& e) {
  e.mode = kModeChooseCell;
  DrawFrames(true);
}

void ShowHelp(Editor& e) {
  WindowImage* help = ColorMapHelpWindow;
  if (help == nullptr) {
    help = Builtin(EditorWindow::kMapHelp2);
    PlaceAt(help, kMenuX, kMenuY);
  }
  ShowWindow(0, help);
  PauseKb();
  ClearScn();
  ShowWindow(0, Builtin(EditorWindow::kMapColor));
  DrawFrames(e.mode == kModeChooseCell);
  ShowNotice(e.high);
}

void ActOnKey(Editor& e, std::uint8_t scan) {
  const bool choosing = e.mode == kModeChooseCell;
  switch (scan) {
    case kScanUp:
      if (choosing) {
        if (e.sel_y >= e.vt) --e.sel_y;
      } else if (e.mode != kModeBackground) {
        e.col_row = std::max(e.col_row - 1, 0);
      }
      break;
    case kScanDown:
      if (choosing) {
        if (e.sel_y + 1 < e.vb) ++e.sel_y;
      } else if (e.mode != kModeBackground) {
        e.col_row = std::min(e.col_row + 1, 15);
      }
      break;
    case kScanLeft:
      if (choosing) {
        if (e.sel_x >= e.vl) --e.sel_x;
      } else if (e.mode != kModeForeground) {
        e.col_col = std::max(e.col_col - 1, 0);
      }
      break;
    case kScanRight:
      if (choosing) {
        if (e.sel_x + 1 < e.vr) ++e.sel_x;
      } else if (e.mode != kModeForeground) {
        e.col_col = std::min(e.col_col + 1, 7);
      }
      break;
    case kScanShiftUp:
      MoveCopyUp(e);
      ComputeVisible(e);
      if (e.sel_y > std::max(e.vt - 1, 1)) --e.sel_y;
      break;
    case kScanShiftDown:
      MoveCopyDown(e);
      ComputeVisible(e);
      if (e.sel_y < std::min(e.vb - 1, ScreenRows - 2)) ++e.sel_y;
      break;
    case kScanShiftLeft:
      MoveCopyLeft(e);
      ComputeVisible(e);
      if (e.sel_x > std::max(e.vl - 1, 1)) --e.sel_x;
      break;
    case kScanShiftRight:
      MoveCopyRight(e);
      ComputeVisible(e);
      if (e.sel_x < std::min(e.vr - 1, kAreaRight)) ++e.sel_x;
      break;
    case kScanEnter:
      if (choosing) {
        TryChange(e, kModeWholeColour);
      } else {
        BackToCells(e);
      }
      break;
    case kScanF5:
      if (choosing) {
        TryChange(e, kModeForeground);
      } else {
        BackToCells(e);
      }
      break;
    case kScanF6:
      if (choosing) {
        TryChange(e, kModeBackground);
      } else {
        BackToCells(e);
      }
      break;
    case kScanF4:
      if (!choosing) {
        e.high = !e.high;
        ShowNotice(e.high);
      }
      break;
    case kScanF3:
      e.mono = !e.mono;
      Recolour(e);
      break;
    case kScanF2:
      e.mono = false;
      Identity(*e.map);
      Recolour(e);
      break;
    case kScanF1:
      ShowHelp(e);
      break;
    default:
      break;
  }
}

// The map change of the present mode, after the key; the working copy shows the result.
void ApplyChanges(Editor& e, std::uint8_t scan) {
  if (e.mode == kModeChooseCell) return;
  ExpandImage(e.w, e.copy);
  if (scan == kScanEnter || scan == kScanF5 || scan == kScanF6) e.latched = ChosenOffset(e);
  const std::uint8_t attr = ImageData(e.copy)[e.latched + 1];
  if (scan == kScanF5 || scan == kScanF6) {
    std::int16_t fg = 0, bg = 0;
    SplitAttr(fg, bg, attr);
    e.orig_fg = fg;
    e.orig_bg = bg;
  }
  ColorMapTable& map = *e.map;
  switch (e.mode) {
    case kModeWholeColour:
      ChangeWholeColour(map, attr, e.col_row, e.col_col, e.high);
      break;
    case kModeForeground:
      ChangeForegrounds(map, e.orig_fg, e.col_row);
      break;
    case kModeBackground:
      ChangeBackgrounds(map, e.orig_bg, e.col_col, e.high);
      break;
    default:
      break;
  }
  map[kMarkerAttr] = kMarkerAttr;  // transparent and shadow cells keep their meaning
  ColorMap(e.copy, map);
}

// What EditColorMap refuses before it touches anything.
std::uint16_t CheckEditable(const WindowImage* w) {
  if (w == nullptr) return kErrNil;
  const char kind = KindLetter(w);
  if (kind != kKindPacked && kind != kKindPlain && kind != kKindPlainN) return kErrBadKind;
  if (!CellBytesMatchRect(w) || CellBytes(w) > 0xFFFF - kImageHeaderSize) return kErrBadImage;
  if (ScreenCols < 80) return kErrBadImage;
  for (int n = 1; n <= 6; ++n) {
    if (Builtin(static_cast<EditorWindow>(n)) == nullptr) return kErrNil;
  }
  return kErrNone;
}

}  // namespace

void EditColorMap(WindowImage* w, ColorMapTable& map, bool& submitted) {
  submitted = false;
  WindowError = CheckEditable(w);
  if (WindowError != kErrNone) return;

  // Memory first: failing here leaves the screen as it is.
  const auto copy_bytes = static_cast<std::uint16_t>(kImageHeaderSize + CellBytes(w));
  WindowImage* copy = nullptr;
  QxGetMem(copy, copy_bytes);
  if (copy == nullptr) return;
  if (!EnsureExpandBuffer() || HeapMaxAvail() < kMinFreeAfterStart) {
    QxFreeMem(copy, copy_bytes);
    WindowError = kErrNoMemory;
    return;
  }

  std::int16_t cursor_x = 0, cursor_y = 0, shape_start = 0, shape_end = 0;
  FindCursorF(cursor_x, cursor_y);
  const std::uint16_t wind_min = WindMin, wind_max = WindMax;
  GetCursor(shape_start, shape_end);
  const std::int16_t saved_fg = TextFg, saved_bg = TextBg;
  Window(1, 1, ScreenCols, ScreenRows);
  CursorOff();
  SetColorsN(15, 0);
  ClearScn();

  Editor e;
  e.w = w;
  e.copy = copy;
  e.map = &map;
  ExpandImage(w, copy);
  std::uint16_t error = WindowError;
  if (error == kErrNone) {
    e.x1 = kAreaLeft;
    e.y1 = kAreaTop;
    e.x2 = kAreaLeft + X2(w) - X1(w);
    e.y2 = kAreaTop + Y2(w) - Y1(w);
    PlaceAt(Builtin(EditorWindow::kSelBox2), 1, 1);
    PlaceAt(Builtin(EditorWindow::kMapColor), kMenuX, kMenuY);
    ShowWindow(0, Builtin(EditorWindow::kMapColor));
    error = WindowError;
  }

  if (error == kErrNone) {
    Identity(map);
    ComputeVisible(e);
    DrawFrames(true);

    std::uint8_t scan = 0, ch = 0;
    do {
      WriteAt(kPromptX, kPromptY, e.mode == kModeChooseCell ? kPromptChoose : kPromptChange);
      DrawVisible(e);
      int pushed = 0;
      if (e.mode == kModeChooseCell) {
        pushed += PushBox(EditorWindow::kSelBox2, e.sel_x, e.sel_y);
        std::int16_t fg = 0, bg = 0;
        SplitAttr(fg, bg, ChosenCell(e)[1]);
        e.high = bg >= 8;
        if (e.high) bg = static_cast<std::int16_t>(bg - 8);
        ShowNotice(e.high);
        e.col_row = fg;
        e.col_col = bg;
      }
      if (e.mode == kModeForeground) {
        pushed += PushBox(EditorWindow::kFgBox, 53, 3 + e.col_row);
      } else if (e.mode == kModeBackground) {
        pushed += PushBox(EditorWindow::kBgBox, 53 + 3 * e.col_col, 3);
      } else {
        pushed += PushBox(EditorWindow::kSelBox, 53 + 3 * e.col_col, 3 + e.col_row);
      }

      ReadKb(scan, ch);
      if ((BiosByte(bda::kKbdFlags) & (bda::kLeftShift | bda::kRightShift)) != 0) {
        switch (scan) {
          case kScanUp:
            scan = kScanShiftUp;
            break;
          case kScanDown:
            scan = kScanShiftDown;
            break;
          case kScanLeft:
            scan = kScanShiftLeft;
            break;
          case kScanRight:
            scan = kScanShiftRight;
            break;
          default:
            break;
        }
      }
      for (; pushed > 0; --pushed) PopWindow(0);

      ActOnKey(e, scan);
      ApplyChanges(e, scan);
    } while (scan != kScanEsc && scan != kScanF10);

    ClearScn();
    submitted = scan == kScanF10;
  }

  QxFreeMem(copy, copy_bytes);
  WindowError = error;
  SetColorsN(saved_fg, saved_bg);
  SetCursor(shape_start, shape_end);
  Window((wind_min & 0xFF) + 1, (wind_min >> 8) + 1, (wind_max & 0xFF) + 1, (wind_max >> 8) + 1);
  MoveCursorF(cursor_x, cursor_y);
}

}  // namespace qx

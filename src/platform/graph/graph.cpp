// The graphics library's state and its calls.
#include <quorvantix/platform/graph/graph.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/graph/bgi_drivers.h>
#include <quorvantix/platform/graph/stroked_font.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/pc_fonts.h>
#include <quorvantix/platform/run_state.h>

namespace qx {

namespace {

// Pixels per font unit at text size 1: size 7 writes a name of a dozen letters across two
// thirds of a 640-pixel screen, size 4 the same name across a 320-pixel one.
constexpr double kStrokeScalePerSize = 0.28;

struct RegisteredFont {
  int number;
  StrokedFont font;
};

struct GraphState {
  std::vector<const std::uint8_t*> drivers;
  std::vector<RegisteredFont> fonts;
  int result = bgi::grOk;
  bool active = false;
  std::uint8_t saved_mode = 3;
  std::uint16_t saved_font = 0;  // character height of the text mode's font; 0 without EGA/VGA
  int max_x = 0, max_y = 0, max_color = 0;
  int color = 0;
  int x = 0, y = 0;
  int font = bgi::kDefaultFont, direction = bgi::kHorizDir, size = 1;
};

GraphState state;

Picture& ThePicture() {
  return Machine::Current().video().picture();
}

void Bios(std::uint16_t ax, std::uint16_t bx = 0) {
  Registers r{};
  r.ax = ax;
  r.bx = bx;
  Intr(0x10, r);
}

// The driver and mode the adapter suits best.
std::optional<std::pair<int, int>> Detect() {
  const AdapterTraits& t = Machine::Current().adapter();
  if (t.mono) return std::nullopt;
  if (t.vga) return std::pair{bgi::kVga, bgi::kVgaHi};
  if (FindGraphicsMode(t, 0x10)) return std::pair{bgi::kEga, bgi::kEgaHi};
  return std::pair{bgi::kCga, bgi::kCgaC0};
}

const StrokedFont* FontOf(int number) {
  for (const RegisteredFont& f : state.fonts) {
    if (f.number == number) return &f.font;
  }
  return nullptr;
}

int FontNumberOf(std::string_view name) {
  constexpr std::array<std::string_view, 5> kNames{"", "TRIP", "LITT", "SANS", "GOTH"};
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int>(i);
  }
  return bgi::grInvalidFontNum;
}

// The INT 10h call that loads the ROM font of `height` into a text mode.
std::optional<std::uint16_t> RomFontCall(unsigned height) {
  switch (height) {
    case 8:
      return 0x1112;
    case 14:
      return 0x1111;
    case 16:
      return 0x1114;
    default:
      return std::nullopt;
  }
}

bool Active() {
  if (!state.active) state.result = bgi::grNoInitGraph;
  return state.active;
}

// The pixel (x, y) of text drawn from (ox, oy), turned a quarter left for vertical text.
void PlotText(int ox, int oy, int x, int y) {
  if (state.direction == bgi::kVertDir) {
    ThePicture().Set(ox + (y - oy), oy - (x - ox), static_cast<unsigned>(state.color));
  } else {
    ThePicture().Set(x, y, static_cast<unsigned>(state.color));
  }
}

// The default font: 8 x 8 bitmaps, each pixel a size x size block; characters 128-255 from
// the table vector 1Fh points at, as the BIOS draws them.
int DrawBitmapText(std::string_view text, int ox, int oy) {
  const Memory& mem = Mem();
  const FarPtr table{mem.Read16(0x1F * 4 + 2), mem.Read16(0x1F * 4)};
  const int s = state.size;
  int x = ox;
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits =
          ch < 128        ? RomFont8x8[ch * 8u + static_cast<unsigned>(row)]
          : table.IsNil() ? std::uint8_t{0}
                          : mem.Read8(table.Plus(static_cast<std::uint16_t>((ch - 128) * 8 + row)));
      for (int col = 0; col < 8; ++col) {
        if ((bits & (0x80 >> col)) == 0) continue;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) PlotText(ox, oy, x + col * s + dx, oy + row * s + dy);
      }
    }
    x += 8 * s;
  }
  return x - ox;
}

}  // namespace

void ResetGraphState() {
  state = GraphState{};
}

int RegisterBGIdriver(const void* driver) {
  const auto* data = static_cast<const std::uint8_t*>(driver);
  const int number = FirstDriver(data);
  if (number < 0) {
    state.result = bgi::grInvalidDriver;
    return number;
  }
  if (std::find(state.drivers.begin(), state.drivers.end(), data) == state.drivers.end()) {
    state.drivers.push_back(data);
  }
  return number;
}

int RegisterBGIfont(const void* font) {
  const std::optional<StrokedFont> f = ReadStrokedFont(static_cast<const std::uint8_t*>(font));
  if (!f) {
    state.result = bgi::grInvalidFont;
    return bgi::grInvalidFont;
  }
  const int number = FontNumberOf(f->name);
  if (number < 0) {
    state.result = number;
    return number;
  }
  std::erase_if(state.fonts, [number](const RegisteredFont& r) { return r.number == number; });
  state.fonts.push_back({number, *f});
  return number;
}

void InitGraph(int& driver, int& mode, std::string_view) {
  const auto fail = [&driver](int code) {
    driver = code;
    state.result = code;
  };
  if (driver == bgi::kDetect) {
    const auto best = Detect();
    if (!best) return fail(bgi::grNotDetected);
    driver = best->first;
    mode = best->second;
  }
  const auto file = std::find_if(state.drivers.begin(), state.drivers.end(),
                                 [&](const std::uint8_t* d) { return ServesDriver(d, driver); });
  // Without a registered driver the library would read one from the driver path; this
  // program reads no files.
  if (file == state.drivers.end()) return fail(bgi::grFileNotFound);
  const std::optional<DriverMode> entry = FindDriverMode(*file, driver, mode);
  if (!entry) return fail(bgi::grInvalidMode);
  if (FindGraphicsMode(Machine::Current().adapter(), entry->bios_mode) == nullptr) {
    return fail(bgi::grNotDetected);
  }
  if (!state.active) {
    state.saved_mode = BiosByte(bda::kVideoMode);
    state.saved_font = BiosWord(bda::kCharHeight);
  }
  Bios(entry->bios_mode);
  if (entry->colors == 4) {
    Bios(0x0B00, entry->color_select & 0x1F);                 // background and intensity
    Bios(0x0B00, 0x0100 | ((entry->color_select >> 5) & 1));  // the palette
  }
  state.active = true;
  state.max_x = entry->width - 1;
  state.max_y = entry->height - 1;
  state.max_color = entry->colors - 1;
  state.color = state.max_color;
  state.x = state.y = 0;
  state.font = bgi::kDefaultFont;
  state.direction = bgi::kHorizDir;
  state.size = 1;
  state.result = bgi::grOk;
}

int GraphResult() {
  const int r = state.result;
  state.result = bgi::grOk;
  return r;
}

void CloseGraph() {
  if (!Active()) return;
  Bios(state.saved_mode);
  // The mode comes back with the font its scan lines take. A program that had loaded another
  // (the 8 x 8 font of 43 or 50 rows) and detected its rows once gets that font back, and with
  // it its rows.
  if (state.saved_font != BiosWord(bda::kCharHeight)) {
    if (const std::optional<std::uint16_t> load = RomFontCall(state.saved_font)) Bios(*load);
  }
  state.active = false;
}

int GetMaxX() {
  return Active() ? state.max_x : 0;
}
int GetMaxY() {
  return Active() ? state.max_y : 0;
}
int GetMaxColor() {
  return Active() ? state.max_color : 0;
}
int GetX() {
  return state.x;
}
int GetY() {
  return state.y;
}

void SetColor(int color) {
  if (!Active()) return;
  state.color = color & state.max_color;
}

void SetBkColor(int color) {
  if (!Active()) return;
  if (state.max_color == 15) {
    Bios(0x1000, static_cast<std::uint16_t>(EgaValueOf(static_cast<unsigned>(color)) << 8));
  } else if (state.max_color == 3) {
    const std::uint8_t select = Machine::Current().video().ColorSelect();
    Bios(0x0B00, static_cast<std::uint16_t>((color & 15) | (select & 0x10)));
  }
}

void SetTextStyle(int font, int direction, int size) {
  if (font != bgi::kDefaultFont && FontOf(font) == nullptr) {
    state.result = bgi::grFontNotFound;
    return;
  }
  state.font = font;
  state.direction = direction == bgi::kVertDir ? bgi::kVertDir : bgi::kHorizDir;
  state.size = size <= 0 ? 4 : std::min(size, 10);
}

void ClearDevice() {
  if (!Active()) return;
  ThePicture().Fill(0);
  state.x = state.y = 0;
}

void MoveTo(int x, int y) {
  state.x = x;
  state.y = y;
}

void OutText(std::string_view text) {
  if (!Active()) return;
  const int ox = state.x, oy = state.y;
  int width = 0;
  if (const StrokedFont* f = FontOf(state.font); f != nullptr && state.font != 0) {
    width = DrawStrokedText(*f, text, ox, oy, state.size * kStrokeScalePerSize,
                            [ox, oy](int x, int y) { PlotText(ox, oy, x, y); });
  } else {
    width = DrawBitmapText(text, ox, oy);
  }
  if (state.direction == bgi::kHorizDir) state.x += width;
}

void PutPixel(int x, int y, int color) {
  if (!Active()) return;
  ThePicture().Set(x, y, static_cast<unsigned>(color));
}

}  // namespace qx

/*
 * Turns glyphs into the bytes the terminal is sent, either as UTF-8 or as one byte each. In the
 * narrow case Append asks NarrowOf for the byte and the set it belongs to, by way of the tables
 * below, and writes a switch sequence only where the set changes. on_ and known_ carry that set
 * from one glyph to the next, so Append and End have to work on the same output, in order.
 * LocaleIsUtf8 stands apart: it reads the environment and touches no TextCharset.
 */
#include <quorvantix/frontends/terminal/text_charset.h>

#include <algorithm>
#include <array>
#include <cctype>

#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

// The arms of a box-drawing character (double lines counted as single).
enum Arm : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

struct Box {
  char32_t glyph;
  unsigned arms;
};
constexpr unsigned kAll = kUp | kDown | kLeft | kRight;
// Each arms value here needs an entry in kLines: a combination missing there would fall through
// NarrowOf and show as '?'. Mixed single and double forms fold together, so U+2552, U+2553 and
// U+2554 all become down and right, then 'l' or '+'.
constexpr std::array<Box, 40> kBoxes{{
    {U'\u2500', kLeft | kRight},
    {U'\u2502', kUp | kDown},
    {U'\u250C', kDown | kRight},
    {U'\u2510', kDown | kLeft},
    {U'\u2514', kUp | kRight},
    {U'\u2518', kUp | kLeft},
    {U'\u251C', kUp | kDown | kRight},
    {U'\u2524', kUp | kDown | kLeft},
    {U'\u252C', kDown | kLeft | kRight},
    {U'\u2534', kUp | kLeft | kRight},
    {U'\u253C', kAll},
    {U'\u2550', kLeft | kRight},
    {U'\u2551', kUp | kDown},
    {U'\u2552', kDown | kRight},
    {U'\u2553', kDown | kRight},
    {U'\u2554', kDown | kRight},
    {U'\u2555', kDown | kLeft},
    {U'\u2556', kDown | kLeft},
    {U'\u2557', kDown | kLeft},
    {U'\u2558', kUp | kRight},
    {U'\u2559', kUp | kRight},
    {U'\u255A', kUp | kRight},
    {U'\u255B', kUp | kLeft},
    {U'\u255C', kUp | kLeft},
    {U'\u255D', kUp | kLeft},
    {U'\u255E', kUp | kDown | kRight},
    {U'\u255F', kUp | kDown | kRight},
    {U'\u2560', kUp | kDown | kRight},
    {U'\u2561', kUp | kDown | kLeft},
    {U'\u2562', kUp | kDown | kLeft},
    {U'\u2563', kUp | kDown | kLeft},
    {U'\u2564', kDown | kLeft | kRight},
    {U'\u2565', kDown | kLeft | kRight},
    {U'\u2566', kDown | kLeft | kRight},
    {U'\u2567', kUp | kLeft | kRight},
    {U'\u2568', kUp | kLeft | kRight},
    {U'\u2569', kUp | kLeft | kRight},
    {U'\u256A', kAll},
    {U'\u256B', kAll},
    {U'\u256C', kAll},
}};

// The VT100 line-drawing character with those arms, and the ASCII stand-in.
struct Line {
  unsigned arms;
  char vt100, ascii;
};
constexpr std::array<Line, 11> kLines{{{kLeft | kRight, 'q', '-'},
                                       {kUp | kDown, 'x', '|'},
                                       {kDown | kRight, 'l', '+'},
                                       {kDown | kLeft, 'k', '+'},
                                       {kUp | kRight, 'm', '+'},
                                       {kUp | kLeft, 'j', '+'},
                                       {kUp | kDown | kRight, 't', '+'},
                                       {kUp | kDown | kLeft, 'u', '+'},
                                       {kDown | kLeft | kRight, 'w', '+'},
                                       {kUp | kLeft | kRight, 'v', '+'},
                                       {kAll, 'n', '+'}}};

// Other characters of the PC's set with a line-drawing or ASCII form.
struct Other {
  char32_t glyph;
  char vt100;  // 0: none
  char ascii;
};
constexpr std::array<Other, 22> kOthers{{
    {U'\u2588', '0', '#'}, {U'\u2580', '0', '#'}, {U'\u2584', '0', '#'}, {U'\u258C', '0', '#'},
    {U'\u2590', '0', '#'}, {U'\u2591', 'a', '#'}, {U'\u2592', 'a', '#'}, {U'\u2593', 'a', '#'},
    {U'\u25A0', '0', '#'}, {U'\u00B0', 'f', 'o'}, {U'\u00B1', 'g', '+'}, {U'\u2264', 'y', '<'},
    {U'\u2265', 'z', '>'}, {U'\u03C0', '{', '*'}, {U'\u00A3', '}', 'L'}, {U'\u00B7', '~', '.'},
    {U'\u2219', '~', '.'}, {U'\u2022', '~', 'o'}, {U'\u25C6', '`', '*'}, {U'\u2666', '`', '*'},
    {U'\u00A0', 0, ' '},   {U'\u2302', 0, '^'},
}};

struct Narrow {
  char ch;
  bool line_drawing;
};

// `vt100` in the terminal's line-drawing set, when its entry maps it.
std::optional<char> InSet(const LineDrawing& set, char vt100) {
  // The first match wins; a last character without a partner is ignored, and an empty string gives
  // nullopt.
  for (std::size_t i = 0; i + 1 < set.pairs.size(); i += 2)
    if (set.pairs[i] == vt100) return set.pairs[i + 1];
  return std::nullopt;
}

Narrow NarrowOf(const LineDrawing& set, char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return {static_cast<char>(glyph), false};
  // Both switches are needed: without a way back, the text after a frame would be drawn in the
  // line-drawing set too.
  const bool have_set = !set.enter.empty() && !set.leave.empty();
  auto pick = [&](char vt100, char ascii) -> Narrow {
    if (have_set && vt100 != 0)
      if (const auto c = InSet(set, vt100)) return {*c, true};
    return {ascii, false};
  };
  // U+2550 has left and right arms, 4 | 8 = 12, so kLines gives 'q' and '-': the terminal's
  // partner of 'q' is sent if its pairs have one, else '-'.
  for (const Box& b : kBoxes) {
    if (b.glyph != glyph) continue;
    for (const Line& l : kLines)
      if (l.arms == b.arms) return pick(l.vt100, l.ascii);
  }
  for (const Other& o : kOthers)
    if (o.glyph == glyph) return pick(o.vt100, o.ascii);
  return {'?', false};
}

// A locale name's character set: what follows the '.', up to any '@'.
bool NamesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string set;
  // Case, '-' and '_' are ignored, so de_DE.UTF-8@euro and de_DE.utf8 both reduce to utf8.
  for (char c : locale.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-' && c != '_') set += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return set == "utf8";
}

}  // namespace

void TextCharset::Append(char32_t glyph, std::string& out) {
  if (utf8_) {
    AppendUtf8(out, glyph);
    return;
  }
  const Narrow n = NarrowOf(set_, glyph);
  // While the set is unknown the switch is written whatever on_ says. From a known text state,
  // 'A', two U+2500 and 'B' give A, enter, two line bytes, leave, B.
  if (!known_ || n.line_drawing != on_) {
    out += n.line_drawing ? set_.enter : set_.leave;
    on_ = n.line_drawing;
    known_ = true;
  }
  out += n.ch;
}

void TextCharset::End(std::string& out) {
  // An unknown set is left as well, since the terminal may still be in line drawing.
  if (utf8_ || (known_ && !on_)) return;
  out += set_.leave;
  on_ = false;
  known_ = true;
}

std::size_t TextCharset::Length(char32_t glyph) const {
  if (!utf8_) return 1;
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

bool LocaleIsUtf8(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = getenv(name);
    // The first variable that is set and not empty decides alone: LC_ALL=C gives false even with
    // LANG=en_US.UTF-8.
    if (v && *v) return NamesUtf8(v);
  }
  return true;
}

}  // namespace qx

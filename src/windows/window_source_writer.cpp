// Writing window sources: the text form of a window, in the layout the library's sources use,
// so that a source read and written unchanged comes back the same.
#include <array>
#include <cstdio>
#include <string_view>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/window_source.h>

namespace qx {

namespace {

// Turns a window into source text from scratch, without looking at any text it was read from. Each
// cell is first given a legend entry, reusing the source's letters where their attributes still
// fit and adding entries where none does. The text then follows in a fixed order: comments, header
// lines, the character layer, the colour layer and the legend. The letters must be settled before
// the colour layer is written, and the legend comes last with just the entries that cells use.
constexpr std::uint8_t kSpecialAttr = 0x65;  // of transparent and shadow cells
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};
// Tried from left to right for a new legend entry. The tilde is absent because it is tried first
// for the special attribute, and the bar is absent because it fences the rows.
constexpr std::string_view kLetters =
    ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*+-=/<>?!@$%&";

// The note given to a new legend entry. The low four bits pick the foreground, bits 4 to 6 the
// background and bit 7 blinking: 0x1E gives "yellow on blue", 0x9E "blinking yellow on blue".
std::string DescribeAttribute(std::uint8_t attr) {
  if (attr == kSpecialAttr) return "with ░ a transparent cell, with █ a shadow cell";
  std::string s = (attr & 0x80) != 0 ? "blinking " : "";
  s += kColourNames[attr & 0x0F];
  s += " on ";
  s += kColourNames[(attr >> 4) & 0x07];
  return s;
}

void Line(std::string& out, std::string_view keyword, const std::string& value) {
  out += keyword;
  // Pads to 11 characters so that the value starts in column 12: "rect" gets 7 spaces,
  // "collection" one. A keyword of 11 or more still gets one space.
  out.append(keyword.size() < 11 ? 11 - keyword.size() : 1, ' ');
  out += value;
  out += '\n';
}

}  // namespace

std::string WriteWindowSource(const WindowSource& source) {
  const std::size_t cells = source.cells.size() / 2;
  // Each cell's legend entry: its own letter while it still has the cell's attribute, else the
  // first that does, else a new one.
  std::vector<LegendLetter> legend = source.legend;
  std::vector<std::size_t> letter_of(cells);
  // Looks at the growing legend by reference, so letters added for earlier cells count as taken.
  auto taken = [&legend](std::string_view l) {
    for (const LegendLetter& e : legend) {
      if (e.letter == l) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < cells; ++i) {
    const std::uint8_t attr = source.cells[i * 2 + 1];
    // The tests run in this order because each guards the next: `letters` may be shorter than the
    // cells, and an index may lie past the legend. Only then is the attribute read.
    if (i < source.letters.size() && source.letters[i] < legend.size() &&
        legend[source.letters[i]].attribute == attr) {
      letter_of[i] = source.letters[i];
      continue;
    }
    // legend.size() stands for "not found". It is also the index the pushed entry gets, so `found`
    // needs no update after the push.
    std::size_t found = legend.size();
    for (std::size_t e = 0; e < legend.size() && found == legend.size(); ++e) {
      if (legend[e].attribute == attr) found = e;
    }
    if (found == legend.size()) {
      std::string letter = attr == kSpecialAttr && !taken("~") ? "~" : "";
      for (std::size_t k = 0; letter.empty() && k < kLetters.size(); ++k) {
        if (!taken(kLetters.substr(k, 1))) letter = std::string(kLetters.substr(k, 1));
      }
      // Past the plain letters, accented ones from code page 437's upper half.
      for (std::uint8_t code = 0x80; letter.empty() && code < 0xB0; ++code) {
        std::string l;
        AppendUtf8(l, Cp437ToUnicode(code));
        if (!taken(l)) letter = l;
      }
      legend.push_back({letter, attr, DescribeAttribute(attr)});
    }
    letter_of[i] = found;
  }
  // Entries no cell refers to stay in `legend`, so that the indexes hold, and are skipped when the
  // legend is written.
  std::vector<bool> used(legend.size());
  for (const std::size_t e : letter_of) used[e] = true;

  std::string out;
  for (const std::string& c : source.comments) out += c + '\n';
  if (!source.comments.empty()) out += '\n';
  Line(out, "collection", source.collection == WindowCollection::kDemo ? "demo" : "colormap");
  Line(out, "number", std::to_string(source.number));
  // The entry name may be padded with blanks at the end; they are not part of the written name.
  std::string name = source.entry_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  Line(out, "name", name);
  Line(out, "class", std::string(1, source.class_letter));
  Line(out, "rect",
       std::to_string(source.x1) + " " + std::to_string(source.y1) + " " +
           std::to_string(source.x2) + " " + std::to_string(source.y2));
  if (source.surplus.Any()) {
    std::string words;
    auto word = [&words](bool on, std::string_view w) {
      if (!on) return;
      if (!words.empty()) words += ' ';
      words += w;
    };
    word(source.surplus.char_run, "char-run");
    word(source.surplus.char_token, "char-token");
    word(source.surplus.attr_run, "attr-run");
    word(source.surplus.attr_token, "attr-token");
    Line(out, "surplus", words);
  }
  const int width = source.Width(), height = source.Height();
  // Writes a blank line, the keyword and the rows between bars, so that blanks at a row's right
  // edge keep their place. `glyph` appends one cell, given its index from the top left.
  auto layer = [&](std::string_view keyword, auto glyph) {
    out += '\n';
    out += keyword;
    out += '\n';
    for (int r = 0; r < height; ++r) {
      out += '|';
      for (int c = 0; c < width; ++c)
        glyph(static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(c));
      out += "|\n";
    }
  };
  layer("chars", [&](std::size_t i) {
    // A rectangle larger than the stored cells is filled out with code 0. That code is written as
    // the visible symbol U+2400, since a zero byte would not show in the text.
    const std::uint8_t code = i < cells ? source.cells[i * 2] : 0;
    AppendUtf8(out, code == 0 ? U'\u2400' : Cp437ToUnicode(code));
  });
  layer("colours", [&](std::size_t i) { out += i < cells ? legend[letter_of[i]].letter : "."; });
  out += "\nlegend\n";
  for (std::size_t e = 0; e < legend.size(); ++e) {
    if (!used[e]) continue;
    // Room for two hex digits and the terminating zero.
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", legend[e].attribute);
    out += legend[e].letter + " " + hex;
    if (!legend[e].note.empty()) out += "  " + legend[e].note;
    out += '\n';
  }
  return out;
}

}  // namespace qx

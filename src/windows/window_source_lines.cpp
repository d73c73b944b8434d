/*
 * Turns a window's fields and cells back into lines of source text in the form the parser reads.
 * AssignLetters has to run before ColourRow, because it settles which legend letter stands for
 * each cell and may add letters to its own copy of the legend. Its three results share one index:
 * of_cell holds positions in legend, and used runs parallel to legend. The other functions each
 * build one line or value, without a line ending.
 */
#include <quorvantix/windows/window_source_lines.h>

#include <cstdio>

#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

constexpr std::uint8_t kSpecialAttr = 0x65;  // of transparent and shadow cells
constexpr char32_t kNulGlyph = U'\u2400';
constexpr std::array<std::string_view, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};
// Leaves out '#', which begins a comment line, and '|', the fence, since the parser would not read
// either as a legend letter.
constexpr std::string_view kLetters =
    ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*+-=/<>?!@$%&";

// The low four bits pick the foreground, the next three the background, and the top bit blinking:
// 9Eh gives "blinking yellow on blue".
std::string DescribeAttribute(std::uint8_t attr) {
  if (attr == kSpecialAttr) return "with ░ a transparent cell, with █ a shadow cell";
  std::string s = (attr & 0x80) != 0 ? "blinking " : "";
  s += kColourNames[attr & 0x0F];
  s += " on ";
  s += kColourNames[(attr >> 4) & 0x07];
  return s;
}

// A letter no entry of `legend` has: '~' for the special cells by habit, else the first free
// plain letter, else an accented one from code page 437's upper half.
std::string FreeLetter(const std::vector<LegendLetter>& legend, std::uint8_t attr) {
  auto taken = [&legend](std::string_view l) {
    for (const LegendLetter& e : legend) {
      if (e.letter == l) return true;
    }
    return false;
  };
  if (attr == kSpecialAttr && !taken("~")) return "~";
  for (std::size_t k = 0; k < kLetters.size(); ++k) {
    if (!taken(kLetters.substr(k, 1))) return std::string(kLetters.substr(k, 1));
  }
  for (std::uint8_t code = 0x80; code < 0xB0; ++code) {
    std::string l;
    AppendUtf8(l, Cp437ToUnicode(code));
    if (!taken(l)) return l;
  }
  return "";
}

}  // namespace

// Each cell keeps its recorded letter while that letter still has the cell's attribute; otherwise
// it takes the first entry that does, or a new one. Entries are appended and not removed, so
// indices already handed out stay valid.
SourceLetters AssignLetters(const WindowSource& source) {
  const std::size_t cells = source.cells.size() / 2;
  SourceLetters out{source.legend, std::vector<std::size_t>(cells), {}};
  std::vector<LegendLetter>& legend = out.legend;
  for (std::size_t i = 0; i < cells; ++i) {
    const std::uint8_t attr = source.cells[i * 2 + 1];
    if (i < source.letters.size() && source.letters[i] < legend.size() &&
        legend[source.letters[i]].attribute == attr) {
      out.of_cell[i] = source.letters[i];
      continue;
    }
    std::size_t found = legend.size();
    for (std::size_t e = 0; e < legend.size() && found == legend.size(); ++e) {
      if (legend[e].attribute == attr) found = e;
    }
    // `found` still equals the old size here, which is the index the pushed entry gets. Later
    // cells with the same attribute then find that entry.
    if (found == legend.size()) {
      legend.push_back({FreeLetter(legend, attr), attr, DescribeAttribute(attr)});
    }
    out.of_cell[i] = found;
  }
  // Sized after the loop, when the legend has stopped growing.
  out.used.assign(legend.size(), false);
  for (const std::size_t e : out.of_cell) out.used[e] = true;
  return out;
}

std::string HeaderValue(const WindowSource& source, std::string_view keyword) {
  if (keyword == "collection") {
    return source.collection == WindowCollection::kDemo ? "demo" : "colormap";
  }
  if (keyword == "number") return std::to_string(source.number);
  if (keyword == "name") {
    std::string name = source.entry_name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
  }
  if (keyword == "class") return std::string(1, source.class_letter);
  if (keyword == "rect") {
    return std::to_string(source.x1) + " " + std::to_string(source.y1) + " " +
           std::to_string(source.x2) + " " + std::to_string(source.y2);
  }
  // Any other keyword gets the surplus words, which are empty when no flag is set.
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
  return words;
}

// Values line up in column 12: "rect" is followed by seven blanks, "collection" by one.
std::string KeywordLine(std::string_view keyword, const std::string& value) {
  std::string out(keyword);
  out.append(keyword.size() < 11 ? 11 - keyword.size() : 1, ' ');
  return out + value;
}

// `row` counts from 0. Cells past the end of the data are written as NUL, so the row keeps its
// full width.
std::string CharRow(const WindowSource& source, int row) {
  const std::size_t cells = source.cells.size() / 2;
  const auto width = static_cast<std::size_t>(source.Width());
  std::string out = "|";
  for (std::size_t i = static_cast<std::size_t>(row) * width, c = 0; c < width; ++i, ++c) {
    const std::uint8_t code = i < cells ? source.cells[i * 2] : 0;
    AppendUtf8(out, code == 0 ? kNulGlyph : Cp437ToUnicode(code));
  }
  return out + "|";
}

std::string ColourRow(const WindowSource& source, const SourceLetters& letters, int row) {
  const auto width = static_cast<std::size_t>(source.Width());
  std::string out = "|";
  for (std::size_t i = static_cast<std::size_t>(row) * width, c = 0; c < width; ++i, ++c) {
    out += i < letters.of_cell.size() ? letters.legend[letters.of_cell[i]].letter : ".";
  }
  return out + "|";
}

std::string LegendLine(const LegendLetter& letter) {
  char hex[4];
  // Two digits even for small values, as in "07", because the parser refuses a single one.
  std::snprintf(hex, sizeof hex, "%02X", letter.attribute);
  std::string out = letter.letter + " " + hex;
  if (!letter.note.empty()) out += "  " + letter.note;
  return out;
}

}  // namespace qx

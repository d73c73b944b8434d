// Parsing window sources: the header lines, the two fenced layers and the colour legend, with
// every error placed at the line and column where it is seen.
#include <quorvantix/windows/window_source.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/codec.h>

namespace qx {

namespace {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr char kFence = '|';
// A NUL cell has no glyph of its own on the PC (it shows as a blank), so sources write it as
// the Unicode symbol for null.
constexpr char32_t kNulGlyph = U'\u2400';

struct Glyph {
  char32_t code;
  int column;
};

// One fenced row of a layer: its glyphs (the fences excluded) and where it stands.
struct LayerRow {
  int line;
  int end_column;  // the column just after the last glyph (where the closing fence stands)
  std::vector<Glyph> glyphs;
  bool broken = false;  // not read as cells (bad UTF-8, no closing fence); already reported
};

struct Layer {
  int line = 0;  // of the keyword; 0 when the layer was not given
  std::vector<LayerRow> rows;
};

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  // Every fault goes to the list; the source comes back only when there was none.
  WindowSourceResult Run();

 private:
  void Report(int line, int column, std::string message) {
    errors_.push_back({file_, line, column, std::move(message)});
  }

  bool NextLine();
  void HeaderLine(std::string_view keyword, std::string_view rest, int rest_column);
  void LegendLine(std::string_view line);
  void SurplusLine(std::string_view rest, int column);
  void ReadLayer(Layer& layer);
  std::optional<std::vector<Glyph>> Decode(std::string_view line);
  std::optional<int> ParseNumber(std::string_view& rest, int& column, std::string_view what);
  bool CheckLayerShape(const Layer& layer, std::string_view what, int width, int height);
  void BuildCells();

  std::string_view text_;
  const std::string& file_;
  std::size_t pos_ = 0;
  int line_no_ = 0;
  std::string_view line_;
  bool pushed_back_ = false;

  enum class Section { kHeader, kLegend };
  Section section_ = Section::kHeader;

  std::map<std::string, int, std::less<>> seen_;  // header keyword -> its line
  WindowSource out_;
  bool rect_ok_ = false;  // a rectangle was given and lies on the screen
  Layer chars_, colours_;
  struct LegendEntry {
    std::uint8_t attr;
    int line;
    std::uint16_t index = 0;  // in out_.legend
  };
  std::map<char32_t, LegendEntry> legend_;
  int char_run_line_ = 0, char_run_column_ = 0;  // where 'char-run' was asked for
  std::vector<WindowSourceError> errors_;
};

bool Parser::NextLine() {
  if (pushed_back_) {
    pushed_back_ = false;
    return true;
  }
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  line_ = text_.substr(pos_, end - pos_);
  if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
  pos_ = end + 1;
  ++line_no_;
  return true;
}

std::optional<std::vector<Glyph>> Parser::Decode(std::string_view line) {
  std::vector<Glyph> glyphs;
  const std::string s(line);
  std::size_t pos = 0;
  int column = 1;
  while (pos < s.size()) {
    const auto g = NextUtf8(s, pos);
    if (!g) {
      Report(line_no_, column, "malformed UTF-8");
      return std::nullopt;
    }
    glyphs.push_back({*g, column++});
  }
  return glyphs;
}

std::optional<int> Parser::ParseNumber(std::string_view& rest, int& column, std::string_view what) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
    rest.remove_prefix(1);
    ++column;
  }
  std::size_t n = 0;
  while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
  int value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + n, value);
  if (n == 0 || ec != std::errc{} || end != rest.data() + n) {
    Report(line_no_, column, "expected " + std::string(what) + " as a decimal number");
    return std::nullopt;
  }
  rest.remove_prefix(n);
  column += static_cast<int>(n);
  return value;
}

void Parser::HeaderLine(std::string_view keyword, std::string_view rest, int rest_column) {
  const int line = line_no_;
  const int column = rest_column;
  auto trimmed = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  auto leading = [](std::string_view s) {
    int n = 0;
    while (n < static_cast<int>(s.size()) && (s[n] == ' ' || s[n] == '\t')) ++n;
    return n;
  };
  const std::string_view value = trimmed(rest);
  const int value_column = column + leading(rest);
  // True when nothing but blanks follows the value.
  auto end_of_value = [&](std::string_view r, int c) {
    if (trimmed(r).empty()) return true;
    Report(line, c + leading(r), "unexpected text after the value");
    return false;
  };

  if (keyword == "collection") {
    if (value == "demo") {
      out_.collection = WindowCollection::kDemo;
    } else if (value == "colormap") {
      out_.collection = WindowCollection::kColorMap;
    } else {
      Report(line, value_column, "collection must be 'demo' or 'colormap'");
    }
  } else if (keyword == "number") {
    std::string_view r = rest;
    int c = column;
    const std::optional<int> number = ParseNumber(r, c, "the window number");
    if (!number) return;
    if (*number < 1 || *number > 32767) {
      Report(line, value_column, "window numbers run from 1 to 32767");
      return;
    }
    if (!end_of_value(r, c)) return;
    out_.number = *number;
    out_.number_line = line;
  } else if (keyword == "name") {
    if (value.empty()) return Report(line, value_column, "expected the entry name");
    if (value.size() > 12) {
      return Report(line, value_column + 12, "entry names have at most 12 characters");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto ch = static_cast<unsigned char>(value[i]);
      if (ch < 0x21 || ch > 0x7E) {
        return Report(line, value_column + static_cast<int>(i),
                      "entry names are printable ASCII without blanks");
      }
    }
    out_.entry_name = std::string(value);
    out_.entry_name.resize(12, ' ');
    out_.name_line = line;
  } else if (keyword == "class") {
    if (value != "W" && value != "F") {
      return Report(line, value_column, "class must be W (window) or F (full-screen page)");
    }
    out_.class_letter = value.front();
  } else if (keyword == "rect") {
    std::string_view r = rest;
    int c = column;
    std::array<int, 4> v{};
    constexpr std::array<std::string_view, 4> kWhat{"X1", "Y1", "X2", "Y2"};
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::optional<int> n = ParseNumber(r, c, kWhat[i]);
      if (!n) return;
      v[i] = *n;
    }
    if (!end_of_value(r, c)) return;
    const auto [x1, y1, x2, y2] = v;
    if (x1 < 1 || y1 < 1 || x2 < x1 || y2 < y1 || x2 > kScreenCols || y2 > kScreenRows) {
      return Report(
          line, value_column,
          "the rectangle X1 Y1 X2 Y2 must lie on the 80 x 25 screen, X1 <= X2 and Y1 <= Y2");
    }
    out_.x1 = x1, out_.y1 = y1, out_.x2 = x2, out_.y2 = y2;
    rect_ok_ = true;
  } else if (keyword == "surplus") {
    SurplusLine(rest, column);
  } else {
    Report(line, 1, "unknown line '" + std::string(keyword) + "'");
  }
}

void Parser::SurplusLine(std::string_view rest, int column) {
  struct Kind {
    std::string_view word;
    bool PackedSurplus::*flag;
  };
  static constexpr Kind kKinds[] = {
      {"char-run", &PackedSurplus::char_run},
      {"char-token", &PackedSurplus::char_token},
      {"attr-run", &PackedSurplus::attr_run},
      {"attr-token", &PackedSurplus::attr_token},
  };
  bool any = false;
  std::size_t i = 0;
  while (true) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    if (i == rest.size()) break;
    std::size_t end = i;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view word = rest.substr(i, end - i);
    // Columns count characters: every byte but a UTF-8 continuation byte begins one.
    int word_column = column;
    for (std::size_t k = 0; k < i; ++k) word_column += (rest[k] & 0xC0) != 0x80;
    any = true;
    i = end;
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
      if (k.word == word) kind = &k;
    }
    if (!kind) {
      Report(line_no_, word_column,
             "surplus is one or more of char-run, char-token, attr-run and attr-token");
      continue;
    }
    if (out_.surplus.*(kind->flag)) {
      Report(line_no_, word_column, "'" + std::string(word) + "' is given twice");
      continue;
    }
    out_.surplus.*(kind->flag) = true;
    if (kind->flag == &PackedSurplus::char_run) {
      char_run_line_ = line_no_;
      char_run_column_ = word_column;
    }
  }
  if (!any) Report(line_no_, column, "expected the kinds of surplus");
}

void Parser::LegendLine(std::string_view line) {
  // "<letter> <two hex digits> [what it is]"; the letter is any one character but a blank and
  // '|' ('#' begins a comment line).
  const std::string text(line);
  std::size_t i = 0;
  const auto letter = NextUtf8(text, i);
  if (!letter) return Report(line_no_, 1, "malformed UTF-8");
  if (*letter == kFence || *letter < 0x21 || *letter == 0x7F) {
    return Report(line_no_, 1, "a legend letter is one character other than a blank or '|'");
  }
  const std::size_t after_letter = i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const int column = 2 + static_cast<int>(i - after_letter);  // in characters
  std::uint8_t attr = 0;
  const char* first = line.data() + i;
  const char* last = line.data() + std::min(line.size(), i + 2);
  const auto [end, ec] = std::from_chars(first, last, attr, 16);
  const bool two_digits = last - first == 2 && end == last && ec == std::errc{};
  if (!two_digits || (i + 2 < line.size() && line[i + 2] != ' ' && line[i + 2] != '\t')) {
    Report(line_no_, column, "expected the attribute as two hex digits");
    // The letter is known all the same, so its cells are not reported too.
    legend_.try_emplace(*letter, LegendEntry{0, line_no_});
    return;
  }
  if (const auto it = legend_.find(*letter); it != legend_.end()) {
    std::string shown;
    AppendUtf8(shown, *letter);
    return Report(line_no_, 1,
                  "legend letter '" + shown + "' was already given on line " +
                      std::to_string(it->second.line));
  }
  std::size_t note = i + 2;
  while (note < line.size() && (line[note] == ' ' || line[note] == '\t')) ++note;
  std::string shown;
  AppendUtf8(shown, *letter);
  legend_.emplace(*letter,
                  LegendEntry{attr, line_no_, static_cast<std::uint16_t>(out_.legend.size())});
  out_.legend.push_back({shown, attr, std::string(line.substr(std::min(note, line.size())))});
}

void Parser::ReadLayer(Layer& layer) {
  layer.line = line_no_;
  while (NextLine()) {
    if (line_.empty() || line_.front() != kFence) {
      pushed_back_ = true;
      return;
    }
    LayerRow row{line_no_, 0, {}, false};
    std::optional<std::vector<Glyph>> glyphs = Decode(line_);
    if (!glyphs) {
      row.broken = true;
    } else if (glyphs->size() < 2 || glyphs->back().code != kFence) {
      Report(line_no_, glyphs->back().column + 1, "a layer row ends with '|'");
      row.broken = true;
    } else {
      row.end_column = glyphs->back().column;
      row.glyphs.assign(glyphs->begin() + 1, glyphs->end() - 1);
    }
    layer.rows.push_back(std::move(row));
  }
}

bool Parser::CheckLayerShape(const Layer& layer, std::string_view what, int width, int height) {
  bool ok = true;
  for (const LayerRow& row : layer.rows) {
    if (row.broken) {
      ok = false;
      continue;
    }
    const int n = static_cast<int>(row.glyphs.size());
    if (n != width) {
      Report(row.line, n < width ? row.end_column : row.glyphs[width].column,
             "row has " + std::to_string(n) + " cells, the rectangle is " + std::to_string(width) +
                 " wide");
      ok = false;
    }
  }
  const int rows = static_cast<int>(layer.rows.size());
  if (rows != height) {
    const int line = rows > height ? layer.rows[height].line
                                   : (rows == 0 ? layer.line : layer.rows.back().line + 1);
    Report(line, 1,
           "the " + std::string(what) + " layer has " + std::to_string(rows) +
               " rows, the rectangle " + std::to_string(height));
    ok = false;
  }
  return ok;
}

// Turns the two layers into cells. A glyph without a code page 437 character, or a colour
// letter not in the legend, is reported where it first stands, with how often it recurs.
void Parser::BuildCells() {
  const int width = out_.Width(), height = out_.Height();
  struct Fault {
    int line, column, more;
  };
  std::map<char32_t, Fault> bad_glyphs, bad_letters;
  auto note = [](std::map<char32_t, Fault>& faults, char32_t code, int line, int column) {
    const auto [it, fresh] = faults.try_emplace(code, Fault{line, column, 0});
    if (!fresh) ++it->second.more;
  };
  out_.cells.reserve(static_cast<std::size_t>(width) * height * 2);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const Glyph& g = chars_.rows[r].glyphs[c];
      const auto code =
          g.code == kNulGlyph ? std::optional<std::uint8_t>{0x00} : UnicodeToCp437(g.code);
      if (!code) note(bad_glyphs, g.code, chars_.rows[r].line, g.column);
      const Glyph& l = colours_.rows[r].glyphs[c];
      const auto entry = legend_.find(l.code);
      if (entry == legend_.end()) note(bad_letters, l.code, colours_.rows[r].line, l.column);
      out_.cells.push_back(code.value_or(0));
      out_.cells.push_back(entry == legend_.end() ? 0 : entry->second.attr);
      out_.letters.push_back(entry == legend_.end() ? 0 : entry->second.index);
    }
  }
  auto more = [](int n) {
    return n == 0 ? std::string()
                  : " (and " + std::to_string(n) + " more cell" + (n == 1 ? ")" : "s)");
  };
  for (const auto& [glyph, f] : bad_glyphs) {
    std::string shown;
    AppendUtf8(shown, glyph);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(glyph));
    Report(f.line, f.column,
           std::string(hex) + " '" + shown + "' has no code page 437 character" + more(f.more));
  }
  // Without a legend at all, its absence is the one fault.
  if (seen_.contains(std::string_view("legend"))) {
    for (const auto& [letter, f] : bad_letters) {
      std::string shown;
      AppendUtf8(shown, letter);
      Report(f.line, f.column, "colour letter '" + shown + "' is not in the legend" + more(f.more));
    }
  }
  // Only a NUL, blank or line character is stored with a count that can run past the end.
  if (out_.surplus.char_run && bad_glyphs.empty() &&
      !IsRunChar(out_.cells[out_.cells.size() - 2])) {
    Report(char_run_line_, char_run_column_,
           "char-run needs a last cell of NUL, blank, '─' or '═' (its token has no count)");
  }
}

WindowSourceResult Parser::Run() {
  out_.file = file_;
  while (NextLine()) {
    std::size_t i = 0;
    while (i < line_.size() && (line_[i] == ' ' || line_[i] == '\t')) ++i;
    if (i == line_.size() || line_[i] == '#') {
      // Comments before the first header line belong to the window and are kept.
      if (i == 0 && !line_.empty() && seen_.empty()) out_.comments.emplace_back(line_);
      continue;
    }
    if (line_[i] == kFence) {
      Report(line_no_, static_cast<int>(i) + 1,
             i == 0 ? "a layer row outside 'chars' or 'colours'" : "layer rows begin in column 1");
      continue;
    }
    if (i != 0) {
      Report(line_no_, static_cast<int>(i) + 1, "lines begin in column 1");
      continue;
    }
    std::size_t k = 0;
    while (k < line_.size() && line_[k] != ' ' && line_[k] != '\t') ++k;
    const std::string_view keyword = line_.substr(0, k);
    std::size_t first = 0;
    const std::string head(keyword);
    if (section_ == Section::kLegend && NextUtf8(head, first) && first == head.size()) {
      LegendLine(line_);
      continue;
    }
    const bool layer_or_legend = keyword == "chars" || keyword == "colours" || keyword == "legend";
    if (layer_or_legend && k != line_.size()) {
      Report(line_no_, static_cast<int>(k) + 1, "unexpected text");
    }
    if (const auto it = seen_.find(keyword); it != seen_.end()) {
      Report(
          line_no_, 1,
          "'" + std::string(keyword) + "' was already given on line " + std::to_string(it->second));
      // The rows of a second layer are passed over, not taken for strays.
      Layer ignored;
      if (keyword == "chars" || keyword == "colours") ReadLayer(ignored);
      continue;
    }
    if (layer_or_legend || keyword == "collection" || keyword == "number" || keyword == "name" ||
        keyword == "class" || keyword == "rect" || keyword == "surplus") {
      seen_.emplace(std::string(keyword), line_no_);
    }
    if (keyword == "chars") {
      section_ = Section::kHeader;
      ReadLayer(chars_);
    } else if (keyword == "colours") {
      section_ = Section::kHeader;
      ReadLayer(colours_);
    } else if (keyword == "legend") {
      section_ = Section::kLegend;
    } else {
      section_ = Section::kHeader;
      HeaderLine(keyword, line_.substr(k), static_cast<int>(k) + 1);
    }
  }

  const int end_line = line_no_ + 1;
  for (const char* key :
       {"collection", "number", "name", "class", "rect", "chars", "colours", "legend"}) {
    if (!seen_.contains(std::string_view(key))) {
      Report(end_line, 1, "the source has no '" + std::string(key) + "' line");
    }
  }

  // The layers are measured against a good rectangle only, and their cells read only when
  // both have its shape.
  if (rect_ok_) {
    const int width = out_.Width(), height = out_.Height();
    const bool chars_ok = seen_.contains(std::string_view("chars")) &&
                          CheckLayerShape(chars_, "character", width, height);
    const bool colours_ok = seen_.contains(std::string_view("colours")) &&
                            CheckLayerShape(colours_, "colour", width, height);
    if (chars_ok && colours_ok) BuildCells();
  }
  std::stable_sort(errors_.begin(), errors_.end(), [](const auto& a, const auto& b) {
    return std::pair{a.line, a.column} < std::pair{b.line, b.column};
  });
  if (!errors_.empty()) return {std::nullopt, std::move(errors_)};
  return {std::move(out_), {}};
}

}  // namespace

std::string WindowSourceError::Describe() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}

WindowSourceResult ParseWindowSource(std::string_view text, const std::string& file) {
  return Parser(text, file).Run();
}

std::vector<WindowSourceError> CheckWindowSet(const std::vector<WindowSource>& sources,
                                              WindowSet set) {
  std::vector<WindowSourceError> errors;
  const bool one_set = set == WindowSet::kProgram;
  // A program's windows are looked up by number or name alone: the collection does not part them.
  auto collection = [one_set](WindowCollection c) {
    if (one_set) return std::string();
    return std::string(c == WindowCollection::kDemo ? "demo " : "colormap ");
  };
  auto key = [one_set](WindowCollection c) { return one_set ? WindowCollection::kDemo : c; };
  std::map<std::pair<WindowCollection, int>, const WindowSource*> by_number;
  std::map<std::pair<WindowCollection, std::string>, const WindowSource*> by_name;
  for (const WindowSource& s : sources) {
    const auto [number, fresh_number] = by_number.try_emplace({key(s.collection), s.number}, &s);
    if (!fresh_number) {
      const WindowSource& a = *number->second;
      errors.push_back({s.file, s.number_line, 1,
                        collection(s.collection) + "window " + std::to_string(s.number) +
                            " is also defined in " + a.file + ":" + std::to_string(a.number_line)});
    }
    const auto [name, fresh_name] = by_name.try_emplace({key(s.collection), s.entry_name}, &s);
    if (!fresh_name) {
      const WindowSource& a = *name->second;
      std::string shown = s.entry_name;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      errors.push_back({s.file, s.name_line, 1,
                        collection(s.collection) + "window name " + shown + " is also given in " +
                            a.file + ":" + std::to_string(a.name_line)});
    }
  }
  return errors;
}

}  // namespace qx

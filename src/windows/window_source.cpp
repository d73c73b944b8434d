// Parsing window sources: the header lines, the two fenced layers and the colour legend, with
// every error placed at the line and column where it is seen.
#include "windows/window_source.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "platform/cp437.h"
#include "windows/codec.h"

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
};

struct Layer {
  int line = 0;  // of the keyword; 0 when the layer was not given
  std::vector<LayerRow> rows;
};

struct Failure {
  WindowSourceError error;
};

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  WindowSource Run();

 private:
  [[noreturn]] void Fail(int line, int column, std::string message) const {
    throw Failure{{file_, line, column, std::move(message)}};
  }

  bool NextLine();
  void HeaderLine(std::string_view keyword, std::string_view rest, int rest_column);
  void LegendLine(std::string_view line);
  void SurplusLine(std::string_view rest, int column);
  void ReadLayer(Layer& layer);
  std::vector<Glyph> Decode(std::string_view line) const;
  int ParseNumber(std::string_view& rest, int& column, std::string_view what) const;
  void CheckLayerShape(const Layer& layer, std::string_view what, int width, int height) const;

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
  Layer chars_, colours_;
  struct LegendEntry {
    std::uint8_t attr;
    int line;
  };
  std::map<char32_t, LegendEntry> legend_;
  int char_run_line_ = 0, char_run_column_ = 0;  // where 'char-run' was asked for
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

std::vector<Glyph> Parser::Decode(std::string_view line) const {
  std::vector<Glyph> glyphs;
  const std::string s(line);
  std::size_t pos = 0;
  int column = 1;
  while (pos < s.size()) {
    const auto g = NextUtf8(s, pos);
    if (!g) Fail(line_no_, column, "malformed UTF-8");
    glyphs.push_back({*g, column++});
  }
  return glyphs;
}

int Parser::ParseNumber(std::string_view& rest, int& column, std::string_view what) const {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
    rest.remove_prefix(1);
    ++column;
  }
  std::size_t n = 0;
  while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
  int value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + n, value);
  if (n == 0 || ec != std::errc{} || end != rest.data() + n) {
    Fail(line_no_, column, "expected " + std::string(what) + " as a decimal number");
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
  auto end_of_value = [&](std::string_view r, int c) {
    const std::string_view t = trimmed(r);
    if (!t.empty()) Fail(line, c + leading(r), "unexpected text after the value");
  };

  if (keyword == "collection") {
    if (value == "demo") {
      out_.collection = WindowCollection::kDemo;
    } else if (value == "colormap") {
      out_.collection = WindowCollection::kColorMap;
    } else {
      Fail(line, value_column, "collection must be 'demo' or 'colormap'");
    }
  } else if (keyword == "number") {
    std::string_view r = rest;
    int c = column;
    const int number = ParseNumber(r, c, "the window number");
    if (number < 1 || number > 32767)
      Fail(line, value_column, "window numbers run from 1 to 32767");
    end_of_value(r, c);
    out_.number = number;
    out_.number_line = line;
  } else if (keyword == "name") {
    if (value.empty()) Fail(line, value_column, "expected the entry name");
    if (value.size() > 12) {
      Fail(line, value_column + 12, "entry names have at most 12 characters");
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto ch = static_cast<unsigned char>(value[i]);
      if (ch < 0x21 || ch > 0x7E) {
        Fail(line, value_column + static_cast<int>(i),
             "entry names are printable ASCII without blanks");
      }
    }
    out_.entry_name = std::string(value);
    out_.entry_name.resize(12, ' ');
  } else if (keyword == "class") {
    if (value != "W" && value != "F") {
      Fail(line, value_column, "class must be W (window) or F (full-screen page)");
    }
    out_.class_letter = value.front();
  } else if (keyword == "rect") {
    std::string_view r = rest;
    int c = column;
    out_.x1 = ParseNumber(r, c, "X1");
    out_.y1 = ParseNumber(r, c, "Y1");
    out_.x2 = ParseNumber(r, c, "X2");
    out_.y2 = ParseNumber(r, c, "Y2");
    end_of_value(r, c);
    if (out_.x1 < 1 || out_.y1 < 1 || out_.x2 < out_.x1 || out_.y2 < out_.y1 ||
        out_.x2 > kScreenCols || out_.y2 > kScreenRows) {
      Fail(line, value_column,
           "the rectangle X1 Y1 X2 Y2 must lie on the 80 x 25 screen, X1 <= X2 and Y1 <= Y2");
    }
  } else if (keyword == "surplus") {
    SurplusLine(rest, column);
  } else {
    Fail(line, 1, "unknown line '" + std::string(keyword) + "'");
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
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
      if (k.word == word) kind = &k;
    }
    if (!kind) {
      Fail(line_no_, word_column,
           "surplus is one or more of char-run, char-token, attr-run and attr-token");
    }
    if (out_.surplus.*(kind->flag)) {
      Fail(line_no_, word_column, "'" + std::string(word) + "' is given twice");
    }
    out_.surplus.*(kind->flag) = true;
    if (kind->flag == &PackedSurplus::char_run) {
      char_run_line_ = line_no_;
      char_run_column_ = word_column;
    }
    any = true;
    i = end;
  }
  if (!any) Fail(line_no_, column, "expected the kinds of surplus");
}

void Parser::LegendLine(std::string_view line) {
  // "<letter> <two hex digits> [what it is]"; the letter is any one character but a blank and
  // '|' ('#' begins a comment line).
  const std::string text(line);
  std::size_t i = 0;
  const auto letter = NextUtf8(text, i);
  if (!letter) Fail(line_no_, 1, "malformed UTF-8");
  if (*letter == kFence || *letter < 0x21 || *letter == 0x7F) {
    Fail(line_no_, 1, "a legend letter is one character other than a blank or '|'");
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
    Fail(line_no_, column, "expected the attribute as two hex digits");
  }
  if (const auto it = legend_.find(*letter); it != legend_.end()) {
    std::string shown;
    AppendUtf8(shown, *letter);
    Fail(line_no_, 1,
         "legend letter '" + shown + "' was already given on line " +
             std::to_string(it->second.line));
  }
  legend_.emplace(*letter, LegendEntry{attr, line_no_});
}

void Parser::ReadLayer(Layer& layer) {
  layer.line = line_no_;
  while (NextLine()) {
    if (line_.empty() || line_.front() != kFence) {
      pushed_back_ = true;
      return;
    }
    std::vector<Glyph> glyphs = Decode(line_);
    if (glyphs.size() < 2 || glyphs.back().code != kFence) {
      Fail(line_no_, glyphs.back().column + 1, "a layer row ends with '|'");
    }
    LayerRow row{line_no_, glyphs.back().column, {}};
    row.glyphs.assign(glyphs.begin() + 1, glyphs.end() - 1);
    layer.rows.push_back(std::move(row));
  }
}

void Parser::CheckLayerShape(const Layer& layer, std::string_view what, int width,
                             int height) const {
  for (const LayerRow& row : layer.rows) {
    const int n = static_cast<int>(row.glyphs.size());
    if (n < width) {
      Fail(row.line, row.end_column,
           "row has " + std::to_string(n) + " cells, the rectangle is " + std::to_string(width) +
               " wide");
    }
    if (n > width) {
      Fail(row.line, row.glyphs[width].column,
           "row has " + std::to_string(n) + " cells, the rectangle is " + std::to_string(width) +
               " wide");
    }
  }
  const int rows = static_cast<int>(layer.rows.size());
  if (rows != height) {
    const int line = rows > height ? layer.rows[height].line
                                   : (rows == 0 ? layer.line : layer.rows.back().line + 1);
    Fail(line, 1,
         "the " + std::string(what) + " layer has " + std::to_string(rows) +
             " rows, the rectangle " + std::to_string(height));
  }
}

WindowSource Parser::Run() {
  while (NextLine()) {
    std::size_t i = 0;
    while (i < line_.size() && (line_[i] == ' ' || line_[i] == '\t')) ++i;
    if (i == line_.size() || line_[i] == '#') continue;
    if (line_[i] == kFence) {
      Fail(line_no_, static_cast<int>(i) + 1,
           i == 0 ? "a layer row outside 'chars' or 'colours'" : "layer rows begin in column 1");
    }
    if (i != 0) Fail(line_no_, static_cast<int>(i) + 1, "lines begin in column 1");
    std::size_t k = 0;
    while (k < line_.size() && line_[k] != ' ' && line_[k] != '\t') ++k;
    const std::string_view keyword = line_.substr(0, k);
    std::size_t first = 0;
    const std::string head(keyword);
    if (section_ == Section::kLegend && NextUtf8(head, first) && first == head.size()) {
      LegendLine(line_);
      continue;
    }
    if (keyword == "chars" || keyword == "colours" || keyword == "legend") {
      if (k != line_.size()) Fail(line_no_, static_cast<int>(k) + 1, "unexpected text");
    }
    if (seen_.contains(keyword)) {
      Fail(line_no_, 1,
           "'" + std::string(keyword) + "' was already given on line " +
               std::to_string(seen_.find(keyword)->second));
    }
    if (keyword == "chars" || keyword == "colours" || keyword == "legend" ||
        keyword == "collection" || keyword == "number" || keyword == "name" || keyword == "class" ||
        keyword == "rect" || keyword == "surplus") {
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
      Fail(end_line, 1, "the source has no '" + std::string(key) + "' line");
    }
  }

  const int width = out_.Width(), height = out_.Height();
  CheckLayerShape(chars_, "character", width, height);
  CheckLayerShape(colours_, "colour", width, height);

  out_.cells.reserve(static_cast<std::size_t>(width) * height * 2);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const Glyph& g = chars_.rows[r].glyphs[c];
      const auto code =
          g.code == kNulGlyph ? std::optional<std::uint8_t>{0x00} : UnicodeToCp437(g.code);
      if (!code) {
        std::string shown;
        AppendUtf8(shown, g.code);
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(g.code));
        Fail(chars_.rows[r].line, g.column,
             std::string(hex) + " '" + shown + "' has no code page 437 character");
      }
      const Glyph& l = colours_.rows[r].glyphs[c];
      const auto entry = legend_.find(l.code);
      if (entry == legend_.end()) {
        std::string shown;
        AppendUtf8(shown, l.code);
        Fail(colours_.rows[r].line, l.column, "colour letter '" + shown + "' is not in the legend");
      }
      out_.cells.push_back(*code);
      out_.cells.push_back(entry->second.attr);
    }
  }
  // Only a NUL, blank or line character is stored with a count that can run past the end.
  if (out_.surplus.char_run && !IsRunChar(out_.cells[out_.cells.size() - 2])) {
    Fail(char_run_line_, char_run_column_,
         "char-run needs a last cell of NUL, blank, '─' or '═' (its token has no count)");
  }
  return out_;
}

}  // namespace

std::string WindowSourceError::Describe() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}

WindowSourceResult ParseWindowSource(std::string_view text, const std::string& file) {
  try {
    Parser parser(text, file);
    return {parser.Run(), std::nullopt};
  } catch (const Failure& f) {
    return {std::nullopt, f.error};
  }
}

}  // namespace qx

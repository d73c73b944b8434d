// Parsing window sources: the header lines, the two fenced layers and the colour legend, with
// every error placed at the line and column where it is seen, and the text's pieces noted so
// that the source can be written back as it was.
#include <quorvantix/windows/window_source.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/platform/text_file.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/window_source_text.h>

namespace qx {

namespace {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr char kFence = '|';
// A NUL cell has no glyph of its own on the PC (it shows as a blank), so sources write it as
// the Unicode symbol for null.
constexpr char32_t kNulGlyph = U'\u2400';
// Rows and cells past the screen's are counted, not kept: the layer is wrong then anyway, and a
// file of one huge row or very many rows must not cost memory for them.
constexpr std::size_t kKeptRows = kScreenRows + 1;

// One fenced row of a layer: its cells (the fences excluded) and where it stands.
struct LayerRow {
  int line = 0;
  int cells = 0;                // between the fences
  std::vector<char32_t> codes;  // the cells, when there are no more than a screen row's
  bool broken = false;          // not read as cells (bad UTF-8, no closing fence); reported
  // The column of the closing fence, and so of the first cell too many: cells are counted in
  // characters from column 2.
  int EndColumn() const { return cells + 2; }
};

struct Layer {
  int line = 0;  // of the keyword; 0 when the layer was not given
  int row_count = 0;
  std::vector<LayerRow> rows;  // the first kKeptRows
  std::vector<SourceLine> spans;
};

std::string Shown(char32_t code) {
  std::string s;
  AppendUtf8(s, code);
  return Quoted(s);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  // Every fault goes to the list; the source comes back only when there was none.
  WindowSourceResult Run();

 private:
  void Report(int line, int column, std::string message);
  bool NextLine();
  void Line();
  void KeywordLine(std::size_t keyword_end);
  // The header lines' values: `rest` is what follows the keyword, from `column` on.
  void CollectionLine(std::string_view rest, int column);
  void NumberLine(std::string_view rest, int column);
  void NameLine(std::string_view rest, int column);
  void ClassLine(std::string_view rest, int column);
  void RectLine(std::string_view rest, int column);
  void SurplusLine(std::string_view rest, int column);
  bool EndOfValue(std::string_view rest, int column);
  void LayerLines(Layer& layer, SourcePiece::Kind kind);
  void LegendLine(std::string_view line);
  void ReadLayer(Layer& layer);
  LayerRow ReadRow();
  std::optional<int> ParseNumber(std::string_view& rest, int& column, std::string_view what);
  bool CheckLayerShape(const Layer& layer, std::string_view what, int width, int height);
  void BuildCells();
  void CheckComplete();
  SourcePiece* AddPiece(SourcePiece::Kind kind, std::string keyword = {});
  std::shared_ptr<const WindowSourceText> Text() const;

  // Every keyword line a source has, in the order a source written afresh has them.
  struct Keyword {
    std::string_view word;
    SourcePiece::Kind piece;  // kHeader, kChars, kColours or kLegend
    bool required;            // a source without the line is refused
    void (Parser::*header)(std::string_view rest, int column) = nullptr;
    Layer Parser::*layer = nullptr;
    std::string_view layer_name = {};  // in the faults of the layer's shape
  };
  static const std::array<Keyword, 9> kKeywords;
  static const Keyword* FindKeyword(std::string_view word);

  std::string_view text_;
  const std::string& file_;
  std::size_t pos_ = 0;
  int line_no_ = 0;
  std::string_view line_;
  SourceLine span_;
  bool pushed_back_ = false;
  std::string line_end_;

  enum class Section : std::uint8_t { kHeader, kLegend };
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
  std::size_t dropped_errors_ = 0;
  std::vector<SourcePiece> pieces_;
};

bool ByPlace(const WindowSourceError& a, const WindowSourceError& b) {
  return std::pair{a.line, a.column} < std::pair{b.line, b.column};
}

void Parser::Report(int line, int column, std::string message) {
  errors_.push_back({file_, line, column, std::move(message)});
  // Only the first faults are kept: now and then the list is cut back to them.
  if (errors_.size() >= 2 * kKeptWindowSourceErrors) {
    std::stable_sort(errors_.begin(), errors_.end(), ByPlace);
    dropped_errors_ += errors_.size() - kKeptWindowSourceErrors;
    errors_.resize(kKeptWindowSourceErrors);
  }
}

bool Parser::NextLine() {
  if (pushed_back_) {
    pushed_back_ = false;
    return true;
  }
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  const bool ended = end != std::string_view::npos;
  if (!ended) end = text_.size();
  line_ = text_.substr(pos_, end - pos_);
  if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
  if (ended && line_end_.empty()) line_end_ = line_.size() + pos_ < end ? "\r\n" : "\n";
  span_ = {pos_, pos_ + line_.size(), ended ? end + 1 : end};
  pos_ = span_.end;
  ++line_no_;
  return true;
}

// Notes the current line as a piece of the text; nullptr once there is a fault, after which
// the source will not be written back (and a file of faults costs no memory for its pieces).
SourcePiece* Parser::AddPiece(SourcePiece::Kind kind, std::string keyword) {
  if (!errors_.empty() || dropped_errors_ > 0) return nullptr;
  // A run of comment and blank lines is one piece.
  if (kind == SourcePiece::Kind::kText && !pieces_.empty() &&
      pieces_.back().kind == SourcePiece::Kind::kText && pieces_.back().end == span_.begin) {
    pieces_.back().end = span_.end;
    return &pieces_.back();
  }
  SourcePiece p;
  p.kind = kind;
  p.line = span_;
  p.end = span_.end;
  p.keyword = std::move(keyword);
  pieces_.push_back(std::move(p));
  return &pieces_.back();
}

std::optional<int> Parser::ParseNumber(std::string_view& rest, int& column, std::string_view what) {
  while (!rest.empty() && IsBlank(rest.front())) {
    rest.remove_prefix(1);
    ++column;
  }
  std::size_t n = 0;
  while (n < rest.size() && !IsBlank(rest[n])) ++n;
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

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int Leading(std::string_view s) {
  int n = 0;
  while (n < static_cast<int>(s.size()) && IsBlank(s[n])) ++n;
  return n;
}

const std::array<Parser::Keyword, 9> Parser::kKeywords{{
    {"collection", SourcePiece::Kind::kHeader, true, &Parser::CollectionLine},
    {"number", SourcePiece::Kind::kHeader, true, &Parser::NumberLine},
    {"name", SourcePiece::Kind::kHeader, true, &Parser::NameLine},
    {"class", SourcePiece::Kind::kHeader, true, &Parser::ClassLine},
    {"rect", SourcePiece::Kind::kHeader, true, &Parser::RectLine},
    {"surplus", SourcePiece::Kind::kHeader, false, &Parser::SurplusLine},
    {"chars", SourcePiece::Kind::kChars, true, nullptr, &Parser::chars_, "character"},
    {"colours", SourcePiece::Kind::kColours, true, nullptr, &Parser::colours_, "colour"},
    {"legend", SourcePiece::Kind::kLegend, true},
}};

const Parser::Keyword* Parser::FindKeyword(std::string_view word) {
  const auto it = std::ranges::find(kKeywords, word, &Keyword::word);
  return it == kKeywords.end() ? nullptr : &*it;
}

void Parser::CollectionLine(std::string_view rest, int column) {
  const std::string_view value = Trimmed(rest);
  if (value == "demo") {
    out_.collection = WindowCollection::kDemo;
  } else if (value == "colormap") {
    out_.collection = WindowCollection::kColorMap;
  } else {
    Report(line_no_, column + Leading(rest), "collection must be 'demo' or 'colormap'");
  }
}

void Parser::NameLine(std::string_view rest, int column) {
  const std::string_view value = Trimmed(rest);
  const int value_column = column + Leading(rest);
  if (value.empty()) return Report(line_no_, value_column, "expected the entry name");
  if (value.size() > 12) {
    return Report(line_no_, value_column + 12, "entry names have at most 12 characters");
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto ch = static_cast<unsigned char>(value[i]);
    if (ch < 0x21 || ch > 0x7E) {
      return Report(line_no_, value_column + static_cast<int>(i),
                    "entry names are printable ASCII without blanks");
    }
  }
  out_.entry_name = std::string(value);
  out_.entry_name.resize(12, ' ');
  out_.name_line = line_no_;
}

void Parser::ClassLine(std::string_view rest, int column) {
  const std::string_view value = Trimmed(rest);
  if (value != "W" && value != "F") {
    return Report(line_no_, column + Leading(rest),
                  "class must be W (window) or F (full-screen page)");
  }
  out_.class_letter = value.front();
}

// True when nothing but blanks follows a value.
bool Parser::EndOfValue(std::string_view rest, int column) {
  if (Trimmed(rest).empty()) return true;
  Report(line_no_, column + Leading(rest), "unexpected text after the value");
  return false;
}

void Parser::NumberLine(std::string_view rest, int column) {
  const int value_column = column + Leading(rest);
  const std::optional<int> number = ParseNumber(rest, column, "the window number");
  if (!number) return;
  if (*number < 1 || *number > 32767) {
    return Report(line_no_, value_column, "window numbers run from 1 to 32767");
  }
  if (!EndOfValue(rest, column)) return;
  out_.number = *number;
  out_.number_line = line_no_;
}

void Parser::RectLine(std::string_view rest, int column) {
  const int value_column = column + Leading(rest);
  std::array<int, 4> v{};
  constexpr std::array<std::string_view, 4> kWhat{"X1", "Y1", "X2", "Y2"};
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::optional<int> n = ParseNumber(rest, column, kWhat[i]);
    if (!n) return;
    v[i] = *n;
  }
  if (!EndOfValue(rest, column)) return;
  const auto [x1, y1, x2, y2] = v;
  if (x1 < 1 || y1 < 1 || x2 < x1 || y2 < y1 || x2 > kScreenCols || y2 > kScreenRows) {
    return Report(line_no_, value_column,
                  "the rectangle X1 Y1 X2 Y2 must lie on the 80 x 25 screen, X1 <= X2 and "
                  "Y1 <= Y2");
  }
  out_.x1 = x1, out_.y1 = y1, out_.x2 = x2, out_.y2 = y2;
  rect_ok_ = true;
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
  // Columns count characters: every byte but a UTF-8 continuation byte begins one. They are
  // counted on from word to word, so a long line takes time in proportion to its length.
  int word_column = column;
  std::size_t counted = 0;
  while (true) {
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    if (i == rest.size()) break;
    std::size_t end = i;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(i, end - i);
    for (; counted < i; ++counted) word_column += (rest[counted] & 0xC0) != 0x80;
    any = true;
    i = end;
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const Kind& k) { return k.word == word; });
    if (kind == std::end(kKinds)) {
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
  const std::string text(line.substr(0, std::min<std::size_t>(line.size(), 4)));
  std::size_t i = 0;
  const auto letter = NextUtf8(text, i);
  if (!letter) return Report(line_no_, 1, "malformed UTF-8");
  if (*letter == kFence || *letter < 0x21 || *letter == 0x7F) {
    return Report(line_no_, 1, "a legend letter is one character other than a blank or '|'");
  }
  const std::size_t after_letter = i;
  while (i < line.size() && IsBlank(line[i])) ++i;
  const int column = 2 + static_cast<int>(i - after_letter);  // in characters
  std::uint8_t attr = 0;
  const char* first = line.data() + i;
  const char* last = line.data() + std::min(line.size(), i + 2);
  const auto [end, ec] = std::from_chars(first, last, attr, 16);
  const bool two_digits = last - first == 2 && end == last && ec == std::errc{};
  if (!two_digits || (i + 2 < line.size() && !IsBlank(line[i + 2]))) {
    Report(line_no_, column, "expected the attribute as two hex digits");
    // The letter is known all the same, so its cells are not reported too.
    legend_.try_emplace(*letter, LegendEntry{0, line_no_});
    return;
  }
  if (const auto it = legend_.find(*letter); it != legend_.end()) {
    return Report(line_no_, 1,
                  "legend letter " + Shown(*letter) + " was already given on line " +
                      std::to_string(it->second.line));
  }
  std::size_t note = i + 2;
  while (note < line.size() && IsBlank(line[note])) ++note;
  std::string shown;
  AppendUtf8(shown, *letter);
  const auto index = static_cast<std::uint16_t>(out_.legend.size());
  legend_.emplace(*letter, LegendEntry{attr, line_no_, index});
  out_.legend.push_back({shown, attr, std::string(line.substr(std::min(note, line.size())))});
  if (SourcePiece* p = AddPiece(SourcePiece::Kind::kLegendLetter)) p->letter = index;
}

LayerRow Parser::ReadRow() {
  LayerRow row;
  row.line = line_no_;
  const std::string s(line_);
  std::size_t pos = 0;
  int glyphs = 0;
  char32_t last = 0;
  while (pos < s.size()) {
    const auto g = NextUtf8(s, pos);
    if (!g) {
      Report(line_no_, glyphs + 1, "malformed UTF-8");
      row.broken = true;
      return row;
    }
    // The opening fence is not a cell, nor (seen at the end) the closing one.
    if (glyphs > 0 && row.codes.size() <= static_cast<std::size_t>(kScreenCols)) {
      row.codes.push_back(*g);
    }
    last = *g;
    ++glyphs;
  }
  if (glyphs < 2 || last != kFence) {
    Report(line_no_, glyphs + 1, "a layer row ends with '|'");
    row.broken = true;
    return row;
  }
  row.cells = glyphs - 2;
  if (row.codes.size() > static_cast<std::size_t>(row.cells)) row.codes.pop_back();
  return row;
}

void Parser::ReadLayer(Layer& layer) {
  layer.line = line_no_;
  while (NextLine()) {
    if (line_.empty() || line_.front() != kFence) {
      pushed_back_ = true;
      return;
    }
    LayerRow row = ReadRow();
    if (layer.rows.size() < kKeptRows) {
      layer.rows.push_back(std::move(row));
      layer.spans.push_back(span_);
    }
    ++layer.row_count;
  }
}

bool Parser::CheckLayerShape(const Layer& layer, std::string_view what, int width, int height) {
  bool ok = true;
  for (const LayerRow& row : layer.rows) {
    if (row.broken) {
      ok = false;
      continue;
    }
    if (row.cells != width) {
      Report(row.line, row.cells < width ? row.EndColumn() : width + 2,
             "row has " + std::to_string(row.cells) + " cells, the rectangle is " +
                 std::to_string(width) + " wide");
      ok = false;
    }
  }
  const int rows = layer.row_count;
  if (rows != height) {
    const auto h = static_cast<std::size_t>(height);
    const int line =
        rows > height ? layer.rows[h].line : (rows == 0 ? layer.line : layer.rows.back().line + 1);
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
  for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
    for (std::size_t c = 0; c < static_cast<std::size_t>(width); ++c) {
      const int column = static_cast<int>(c) + 2;
      const char32_t g = chars_.rows[r].codes[c];
      const auto code = g == kNulGlyph ? std::optional<std::uint8_t>{0x00} : UnicodeToCp437(g);
      if (!code) note(bad_glyphs, g, chars_.rows[r].line, column);
      const char32_t l = colours_.rows[r].codes[c];
      const auto entry = legend_.find(l);
      if (entry == legend_.end()) note(bad_letters, l, colours_.rows[r].line, column);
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
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(glyph));
    Report(
        f.line, f.column,
        std::string(hex) + " " + Shown(glyph) + " has no code page 437 character" + more(f.more));
  }
  // Without a legend at all, its absence is the one fault.
  if (seen_.contains(std::string_view("legend"))) {
    for (const auto& [letter, f] : bad_letters) {
      Report(f.line, f.column,
             "colour letter " + Shown(letter) + " is not in the legend" + more(f.more));
    }
  }
  // Only a NUL, blank or line character is stored with a count that can run past the end.
  if (out_.surplus.char_run && bad_glyphs.empty() &&
      !IsRunChar(out_.cells[out_.cells.size() - 2])) {
    Report(char_run_line_, char_run_column_,
           "char-run needs a last cell of NUL, blank, '─' or '═' (its token has no count)");
  }
}

// The line in line_, taken for what it is.
void Parser::Line() {
  std::size_t i = 0;
  while (i < line_.size() && IsBlank(line_[i])) ++i;
  if (i == line_.size() || line_[i] == '#') {
    // Comments before the first header line belong to the window and are kept.
    if (i == 0 && !line_.empty() && seen_.empty()) out_.comments.emplace_back(line_);
    AddPiece(SourcePiece::Kind::kText);
    return;
  }
  if (line_[i] == kFence) {
    Report(line_no_, static_cast<int>(i) + 1,
           i == 0 ? "a layer row outside 'chars' or 'colours'" : "layer rows begin in column 1");
    return;
  }
  if (i != 0) return Report(line_no_, static_cast<int>(i) + 1, "lines begin in column 1");
  std::size_t k = 0;
  while (k < line_.size() && !IsBlank(line_[k])) ++k;
  // A legend line's first word is its letter: one character.
  std::size_t first = 0;
  const std::string head(line_.substr(0, std::min<std::size_t>(k, 5)));
  if (section_ == Section::kLegend && NextUtf8(head, first) && first == k) {
    if (out_.legend.size() == std::numeric_limits<std::uint16_t>::max()) {
      return Report(line_no_, 1, "a legend has at most 65535 letters");
    }
    return LegendLine(line_);
  }
  KeywordLine(k);
}

void Parser::KeywordLine(std::size_t k) {
  const std::string_view word = line_.substr(0, k);
  const Keyword* keyword = FindKeyword(word);
  if (keyword == nullptr) {
    section_ = Section::kHeader;
    return Report(line_no_, 1, "unknown line " + Quoted(word));
  }
  const bool header = keyword->piece == SourcePiece::Kind::kHeader;
  if (!header && k != line_.size()) Report(line_no_, static_cast<int>(k) + 1, "unexpected text");
  if (const auto it = seen_.find(word); it != seen_.end()) {
    Report(line_no_, 1,
           "'" + std::string(word) + "' was already given on line " + std::to_string(it->second));
    // The rows of a second layer are passed over, not taken for strays.
    Layer ignored;
    if (keyword->layer != nullptr) ReadLayer(ignored);
    return;
  }
  seen_.emplace(std::string(word), line_no_);
  section_ = keyword->piece == SourcePiece::Kind::kLegend ? Section::kLegend : Section::kHeader;
  if (keyword->layer != nullptr) return LayerLines(this->*keyword->layer, keyword->piece);
  AddPiece(keyword->piece, header ? std::string(word) : std::string());
  if (header) (this->*keyword->header)(line_.substr(k), static_cast<int>(k) + 1);
}

// The rows after a layer's keyword, noted as one piece with it.
void Parser::LayerLines(Layer& layer, SourcePiece::Kind kind) {
  const bool noted = AddPiece(kind) != nullptr;
  const std::size_t piece = pieces_.size() - 1;
  ReadLayer(layer);
  if (noted) {
    pieces_[piece].rows = layer.spans;
    if (!layer.spans.empty()) pieces_[piece].end = layer.spans.back().end;
  }
}

void Parser::CheckComplete() {
  const int end_line = line_no_ + 1;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.required && !seen_.contains(keyword.word)) {
      Report(end_line, 1, "the source has no '" + std::string(keyword.word) + "' line");
    }
  }
  // The layers are measured against a good rectangle only, and their cells read only when
  // both have its shape.
  if (!rect_ok_) return;
  bool layers_ok = true;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.layer == nullptr) continue;
    const bool ok =
        seen_.contains(keyword.word) &&
        CheckLayerShape(this->*keyword.layer, keyword.layer_name, out_.Width(), out_.Height());
    layers_ok = layers_ok && ok;
  }
  if (layers_ok) BuildCells();
}

std::shared_ptr<const WindowSourceText> Parser::Text() const {
  auto t = std::make_shared<WindowSourceText>();
  t->text = std::string(text_);
  t->line_end = line_end_.empty() ? "\n" : line_end_;
  t->pieces = pieces_;
  t->read = out_;
  t->letter_used.assign(out_.legend.size(), false);
  for (const std::uint16_t l : out_.letters) t->letter_used[l] = true;
  return t;
}

WindowSourceResult Parser::Run() {
  out_.file = file_;
  while (NextLine()) Line();
  CheckComplete();
  std::stable_sort(errors_.begin(), errors_.end(), ByPlace);
  if (errors_.size() > kKeptWindowSourceErrors) {
    dropped_errors_ += errors_.size() - kKeptWindowSourceErrors;
    errors_.resize(kKeptWindowSourceErrors);
  }
  if (!errors_.empty()) return {std::nullopt, std::move(errors_), dropped_errors_};
  out_.text = Text();
  return {std::move(out_), {}, 0};
}

}  // namespace

std::string WindowSourceError::Describe() const {
  const std::string where =
      line == 0 ? "" : ":" + std::to_string(line) + ":" + std::to_string(column);
  return Printable(file) + where + ": error: " + message;
}

WindowSourceResult ParseWindowSource(std::string_view text, const std::string& file) {
  return Parser(text, file).Run();
}

WindowSourceResult ReadWindowSourceFile(const std::string& path) {
  TextFileRead read = ReadTextFile(path, kMaxWindowSourceBytes);
  if (!read.reason.empty()) return {std::nullopt, {{path, 0, 0, read.reason}}, 0};
  return ParseWindowSource(read.text, path);
}

}  // namespace qx

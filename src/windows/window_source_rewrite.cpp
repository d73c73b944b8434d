// Writing a source over the text it was read from: every piece of the file whose part of the
// window did not change is copied byte for byte (comments, blank lines, spacing, line ends);
// what changed is written anew in its place.
#include <algorithm>
#include <string>
#include <string_view>

#include <quorvantix/windows/window_source_lines.h>
#include <quorvantix/windows/window_source_text.h>

namespace qx {

namespace {

using Kind = SourcePiece::Kind;

// The text being written. A line without its end (the file's last) gets one when another
// line follows it.
class Out {
 public:
  // Keeps a view of `line_end`, not a copy, so the string it points into must outlive the Out.
  explicit Out(std::string_view line_end) : line_end_(line_end) {}
  void Copy(std::string_view bytes) {
    Close();
    text_ += bytes;
    // Bytes that stop short of a line feed leave the line open. The end is added by the next Copy
    // or Line, not here, so a file without a final line end still has none if nothing follows.
    open_ = !bytes.empty() && bytes.back() != '\n';
  }
  void Line(std::string_view content, std::string_view end) {
    Close();
    text_ += content;
    text_ += end;
    // An empty `end` marks the line open, as when the file's last line is rewritten with the end
    // it had, which was none.
    open_ = end.empty();
  }
  void Line(std::string_view content) { Line(content, line_end_); }
  std::string Take() { return std::move(text_); }

 private:
  void Close() {
    if (open_) text_ += line_end_;
    open_ = false;
  }
  std::string_view line_end_;
  std::string text_;
  bool open_ = false;
};

// Walks the pieces in file order and, for each, compares the window now (`s_`) with the window as
// read (`read_`) to choose between copying and writing anew. It holds references only, so the
// source, the text and the letters must outlive it. Legend indexes mean the same entry in `s_`,
// `read_` and `letters_`, up to the length of the legend that was read.
class Rewriter {
 public:
  Rewriter(const WindowSource& source, const WindowSourceText& text, const SourceLetters& letters)
      : s_(source), t_(text), read_(text.read), letters_(letters), out_(text.line_end) {}
  std::string Run();

 private:
  std::string_view Bytes(const SourceLine& l) const { return t_.Bytes(l.begin, l.end); }
  std::string_view Content(const SourceLine& l) const { return t_.Bytes(l.begin, l.content_end); }
  // The line end alone: a line whose content is rewritten takes this back, so a CR LF line stays
  // CR LF.
  std::string_view End(const SourceLine& l) const { return t_.Bytes(l.content_end, l.end); }
  void Comments();
  void Header(const SourcePiece& p);
  void Layer(const SourcePiece& p);
  void LegendLetterLine(const SourcePiece& p);
  void NewLetters();
  bool SameRow(bool chars, int row) const;

  const WindowSource& s_;
  const WindowSourceText& t_;
  const WindowSource& read_;
  const SourceLetters& letters_;
  Out out_;
};

std::string Rewriter::Run() {
  const auto& pieces = t_.pieces;
  const auto last_of = [&](auto match) {
    const auto it = std::find_if(pieces.rbegin(), pieces.rend(), match);
    // Turns a reverse iterator into a forward index: with 5 pieces and a match on the fourth, rend
    // - it is 4 and the result 3. Without a match the result is pieces.size(), which the loop
    // below never reaches, so nothing is inserted.
    return it == pieces.rend() ? pieces.size() : static_cast<std::size_t>(pieces.rend() - it - 1);
  };
  const std::size_t last_header =
      last_of([](const SourcePiece& p) { return p.kind == Kind::kHeader; });
  // The "legend" line counts too, so new letters have a place even when no letter line follows it.
  const std::size_t last_legend = last_of([](const SourcePiece& p) {
    return p.kind == Kind::kLegend || p.kind == Kind::kLegendLetter;
  });
  const bool has_surplus = std::any_of(pieces.begin(), pieces.end(), [](const SourcePiece& p) {
    return p.kind == Kind::kHeader && p.keyword == "surplus";
  });
  std::size_t i = 0;
  // The comments before the window: as they were, or as the program gave them.
  if (s_.comments != read_.comments) {
    // The new comments replace the whole leading run of text pieces, which is skipped next. Text
    // pieces further down are still copied.
    Comments();
    while (i < pieces.size() && pieces[i].kind == Kind::kText) ++i;
  }
  for (; i < pieces.size(); ++i) {
    const SourcePiece& p = pieces[i];
    switch (p.kind) {
      case Kind::kText:
      case Kind::kLegend:
        out_.Copy(t_.Bytes(p.line.begin, p.end));
        break;
      case Kind::kHeader:
        Header(p);
        break;
      case Kind::kChars:
      case Kind::kColours:
        Layer(p);
        break;
      case Kind::kLegendLetter:
        LegendLetterLine(p);
        break;
    }
    // Comes after the switch so that a surplus line the file lacked lands directly below its last
    // header line.
    if (i == last_header && !has_surplus && s_.surplus.Any()) {
      out_.Line(KeywordLine("surplus", HeaderValue(s_, "surplus")));
    }
    // Runs even when the last legend line was itself dropped, since the index is that of the piece
    // and not of a written line.
    if (i == last_legend) NewLetters();
  }
  return out_.Take();
}

void Rewriter::Comments() {
  for (const std::string& c : s_.comments) out_.Line(c);
  // The blank line parts the comments from the header. With no comments left, neither is written
  // and the source starts at its next piece.
  if (!s_.comments.empty()) out_.Line("");
}

void Rewriter::Header(const SourcePiece& p) {
  const std::string value = HeaderValue(s_, p.keyword);
  // A window without surplus has no such line, so the one in the file is dropped, line end and
  // all.
  if (p.keyword == "surplus" && !s_.surplus.Any()) return;
  // Values are compared in written form, so different spacing in the file does not count as a
  // change.
  if (value == HeaderValue(read_, p.keyword)) return out_.Copy(Bytes(p.line));
  out_.Line(KeywordLine(p.keyword, value), End(p.line));
}

bool Rewriter::SameRow(bool chars, int row) const {
  const auto width = static_cast<std::size_t>(s_.Width());
  // Cells are stored as character, attribute pairs: row 2 of a window 5 wide covers cells 10 to
  // 14, bytes 20 to 29. Both windows must have the same shape, which Layer checks first.
  for (std::size_t i = static_cast<std::size_t>(row) * width, c = 0; c < width; ++i, ++c) {
    if (chars) {
      if (s_.cells[i * 2] != read_.cells[i * 2]) return false;
    } else if (s_.cells[i * 2 + 1] != read_.cells[i * 2 + 1] ||
               letters_.legend[letters_.of_cell[i]].letter !=
                   read_.legend[read_.letters[i]].letter) {
      return false;
    }
  }
  return true;
}

void Rewriter::Layer(const SourcePiece& p) {
  const bool chars = p.kind == Kind::kChars;
  out_.Copy(Bytes(p.line));
  // With another shape, a row number no longer means the same cells and `p.rows` may have fewer
  // entries than the window has rows. Every row is then written anew, and neither `p.rows` nor
  // SameRow is touched.
  const bool same_shape = s_.Width() == read_.Width() && s_.Height() == read_.Height() &&
                          s_.cells.size() == read_.cells.size();
  for (int r = 0; r < s_.Height(); ++r) {
    const auto k = static_cast<std::size_t>(r);
    if (same_shape && SameRow(chars, r)) {
      out_.Copy(Bytes(p.rows[k]));
      continue;
    }
    const std::string row = chars ? CharRow(s_, r) : ColourRow(s_, letters_, r);
    if (same_shape) {
      out_.Line(row, End(p.rows[k]));
    } else {
      out_.Line(row);
    }
  }
}

void Rewriter::LegendLetterLine(const SourcePiece& p) {
  const std::size_t k = p.letter;
  // The program may have shortened the legend, and a line whose entry is gone is left out.
  if (k >= s_.legend.size()) return;
  // A letter the file did not use stays; one that the changes left unused goes.
  if (!letters_.used[k] && t_.letter_used[k]) return;
  const LegendLetter& now = s_.legend[k];
  const LegendLetter& then = read_.legend[k];
  if (now.letter == then.letter && now.attribute == then.attribute && now.note == then.note) {
    return out_.Copy(Bytes(p.line));
  }
  out_.Line(LegendLine(now), End(p.line));
}

void Rewriter::NewLetters() {
  // Starts past the letters that were read, as those have lines of their own in the file. An added
  // letter that no cell has is not written.
  for (std::size_t k = read_.legend.size(); k < letters_.legend.size(); ++k) {
    if (letters_.used[k]) out_.Line(LegendLine(letters_.legend[k]));
  }
}

}  // namespace

std::string RewriteWindowSource(const WindowSource& source, const WindowSourceText& text,
                                const SourceLetters& letters) {
  return Rewriter(source, text, letters).Run();
}

}  // namespace qx

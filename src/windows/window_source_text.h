// What the parser notes of a source's text for the writer: the file as read, cut into pieces
// (runs of comment and blank lines, header lines, layers, legend lines), and the source as it
// was then, so that the writer can tell what a program changed and keep the rest byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_source.h>

namespace QUORVANTIX_API qx {

/// One line of the text: its bytes from `begin`, its content ending at `content_end` and its
/// line end (none, LF or CR LF) at `end`.
struct SourceLine {
  std::size_t begin = 0, content_end = 0, end = 0;
};

struct SourcePiece {
  enum class Kind : std::uint8_t { kText, kHeader, kChars, kColours, kLegend, kLegendLetter };
  Kind kind = Kind::kText;
  SourceLine line;               ///< the piece's first line (for kText, the first of its run)
  std::size_t end = 0;           ///< the end of the piece's last line, its line end included
  std::string keyword;           ///< of a header line
  std::size_t letter = 0;        ///< of a legend line: its index in the legend
  std::vector<SourceLine> rows;  ///< of a layer
};

struct WindowSourceText {
  std::string text;
  std::string line_end;  ///< for lines written anew: the file's first line end, or LF
  std::vector<SourcePiece> pieces;
  /// The source as parsed (its `text` empty): what was read, to compare the window with.
  WindowSource read;
  std::vector<bool> letter_used;  ///< of read.legend: whether a cell had the letter

  std::string_view Bytes(std::size_t begin, std::size_t end) const {
    return std::string_view(text).substr(begin, end - begin);
  }
};

}  // namespace qx

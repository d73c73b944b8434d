// The lines a written window source is made of (header lines, layer rows, legend lines) and the
// colour letter each cell is written with, shared by the two ways a source is written: afresh,
// and over the text it was read from.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_source.h>

namespace QUORVANTIX_API qx {

struct WindowSourceText;

/// The header lines in the order a source written afresh gives them.
inline constexpr std::array<std::string_view, 6> kHeaderKeywords{"collection", "number", "name",
                                                                 "class",      "rect",   "surplus"};

/// The legend a source is written with, and each cell's letter in it.
struct SourceLetters {
  std::vector<LegendLetter> legend;  ///< the source's, then the letters made for it
  std::vector<std::size_t> of_cell;  ///< index in `legend`
  std::vector<bool> used;            ///< of `legend`: whether a cell has it
};

/// Each cell keeps its letter while the letter still has the cell's attribute; otherwise it
/// takes the first letter that does, or a new one.
SourceLetters AssignLetters(const WindowSource& source);

/// The value of a header line as it is written ("3 2 14 4" for rect).
std::string HeaderValue(const WindowSource& source, std::string_view keyword);
/// "keyword  value", the value in column 12.
std::string KeywordLine(std::string_view keyword, const std::string& value);
/// Row `row` (from 0) of a layer, fences included.
std::string CharRow(const WindowSource& source, int row);
std::string ColourRow(const WindowSource& source, const SourceLetters& letters, int row);
/// "L 1F  note".
std::string LegendLine(const LegendLetter& letter);

/// `source` written over the text it was read from.
std::string RewriteWindowSource(const WindowSource& source, const WindowSourceText& text,
                                const SourceLetters& letters);

}  // namespace qx

// Writing window sources: the text form of a window. A source that was read is written as its
// file was wherever the window did not change; any other in the layout of the library's sources.
#include <array>
#include <cstdio>
#include <string_view>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/window_source.h>
#include <quorvantix/windows/window_source_lines.h>
#include <quorvantix/windows/window_source_text.h>

namespace qx {

namespace {

void Line(std::string& out, std::string_view keyword, const std::string& value) {
  out += KeywordLine(keyword, value);
  out += '\n';
}

// In the library's layout: comments, the header, the layers and the legend.
std::string WriteAfresh(const WindowSource& source, const SourceLetters& letters) {
  std::string out;
  for (const std::string& c : source.comments) out += c + '\n';
  if (!source.comments.empty()) out += '\n';
  for (const std::string_view keyword : kHeaderKeywords) {
    if (keyword == "surplus" && !source.surplus.Any()) continue;
    Line(out, keyword, HeaderValue(source, keyword));
  }
  for (const bool chars : {true, false}) {
    out += chars ? "\nchars\n" : "\ncolours\n";
    for (int r = 0; r < source.Height(); ++r) {
      out += chars ? CharRow(source, r) : ColourRow(source, letters, r);
      out += '\n';
    }
  }
  out += "\nlegend\n";
  for (std::size_t e = 0; e < letters.legend.size(); ++e) {
    if (letters.used[e]) out += LegendLine(letters.legend[e]) + '\n';
  }
  return out;
}

}  // namespace

std::string WriteWindowSource(const WindowSource& source) {
  const SourceLetters letters = AssignLetters(source);
  if (source.text) return RewriteWindowSource(source, *source.text, letters);
  return WriteAfresh(source, letters);
}

}  // namespace qx

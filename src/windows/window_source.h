// Window sources: the readable text form of a stored window (header, a character layer of
// Unicode glyphs, a colour layer of legend letters), parsed into plain cells. The format is
// described in docs/window-format.md; the window compiler turns sources into entries.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QUORVANTIX_API qx {

/// The collections a stored window may belong to.
enum class WindowCollection : std::uint8_t { kDemo, kColorMap };

struct WindowSourceError {
  std::string file;
  int line = 0;    ///< from 1
  int column = 0;  ///< from 1, in characters (not bytes) of the line
  std::string message;
  /// "file:line:column: error: message", the form compilers use, so editors can jump to it.
  std::string Describe() const;
};

/// Surplus that the packed form of a window carries beyond its cells, as the painter's stored
/// windows do; a reader must take exactly the cells and ignore it. Each is asked for by name.
struct PackedSurplus {
  bool char_run = false;    ///< the last character token counts one cell more than remain
  bool char_token = false;  ///< a character token (one blank) follows the last needed one
  bool attr_run = false;    ///< the last attribute pair counts one cell more than remain
  bool attr_token = false;  ///< an attribute pair (00h, 1 cell) follows the last needed one

  bool Any() const { return char_run || char_token || attr_run || attr_token; }
};

/// One letter of the colour legend, as the source gives it.
struct LegendLetter {
  std::string letter;  ///< one character, UTF-8
  std::uint8_t attribute = 0;
  std::string note;  ///< the words after the attribute, if any
};

struct WindowSource {
  WindowCollection collection = WindowCollection::kDemo;
  int number = 0;
  std::string entry_name;  ///< exactly 12 characters, blank-padded
  char class_letter = 'W';
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  /// The plain cells, row by row: character (code page 437) then attribute.
  std::vector<std::uint8_t> cells;
  PackedSurplus surplus;
  /// The comment lines before the header, as written, so a rewritten source keeps them.
  std::vector<std::string> comments;
  /// The legend in the order given, and each cell's letter in it (an index), so a rewritten
  /// source keeps the letters that share an attribute apart.
  std::vector<LegendLetter> legend;
  std::vector<std::uint16_t> letters;
  /// Where the source came from, for errors found across sources.
  std::string file;
  int number_line = 0;
  int name_line = 0;

  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

struct WindowSourceResult {
  std::optional<WindowSource> source;     ///< set exactly when there are no errors
  std::vector<WindowSourceError> errors;  ///< every fault found, in the order of the text
};

/// Parses the text of one source; `file` names it in error messages. The parser goes on after a
/// fault, so one run reports every fault it can place.
WindowSourceResult ParseWindowSource(std::string_view text, const std::string& file);

/// The text of a source for `source`: its comments, the header, both layers and the legend.
/// A cell whose letter no longer has its attribute takes the first letter that does, or a new
/// one; letters no cell uses are left out. A parsed source comes back byte for byte when its
/// text is in this form.
std::string WriteWindowSource(const WindowSource& source);

/// How a set of windows is looked up: the library's by collection and number, a program's own
/// by number or name alone.
enum class WindowSet { kLibrary, kProgram };

/// The faults between sources that each parsed: two windows of one collection (of the whole set,
/// for a program's own) with the same number, or with the same entry name. Each is placed at the
/// later source's line.
std::vector<WindowSourceError> CheckWindowSet(const std::vector<WindowSource>& sources,
                                              WindowSet set = WindowSet::kLibrary);

}  // namespace qx

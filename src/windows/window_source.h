// Window sources: the readable text form of a stored window (header, a character layer of
// Unicode glyphs, a colour layer of legend letters), parsed into plain cells. The format is
// described in docs/window-format.md; the window compiler turns sources into entries.
#pragma once

#include <quorvantix/export.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QUORVANTIX_API qx {

/// The collections a stored window may belong to.
enum class WindowCollection : std::uint8_t { kDemo, kColorMap };

struct WindowSourceError {
  std::string file;
  int line = 0;    ///< from 1; 0 for a fault of the whole file (it cannot be read)
  int column = 0;  ///< from 1, in characters (not bytes) of the line
  /// Printable: what it quotes from the source is escaped and cut (no control bytes).
  std::string message;
  /// "file:line:column: error: message" (or "file: error: message" for the whole file), the
  /// form compilers use, so editors can jump to it; the file name escaped as the message is.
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

/// The text a source was read from and what each of its lines held, so that a source written
/// back keeps the file's comments, blanks and line ends wherever the window did not change.
struct WindowSourceText;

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
  /// Set by the parser; shared, never changed, by the copies of the source.
  std::shared_ptr<const WindowSourceText> text;

  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

/// The faults a parse keeps; the rest are only counted.
inline constexpr std::size_t kKeptWindowSourceErrors = 100;

struct WindowSourceResult {
  std::optional<WindowSource> source;  ///< set exactly when there are no errors
  /// The faults found, in the order of the text: the first kKeptWindowSourceErrors of them.
  std::vector<WindowSourceError> errors;
  std::size_t more_errors = 0;  ///< faults found beyond those in `errors`
};

/// Parses the text of one source; `file` names it in error messages. The parser goes on after a
/// fault, so one run reports every fault it can place.
WindowSourceResult ParseWindowSource(std::string_view text, const std::string& file);

/// The largest window source file read (the largest real one is a few KiB).
inline constexpr std::size_t kMaxWindowSourceBytes = std::size_t{4} << 20;

/// Reads and parses the source file `path` (named as given in messages). Anything but a regular
/// file of at most kMaxWindowSourceBytes is refused unread, with one fault of the whole file
/// saying why ("is a folder, not a file", "not a regular file (a FIFO)", its size).
WindowSourceResult ReadWindowSourceFile(const std::string& path);

/// The text of a source for `source`. A parsed source is written as its file was, byte for
/// byte, except where the window changed: a changed header value, row or legend letter is
/// written anew in its place, with the file's line ends; comments, blank lines and letters the
/// file did not use stay. Other sources are written in the library's layout: the comments, the
/// header, both layers and the legend. A cell whose letter no longer has its attribute takes
/// the first letter that does, or a new one; a letter the changes left unused is dropped.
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

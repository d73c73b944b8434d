// How characters are written to the terminal: as UTF-8, or, where the locale's character set
// is not UTF-8 (LANG=C, a VT100), as ASCII with the frames drawn in the terminal's line-drawing
// set (terminfo's acsc, entered with smacs and left with rmacs), so that no byte over 127 is
// sent. Double lines become single ones, blocks the solid block or a shade where the set has
// them; anything else without an ASCII form shows as '?'.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qx {

// The terminal's line-drawing set, from its entry; empty where it has none.
struct LineDrawing {
  std::string pairs;         // acsc: each VT100 line-drawing character, then the terminal's own
  std::string enter, leave;  // smacs, rmacs
};

class TextCharset {
 public:
  TextCharset() = default;  // UTF-8
  explicit TextCharset(LineDrawing narrow) : utf8_(false), set_(std::move(narrow)) {}

  bool utf8() const { return utf8_; }
  // Appends `glyph`, switching the line-drawing set on or off as it needs.
  void Append(char32_t glyph, std::string& out);
  // Leaves the line-drawing set, so that what follows is written as text.
  void End(std::string& out);
  // The terminal's set is not known (the screen was reset): the next glyph says it again.
  void Forget() { known_ = false; }
  // The bytes `glyph` takes, the switches aside.
  std::size_t Length(char32_t glyph) const;

 private:
  bool utf8_ = true;
  LineDrawing set_;
  bool on_ = false, known_ = false;
};

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else LANG) has UTF-8 as
// its character set. With none of them set, UTF-8 is taken, as every terminal of today has it.
bool LocaleIsUtf8(const std::function<const char*(const char*)>& getenv);

}  // namespace qx

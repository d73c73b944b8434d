// RepeatChar and LeftJustify.
#include <quorvantix/screen/strings.h>

namespace qx {

std::string RepeatChar(std::uint8_t count, char ch) {
  // Parentheses, since braces would pick the initializer-list constructor.
  return std::string(count, ch);
}

std::string LeftJustify(std::uint8_t width, std::string_view s) {
  // In this branch the difference is 1 to 255, so the cast loses nothing.
  if (s.size() < width)
    return std::string(s) + RepeatChar(static_cast<std::uint8_t>(width - s.size()), ' ');
  return std::string(s.substr(0, width));
}

}  // namespace qx

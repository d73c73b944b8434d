/*
 * Reads an option's text as a whole number and joins value names for messages.
 */
#include <quorvantix/frontends/option_row.h>

#include <charconv>

namespace qx {

std::optional<long long> OptionNumber(const std::string& s) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing text, so "12x" gives nullopt rather than 12.
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::string NamesOr(const std::vector<OptionValue>& values) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) s += i + 1 == values.size() ? " or " : ", ";
    s += values[i].name;
  }
  return s;
}

}  // namespace qx

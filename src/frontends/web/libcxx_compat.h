// What the web toolchain's C++ library (libc++ 14, in Debian's emscripten) lacks of the C++20
// library that the rest of the code uses: a few range algorithms and std::to_chars of a double.
// Included before every source of the web build only (cmake/web.cmake); a newer library has all
// of it, and then this header defines nothing.
#pragma once

#include <__config>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <system_error>
#include <vector>

namespace std {

namespace ranges {

struct identity_projection {
  template <class T>
  constexpr T&& operator()(T&& t) const noexcept {
    return std::forward<T>(t);
  }
};

template <class Range, class Pred>
constexpr bool all_of(const Range& r, Pred pred) {
  for (const auto& x : r) {
    if (!pred(x)) return false;
  }
  return true;
}

template <class Range, class T, class Comp = std::less<>, class Proj = identity_projection>
constexpr auto lower_bound(Range& r, const T& value, Comp comp = {}, Proj proj = {}) {
  return std::lower_bound(std::begin(r), std::end(r), value,
                          [&](const auto& x, const T& v) { return comp(std::invoke(proj, x), v); });
}

template <class Range, class T, class Proj = identity_projection>
constexpr auto find(Range& r, const T& value, Proj proj = {}) {
  return std::find_if(std::begin(r), std::end(r),
                      [&](const auto& x) { return std::invoke(proj, x) == value; });
}

template <class Range1, class Range2, class Pred = std::equal_to<>,
          class Proj1 = identity_projection, class Proj2 = identity_projection>
constexpr bool equal(const Range1& a, const Range2& b, Pred pred = {}, Proj1 proj1 = {},
                     Proj2 proj2 = {}) {
  return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b),
                    [&](const auto& x, const auto& y) {
                      return std::invoke(pred, std::invoke(proj1, x), std::invoke(proj2, y));
                    });
}

}  // namespace ranges

// The shortest digits that read back as `value`, written without an exponent: the fewest
// significant digits for which printf's correctly rounded form round-trips.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  if (fmt != chars_format::fixed) return {last, errc::value_too_large};
  char sci[40];
  int digits = 1;
  for (; digits <= DBL_DECIMAL_DIG; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
    if (std::strtod(sci, nullptr) == value) break;
  }
  // The exponent tells how many of those digits stand after the point.
  const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  const int decimals = std::max(0, digits - 1 - exponent);
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (n < 0 || n >= last - first) return {last, errc::value_too_large};
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals, value);
  std::memcpy(first, buf.data(), static_cast<std::size_t>(n));
  return {first + n, errc{}};
}

}  // namespace std

#endif

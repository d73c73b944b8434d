// Arbitrary bytes as a window source, through the public reader and writer: a text is either a
// window or refused with at least one fault, never both; a window written out reads back as the
// same window (header, cells, surplus), and writing that gives the same text again. Shared by
// the libFuzzer target (fuzz/) and the suite's replay of the regression set.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <quorvantix/windows/window_source.h>

namespace qx::fuzz {

namespace detail {

inline bool SameWindow(const WindowSource& a, const WindowSource& b) {
  return a.collection == b.collection && a.number == b.number && a.entry_name == b.entry_name &&
         a.class_letter == b.class_letter && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
         a.y2 == b.y2 && a.cells == b.cells && a.surplus.char_run == b.surplus.char_run &&
         a.surplus.char_token == b.surplus.char_token && a.surplus.attr_run == b.surplus.attr_run &&
         a.surplus.attr_token == b.surplus.attr_token;
}

}  // namespace detail

// What is wrong with the round trip of `data`, or nothing.
inline std::optional<std::string> CheckWindowSource(std::span<const std::uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  const WindowSourceResult first = ParseWindowSource(text, "fuzz.win");
  if (!first.source) {
    if (first.errors.empty()) return "refused without a fault";
    return std::nullopt;
  }
  if (!first.errors.empty()) return "a window and faults";
  const std::string written = WriteWindowSource(*first.source);
  const WindowSourceResult second = ParseWindowSource(written, "fuzz.win");
  if (!second.source) {
    return "what the writer wrote does not read: " +
           (second.errors.empty() ? std::string("no fault") : second.errors[0].Describe());
  }
  if (!detail::SameWindow(*first.source, *second.source)) return "written and read, another window";
  if (WriteWindowSource(*second.source) != written) return "written twice, two texts";
  return std::nullopt;
}

}  // namespace qx::fuzz

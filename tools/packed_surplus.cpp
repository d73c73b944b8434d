// Surplus after the cells of packed data. A count runs one cell further (255 becomes the count
// byte 0, which reads as 256); a surplus token is a blank in the character section and the
// pair (00h, 1) in the attribute section.
#include "packed_surplus.h"

#include <cstddef>

#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/window_image.h>

namespace qx {

namespace {

// The offset of the last token of the character section, which ends at `attr_offset`.
std::size_t LastCharToken(const std::vector<std::uint8_t>& packed, std::size_t attr_offset) {
  std::size_t last = 2;
  for (std::size_t i = 2; i < attr_offset; i += IsRunChar(packed[i]) ? 2 : 1) last = i;
  return last;
}

}  // namespace

std::vector<std::uint8_t> AddPackedSurplus(std::vector<std::uint8_t> packed,
                                           const PackedSurplus& s) {
  std::size_t attr_offset = LoadWord(packed.data());
  const bool has_chars = attr_offset > 2;
  const bool has_attrs = packed.size() > attr_offset;
  if (s.char_run && has_chars) {
    const std::size_t last = LastCharToken(packed, attr_offset);
    if (IsRunChar(packed[last])) ++packed[last + 1];
  }
  if (s.char_token) {
    const std::uint8_t blank[] = {0x20, 0x01};
    packed.insert(packed.begin() + static_cast<std::ptrdiff_t>(attr_offset), std::begin(blank),
                  std::end(blank));
    attr_offset += 2;
    StoreWord(packed.data(), static_cast<std::uint16_t>(attr_offset));
  }
  if (s.attr_run && has_attrs) ++packed.back();
  if (s.attr_token) {
    packed.push_back(0x00);
    packed.push_back(0x01);
  }
  return packed;
}

}  // namespace qx

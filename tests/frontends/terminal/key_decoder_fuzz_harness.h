// Arbitrary bytes as a terminal's input to the key decoder, checked for what a terminal's
// bytes may not change: cut into single bytes (as reads may cut them), with no time between,
// they give the same keys, mouse reports and replies as in one piece; every key is a word
// with only the Shift, Ctrl and Alt bits; and once the Esc timeout has passed after the last
// byte, nothing is left waiting. Shared by the libFuzzer target (fuzz/) and the suite's replay
// of the regression set. The first byte says whether the kitty protocol is on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/frontends/terminal/key_decoder.h>
#include <quorvantix/platform/bda.h>

namespace qx::fuzz {

namespace detail {

inline std::string Summary(const DecodedInput& in) {
  std::string s;
  for (const DecodedKey& k : in.keys) {
    s += "k" + std::to_string(k.key.Word()) + "/" + std::to_string(k.key.shift) +
         (k.keypad_digit ? "n " : " ");
  }
  for (const TerminalMouse& m : in.mouse) {
    s += "m" + std::to_string(m.code) + "," + std::to_string(m.column) + "," +
         std::to_string(m.row) + (m.release ? "r " : " ");
  }
  for (const TerminalReply& r : in.replies) {
    s += "r" + std::to_string(static_cast<int>(r.kind)) + ":" + std::to_string(r.params.size()) +
         ":" + r.text + " ";
  }
  if (in.locks) s += "l" + std::to_string(*in.locks);
  return s;
}

}  // namespace detail

// What is wrong with the decoding of `data`, or nothing.
inline std::optional<std::string> CheckKeyDecoder(std::span<const std::uint8_t> data) {
  if (data.empty()) return std::nullopt;
  const bool kitty = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()) + 1, data.size() - 1);
  constexpr Micros kLater = 10 * KeyDecoder::kDefaultEscTimeout;

  KeyDecoder whole;
  whole.SetKittyProtocol(kitty);
  DecodedInput one_piece;
  whole.Feed(bytes, 0, one_piece);
  whole.Expire(kLater, one_piece);

  KeyDecoder cut;
  cut.SetKittyProtocol(kitty);
  DecodedInput bytewise;
  for (const char b : bytes) cut.Feed(std::string_view(&b, 1), 0, bytewise);
  cut.Expire(kLater, bytewise);

  if (detail::Summary(one_piece) != detail::Summary(bytewise)) {
    return "cut into bytes, the input decodes otherwise:\n  whole: " + detail::Summary(one_piece) +
           "\n  bytes: " + detail::Summary(bytewise);
  }
  constexpr std::uint8_t kShiftBits = bda::kLeftShift | bda::kRightShift | bda::kCtrl | bda::kAlt;
  for (const DecodedKey& k : one_piece.keys) {
    if ((k.key.shift & ~kShiftBits) != 0) return "a key with flags that are no Shift key's";
  }
  if (const auto deadline = whole.Deadline(); deadline && *deadline <= kLater) {
    return "a timeout passed, and something still waits for it";
  }
  return std::nullopt;
}

}  // namespace qx::fuzz

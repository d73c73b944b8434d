// Arbitrary bytes as a compiled terminfo entry: the reader refuses them or reads an entry whose
// numbers are counts (never negative: absent ones are absent) and whose strings hold no NUL,
// and the front end's use of the entry (its capabilities, its key strings in the key decoder)
// takes whatever it holds. Shared by the libFuzzer target (fuzz/) and the suite's replay of the
// regression set.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/frontends/terminal/key_decoder.h>
#include <quorvantix/frontends/terminal/terminal_capabilities.h>
#include <quorvantix/frontends/terminal/terminfo.h>

namespace qx::fuzz {

// What is wrong with the reading of `data`, or nothing.
inline std::optional<std::string> CheckTerminfo(std::span<const std::uint8_t> data) {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  const std::optional<Terminfo> entry = ParseTerminfo(bytes);
  if (!entry) return std::nullopt;
  for (std::size_t i = 0; i < entry->numbers.size(); ++i) {
    if (const auto n = entry->Number(i); n && *n < 0) return "a negative number read as present";
  }
  std::vector<SequenceKey> keys;
  for (std::size_t i = 0; i < entry->strings.size(); ++i) {
    const std::optional<std::string> s = entry->String(i);
    if (!s) continue;
    if (s->find('\0') != std::string::npos) return "a string with a NUL in it";
    keys.push_back({*s, PcKey::kF1, {}});
  }
  for (const auto& [name, value] : entry->ext_strings) {
    if (value.find('\0') != std::string::npos || name.find('\0') != std::string::npos)
      return "an extended string with a NUL in it";
    keys.push_back({value, PcKey::kF2, {}});
  }
  (void)CapabilitiesOf(*entry);
  KeyDecoder decoder;
  decoder.AddSequences(keys);
  DecodedInput out;
  for (const SequenceKey& k : keys) decoder.Feed(k.bytes, 0, out);
  decoder.Expire(KeyDecoder::kDefaultEscTimeout, out);
  return std::nullopt;
}

}  // namespace qx::fuzz

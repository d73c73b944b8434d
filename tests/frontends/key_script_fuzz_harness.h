// Arbitrary bytes as a key script: the parser gives keys or one fault, never both; a fault is
// placed on a line and column of the text and told in a short message with no control bytes
// (whatever the script held is shown escaped); no script types more keys than the bound, nor a
// mouse step of more reports than one holds. Shared by the libFuzzer target (fuzz/) and the
// suite's replay of the regression set.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <quorvantix/frontends/key_script.h>

namespace qx::fuzz {

// What is wrong with the parse of `data`, or nothing.
inline std::optional<std::string> CheckKeyScript(std::span<const std::uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  const KeyScriptResult r = ParseKeyScript(text);
  if (r.error) {
    if (!r.keys.empty()) return "keys and a fault";
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (r.error->line < 1 || r.error->line > lines || r.error->column < 1 ||
        static_cast<std::size_t>(r.error->column) > text.size() + 1)
      return "a fault placed outside the text: " + r.error->Describe();
    const std::string& m = r.error->message;
    if (m.size() > 1000) return "a fault told at length";
    for (const char c : m) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F) return "a raw control byte in the fault's message";
    }
    return std::nullopt;
  }
  if (r.keys.size() > kMaxScriptKeys) return "more keys than a script may type";
  for (const ScriptKey& k : r.keys) {
    if (k.mouse_reports > k.mouse.size()) return "a mouse step of more reports than it holds";
  }
  return std::nullopt;
}

}  // namespace qx::fuzz

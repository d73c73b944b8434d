// Text a user gave (a file name, an option's value, a token of a key script) made safe to put
// in a message: shown raw, an escape sequence in it would act on the user's terminal, and a
// token of megabytes would bury the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

// Longer text is cut after this many characters.
inline constexpr std::size_t kShownCharacters = 200;

// `text` with control characters (C0, DEL, C1) and bytes that are not UTF-8 written as \xNN,
// cut after kShownCharacters characters with "..." and the full length in bytes.
std::string Printable(std::string_view text);
// Printable(text) between single quotes, the way messages name what the user gave.
std::string Quoted(std::string_view text);

}  // namespace qx

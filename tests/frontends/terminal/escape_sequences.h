// The control sequences in what a program wrote to a terminal, so that a test can tell which
// of them a terminal of a given kind would not understand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::test {

// Each escape sequence in `bytes`: "CSI ? 25 l" comes as "\x1b[?25l", the string commands
// (DCS, OSC, APC) as their introducer alone ("\x1bP", "\x1b]", "\x1b_").
inline std::vector<std::string> EscapeSequences(std::string_view bytes) {
  std::vector<std::string> seqs;
  for (std::size_t i = bytes.find('\x1b'); i != std::string_view::npos && i + 1 < bytes.size();
       i = bytes.find('\x1b', i + 1)) {
    const char kind = bytes[i + 1];
    if (kind == '[') {
      std::size_t j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
      seqs.emplace_back(bytes.substr(i, j + 1 - i));
    } else if (kind == 'P' || kind == ']' || kind == '_') {
      seqs.emplace_back(bytes.substr(i, 2));
      // Skip to the string terminator, past escapes inside the command.
      const auto st = bytes.find("\x1b\\", i + 2);
      if (st == std::string_view::npos) break;
      i = st + 1;
    } else if ((kind == '(' || kind == ')') && i + 2 < bytes.size()) {
      seqs.emplace_back(bytes.substr(i, 3));  // a character set chosen: ESC ( B
    } else if (kind != '\\') {
      seqs.emplace_back(bytes.substr(i, 2));
    }
  }
  return seqs;
}

// What a VT100 does with sequences: the cursor moves and address, erasing, the attributes
// SGR 0, 1, 4, 5 and 7, the wrap mode, saving the cursor, character sets and the primary
// attributes query.
inline bool Vt100Understands(const std::string& seq) {
  if (seq.size() == 2) return std::string_view("78=>c").find(seq[1]) != std::string_view::npos;
  if (seq.size() == 3 && (seq[1] == '(' || seq[1] == ')')) return true;
  if (seq[1] != '[') return false;
  const char final = seq.back();
  const std::string_view params = std::string_view(seq).substr(2, seq.size() - 3);
  if (params == "?7" && (final == 'h' || final == 'l')) return true;
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) return false;
  if (final == 'm') {
    std::size_t at = 0;
    while (at <= params.size()) {
      const auto semi = params.find(';', at);
      const std::string_view p = params.substr(at, semi - at);
      if (!(p.empty() || p == "0" || p == "1" || p == "4" || p == "5" || p == "7")) return false;
      if (semi == std::string_view::npos) break;
      at = semi + 1;
    }
    return true;
  }
  return std::string_view("ABCDHJKfrc").find(final) != std::string_view::npos;
}

}  // namespace qx::test

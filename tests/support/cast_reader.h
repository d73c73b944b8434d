// Reading back the asciicast recordings a run writes: the header line, and each event's time
// (microseconds), kind and data with the JSON escapes undone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/cp437.h>

namespace qx::test {

struct CastEvent {
  Micros at = 0;
  std::string kind, data;
};

struct Cast {
  std::string header;
  std::vector<CastEvent> events;
};

// The JSON string that begins at `text[at]` (its opening quote); `at` is left past its end.
inline std::string UnJson(const std::string& text, std::size_t& at) {
  EXPECT_EQ(text[at], '"');
  std::string out;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    EXPECT_GE(c, 0x20) << "a raw control character in the recording";
    EXPECT_NE(c, 0x7F) << "a raw DEL in the recording";
    if (c != '\\') {
      out += text[at];
      continue;
    }
    const char e = text[++at];
    if (e == 'u') {
      AppendUtf8(out, static_cast<char32_t>(std::stoul(text.substr(at + 1, 4), nullptr, 16)));
      at += 4;
    } else {
      EXPECT_TRUE(e == '"' || e == '\\') << e;
      out += e;
    }
  }
  ++at;
  return out;
}

inline Cast ParseCast(const std::string& text) {
  Cast cast;
  std::size_t line_end = text.find('\n');
  cast.header = text.substr(0, line_end);
  while (line_end != std::string::npos && line_end + 1 < text.size()) {
    const std::size_t start = line_end + 1;
    line_end = text.find('\n', start);
    const std::string line = text.substr(start, line_end - start);
    EXPECT_EQ(line.front(), '[') << line;
    const std::size_t dot = line.find('.'), comma = line.find(',');
    CastEvent e;
    e.at = std::stoll(line.substr(1, dot - 1)) * 1'000'000 +
           std::stoll(line.substr(dot + 1, comma - dot - 1));
    std::size_t at = line.find('"', comma);
    e.kind = UnJson(line, at);
    at = line.find('"', at);
    e.data = UnJson(line, at);
    cast.events.push_back(std::move(e));
  }
  return cast;
}

inline Cast ReadCast(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseCast(text.str());
}

}  // namespace qx::test

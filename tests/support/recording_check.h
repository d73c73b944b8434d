// Whether a run's recordings are whole, read by outside readers: giftext (giflib's tool) reads
// the GIF to its trailer, Python's json module every line of the cast, and the WAV file's sizes
// say what is in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/file_text.h"

namespace qx::test {

inline bool HaveGiftext() {
  return std::system("command -v giftext >/dev/null 2>&1") == 0;
}

inline bool HavePython3() {
  return std::system("python3 -c 'import json' >/dev/null 2>&1") == 0;
}

// What `command` prints (its standard error too) and its exit status.
inline std::pair<std::string, int> Output(const std::string& command) {
  std::string out;
  int status = -1;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = pclose(p);
  }
  return {out, status};
}

// Empty when giftext reads the whole GIF; else what it said. `size` gets the logical screen
// ("720x400").
inline std::string GifReadsWhole(const std::filesystem::path& gif, std::string* size = nullptr) {
  const auto [out, status] = Output("giftext '" + gif.string() + "'");
  if (size) {
    unsigned w = 0, h = 0;
    const std::size_t at = out.find("Screen Size - Width = ");
    if (at != std::string::npos) {
      std::sscanf(out.c_str() + at, "Screen Size - Width = %u, Height = %u", &w, &h);
    }
    *size = std::to_string(w) + "x" + std::to_string(h);
  }
  if (status == 0 && out.find("GIF file terminated normally.") != std::string::npos) return "";
  return out.size() > 600 ? out.substr(out.size() - 600) : out;
}

// Empty when every line of the cast is JSON, the header an asciicast's of version 2 and each
// event a [time, kind, data] in order of time; else what is wrong.
inline std::string CastReadsWhole(const std::filesystem::path& cast) {
  const std::string check =
      "import json, sys\n"
      "lines = open(sys.argv[1], encoding='utf-8').read().split('\\n')\n"
      "assert lines[-1] == '', 'the last line is not ended'\n"
      "h = json.loads(lines[0])\n"
      "assert h['version'] == 2 and h['width'] == 80, h\n"
      "t = 0\n"
      "for line in lines[1:-1]:\n"
      "    e = json.loads(line)\n"
      "    assert len(e) == 3 and e[1] in ('o', 'm') and e[0] >= t, e\n"
      "    t = e[0]\n"
      "assert len(lines) > 2, 'no events'\n"
      "print('ok')\n";
  const std::filesystem::path script = cast.string() + ".py";
  std::ofstream(script) << check;
  const auto [out, status] = Output("python3 '" + script.string() + "' '" + cast.string() + "'");
  std::filesystem::remove(script);
  return status == 0 && out == "ok\n" ? "" : out;
}

// Empty when the WAV file's header gives the sizes of what it holds.
inline std::string WavReadsWhole(const std::filesystem::path& wav) {
  const std::string bytes = FileText(wav);
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return "no WAV header";
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  if (u32(4) != bytes.size() - 8 || u32(40) != bytes.size() - 44) {
    return "the header says " + std::to_string(u32(40)) + " bytes of samples, the file has " +
           std::to_string(bytes.size() - 44);
  }
  return "";
}

}  // namespace qx::test

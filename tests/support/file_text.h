// The whole of a file the test reads back (a dump, a message, a /proc entry).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qx::test {

// The file's bytes, or "" when it cannot be read.
inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qx::test

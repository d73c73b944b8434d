// Running the painter headless from a key script, and reading back the screens it showed (the
// dumps of its key waits) and the file it saved.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/window_source.h>
#include "support/file_text.h"

namespace qx::test {

namespace paint_run {

namespace fs = std::filesystem;

inline int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder for one test's files.
inline fs::path WorkDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("qx-paint-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The keys of a script, one a line, so that a key's place in it names the wait after it.
inline std::string Script(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) s += k + "\n";
  return s;
}

// The painter on `win` with the keys of `script` and the run's `options`; the screen of each
// key wait in dir/dumps. Its exit code.
inline int Paint(const fs::path& dir, const std::string& script, const fs::path& win,
                 const std::string& options = "") {
  std::ofstream(dir / "keys") << script << '\n';
  return RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless " + options + " --keys " +
                    (dir / "keys").string() + " --dump-dir " + (dir / "dumps").string() + " " +
                    win.string());
}

// One screen dump: the glyph and attribute of every cell of the text screen.
struct Dump {
  int rows = 0;
  std::vector<std::u32string> glyphs;  // [row][col], from 0
  std::vector<std::vector<std::uint8_t>> attrs;

  // Screen column and row from 1.
  std::pair<char32_t, std::uint8_t> At(int col, int row) const {
    const auto r = static_cast<std::size_t>(row - 1), c = static_cast<std::size_t>(col - 1);
    return {glyphs.at(r).at(c), attrs.at(r).at(c)};
  }
  std::u32string Text(int col, int row, std::size_t length) const {
    return glyphs.at(static_cast<std::size_t>(row - 1))
        .substr(static_cast<std::size_t>(col - 1), length);
  }
};

inline Dump ReadDump(const fs::path& file) {
  std::istringstream in(FileText(file));
  std::string line;
  std::getline(in, line);  // mode <m>  cols <c>  rows <r>  cursor ...
  Dump d;
  const std::size_t at = line.find("rows ");
  if (at != std::string::npos) d.rows = std::stoi(line.substr(at + 5));
  for (int r = 0; r < d.rows && std::getline(in, line); ++r) {
    std::u32string row;
    std::size_t pos = 0;
    while (pos < line.size()) row.push_back(NextUtf8(line, pos).value_or(U'?'));
    d.glyphs.push_back(row);
  }
  std::getline(in, line);  // the empty line between the two halves
  for (int r = 0; r < d.rows && std::getline(in, line); ++r) {
    std::vector<std::uint8_t> row;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      row.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    d.attrs.push_back(row);
  }
  return d;
}

// The screen of the key wait after `key` keys of the script (0: the first wait).
inline fs::path DumpAfterKey(const fs::path& dir, std::size_t key) {
  char name[16];
  std::snprintf(name, sizeof name, "%04zu.txt", key + 1);
  return dir / name;
}

inline Dump ScreenAfterKey(const fs::path& dir, std::size_t key) {
  return ReadDump(DumpAfterKey(dir / "dumps", key));
}

// The window saved in `win`, parsed.
inline WindowSource Saved(const fs::path& win) {
  WindowSourceResult parsed = ParseWindowSource(FileText(win), win.filename().string());
  return parsed.source.value_or(WindowSource{});
}

// Cell (col, row) of a saved window, from 0.
inline std::pair<std::uint8_t, std::uint8_t> SavedCell(const WindowSource& w, int col, int row) {
  const auto i = static_cast<std::size_t>(row * w.Width() + col) * 2;
  return {w.cells.at(i), w.cells.at(i + 1)};
}

}  // namespace paint_run

}  // namespace qx::test

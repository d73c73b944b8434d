// The registry of a program's own compiled windows, and their start-up bytes at every boot.
#include <quorvantix/windows/program_windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <quorvantix/screen/internal/toolkit_state.h>

namespace qx {

namespace {

// The program's compiled windows (their bytes are run state, the list is not). Filled by static
// objects of the generated sources, so made on first use.
std::vector<ProgramWindowSet>& Sets() {
  static std::vector<ProgramWindowSet> sets;
  return sets;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The entry's name without the blanks that pad it.
std::string_view TrimmedName(const ProgramWindowSet& set, const StoredWindow& w) {
  std::string_view name = EntryName(set.data.subspan(w.offset, w.size));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  return name;
}

}  // namespace

// A program changes its images in place; each run starts from the compiled bytes.
void RestoreProgramWindows() {
  for (const ProgramWindowSet& set : Sets()) {
    std::memcpy(set.data.data(), set.pristine.data(), set.data.size());
  }
}

AddProgramWindows::AddProgramWindows(const ProgramWindowSet& set) {
  Sets().push_back(set);
}

WindowImage* ProgramWindow(int number) {
  for (const ProgramWindowSet& set : Sets()) {
    for (const StoredWindow& w : set.windows) {
      if (w.number == number) return ImageOfEntry(set.data.data() + w.offset);
    }
  }
  return nullptr;
}

WindowImage* ProgramWindow(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (const ProgramWindowSet& set : Sets()) {
    for (const StoredWindow& w : set.windows) {
      const std::string_view entry = TrimmedName(set, w);
      if (std::ranges::equal(entry, name, {}, Upper, Upper)) {
        return ImageOfEntry(set.data.data() + w.offset);
      }
    }
  }
  return nullptr;
}

}  // namespace qx

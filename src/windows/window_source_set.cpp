// The faults between window sources that each parsed: two windows of one set with the same
// number or the same entry name.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/platform/printable_text.h>
#include <quorvantix/windows/window_source.h>

namespace qx {

std::vector<WindowSourceError> CheckWindowSet(const std::vector<WindowSource>& sources,
                                              WindowSet set) {
  std::vector<WindowSourceError> errors;
  const bool one_set = set == WindowSet::kProgram;
  // A program's windows are looked up by number or name alone: the collection does not part them.
  auto collection = [one_set](WindowCollection c) {
    if (one_set) return std::string();
    return std::string(c == WindowCollection::kDemo ? "demo " : "colormap ");
  };
  auto key = [one_set](WindowCollection c) { return one_set ? WindowCollection::kDemo : c; };
  std::map<std::pair<WindowCollection, int>, const WindowSource*> by_number;
  std::map<std::pair<WindowCollection, std::string>, const WindowSource*> by_name;
  for (const WindowSource& s : sources) {
    const auto [number, fresh_number] = by_number.try_emplace({key(s.collection), s.number}, &s);
    if (!fresh_number) {
      const WindowSource& a = *number->second;
      errors.push_back({s.file, s.number_line, 1,
                        collection(s.collection) + "window " + std::to_string(s.number) +
                            " is also defined in " + Printable(a.file) + ":" +
                            std::to_string(a.number_line)});
    }
    const auto [name, fresh_name] = by_name.try_emplace({key(s.collection), s.entry_name}, &s);
    if (!fresh_name) {
      const WindowSource& a = *name->second;
      std::string shown = s.entry_name;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      errors.push_back({s.file, s.name_line, 1,
                        collection(s.collection) + "window name " + shown + " is also given in " +
                            Printable(a.file) + ":" + std::to_string(a.name_line)});
    }
  }
  return errors;
}

}  // namespace qx

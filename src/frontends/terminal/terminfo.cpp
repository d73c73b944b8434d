/*
 * Finds and decodes compiled terminfo entries. LoadTerminfo tries the directories in turn and
 * hands each file it can read to ParseTerminfo, which walks the bytes with a Reader and resolves
 * string offsets against the tables that follow them. A damaged standard part rejects the entry,
 * while a missing or damaged extended part still leaves the standard capabilities usable.
 */
#include <quorvantix/frontends/terminal/terminfo.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qx {

namespace {

// The magic number also tells how wide the numbers are: 16 bits in the legacy format, 32 in the
// other.
constexpr int kMagicLegacy = 0432;
constexpr int kMagic32 = 01036;

// A cursor over little-endian data. A failed read returns zero or an empty view and ok_ never
// becomes true again, so the parser can make a run of reads and check Ok once before trusting
// them.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool Ok() const { return ok_; }
  std::size_t Pos() const { return pos_; }
  // Values are signed: the bytes FF FF make 0xFFFF, and less 0x10000 that is -1, the mark of an
  // absent capability.
  int Short() {
    if (pos_ + 2 > b_.size()) return Fail();
    const int v = static_cast<std::uint8_t>(b_[pos_]) | static_cast<std::uint8_t>(b_[pos_ + 1])
                                                            << 8;
    pos_ += 2;
    return v >= 0x8000 ? v - 0x10000 : v;
  }
  std::int32_t Int(bool wide) {
    if (!wide) return Short();
    if (pos_ + 4 > b_.size()) return Fail();
    std::uint32_t v = 0;
    // Goes from the highest byte down, so 00 01 00 00 reads as 256.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b_[pos_ + i]);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
  }
  std::uint8_t Byte() {
    if (pos_ >= b_.size()) return static_cast<std::uint8_t>(Fail());
    return static_cast<std::uint8_t>(b_[pos_++]);
  }
  void Skip(std::size_t n) {
    if (pos_ + n > b_.size())
      Fail();
    else
      pos_ += n;
  }
  // Numbers start at an even offset from the start of the entry, so Reader must be given the entry
  // from its first byte. Having no padding byte at the very end is not a failure.
  void Align() {
    if (pos_ % 2 && pos_ < b_.size()) ++pos_;
  }
  std::string_view Take(std::size_t n) {
    if (pos_ + n > b_.size()) return Fail(), std::string_view{};
    auto s = b_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  int Fail() {
    ok_ = false;
    // Moving to the end makes later reads of one byte or more fail as well, instead of resuming at
    // a wrong position.
    pos_ = b_.size();
    return 0;
  }
  std::string_view b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Negative offsets mark absent or cancelled strings. An offset past the table or a string without
// its terminating NUL is treated as absent too, but an empty string counts as present.
std::optional<std::string> StringAt(std::string_view table, int offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) return std::nullopt;
  const auto end = table.find('\0', static_cast<std::size_t>(offset));
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(table.substr(static_cast<std::size_t>(offset), end - offset));
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// A negative number is stored as read and means the terminal lacks the capability, so it comes
// back as nothing, like an index past the end.
std::optional<std::int32_t> Terminfo::Number(std::size_t index) const {
  if (index >= numbers.size() || numbers[index] < 0) return std::nullopt;
  return numbers[index];
}

std::optional<std::string> Terminfo::String(std::size_t index) const {
  if (index >= strings.size()) return std::nullopt;
  return strings[index];
}

bool Terminfo::HasExtended(std::string_view name) const {
  return ext_numbers.find(name) != ext_numbers.end() || ext_strings.find(name) != ext_strings.end();
}

std::optional<std::string> Terminfo::ExtString(std::string_view name) const {
  const auto it = ext_strings.find(name);
  if (it == ext_strings.end()) return std::nullopt;
  return it->second;
}

std::optional<Terminfo> ParseTerminfo(std::string_view bytes) {
  Reader r(bytes);
  const int magic = r.Short();
  if (magic != kMagicLegacy && magic != kMagic32) return std::nullopt;
  const bool wide = magic == kMagic32;
  // The initializers run from left to right, which matches the order of the header fields. The
  // counts must be checked for negatives before they are cast to sizes below.
  const int name_size = r.Short(), bool_count = r.Short(), num_count = r.Short(),
            str_count = r.Short(), table_size = r.Short();
  if (!r.Ok() || name_size < 0 || bool_count < 0 || num_count < 0 || str_count < 0 ||
      table_size < 0)
    return std::nullopt;
  Terminfo t;
  r.Skip(static_cast<std::size_t>(name_size));
  t.booleans.reserve(static_cast<std::size_t>(bool_count));
  // Only 1 is true; a cancelled flag, stored as another value, reads as false.
  for (int i = 0; i < bool_count; ++i) t.booleans.push_back(r.Byte() == 1);
  r.Align();
  t.numbers.reserve(static_cast<std::size_t>(num_count));
  for (int i = 0; i < num_count; ++i) t.numbers.push_back(r.Int(wide));
  // The offsets come before the table they point into, so they are kept until it has been read.
  std::vector<int> offsets;
  offsets.reserve(static_cast<std::size_t>(str_count));
  for (int i = 0; i < str_count; ++i) offsets.push_back(r.Short());
  const std::string_view table = r.Take(static_cast<std::size_t>(table_size));
  if (!r.Ok()) return std::nullopt;
  for (int off : offsets) t.strings.push_back(StringAt(table, off));

  // The extended part: counts, then values, then value offsets and name offsets.
  r.Align();
  // An entry without extended capabilities ends here: these reads fail and the standard part is
  // returned as it is.
  const int eb = r.Short(), en = r.Short(), es = r.Short(), items = r.Short(), esize = r.Short();
  if (!r.Ok() || eb < 0 || en < 0 || es < 0 || items < 0 || esize < 0) return t;
  std::vector<std::int32_t> ebools, enums;
  for (int i = 0; i < eb; ++i) ebools.push_back(r.Byte());
  r.Align();
  for (int i = 0; i < en; ++i) enums.push_back(r.Int(wide));
  std::vector<int> value_offsets, name_offsets;
  for (int i = 0; i < es; ++i) value_offsets.push_back(r.Short());
  for (int i = 0; i < eb + en + es; ++i) name_offsets.push_back(r.Short());
  const std::string_view etable = r.Take(static_cast<std::size_t>(esize));
  if (!r.Ok()) return t;
  // Names follow the string values in the table.
  std::size_t names_start = 0;
  for (int off : value_offsets) {
    // Name offsets count from the end of the last value. With values "ab" at 0 and "c" at 3, the
    // ends are 3 and 5, so the names start at 5. Absent values do not move it.
    if (auto s = StringAt(etable, off)) names_start = std::max(names_start, off + s->size() + 1);
  }
  const std::string_view names = etable.substr(std::min(names_start, etable.size()));
  // Names are listed for booleans, then numbers, then strings, hence the subtractions from i. True
  // booleans are stored as the number 1 so that HasExtended finds them; false, negative or absent
  // values get no entry.
  for (int i = 0; i < eb + en + es; ++i) {
    const auto name = StringAt(names, name_offsets[static_cast<std::size_t>(i)]);
    if (!name) continue;
    if (i < eb) {
      if (ebools[static_cast<std::size_t>(i)] == 1) t.ext_numbers[*name] = 1;
    } else if (i < eb + en) {
      if (enums[static_cast<std::size_t>(i - eb)] >= 0)
        t.ext_numbers[*name] = enums[static_cast<std::size_t>(i - eb)];
    } else if (auto v = StringAt(etable, value_offsets[static_cast<std::size_t>(i - eb - en)])) {
      t.ext_strings[*name] = *v;
    }
  }
  return t;
}

std::optional<Terminfo> LoadTerminfo(std::string_view term) {
  // The name becomes the last part of a path, so a slash or a dot name would lead out of the
  // directories searched.
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." || term == "..")
    return std::nullopt;
  // The order is the precedence: the user's own settings come before the system directories, and
  // the first entry that parses wins.
  std::vector<std::string> dirs;
  if (const char* d = std::getenv("TERMINFO"); d && *d) dirs.emplace_back(d);
  if (const char* h = std::getenv("HOME"); h && *h) dirs.push_back(std::string(h) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list && *list) {
    std::string_view l = list;
    while (!l.empty()) {
      const auto colon = l.find(':');
      const auto part = l.substr(0, colon);
      // An empty item stands for the system directory: "/a::/b" gives /a, /usr/share/terminfo and
      // /b.
      dirs.emplace_back(part.empty() ? "/usr/share/terminfo" : std::string(part));
      if (colon == std::string_view::npos) break;
      l.remove_prefix(colon + 1);
    }
  }
  for (const char* d : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    dirs.emplace_back(d);
  char hex[3];
  // Entries are filed under their first character or its hex code, depending on the system: xterm
  // is sought as x/xterm, then as 78/xterm.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& d : dirs) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      std::string path = d;
      path.append("/").append(sub).append("/").append(term);
      if (auto bytes = ReadFile(path)) {
        // A file that does not parse does not end the search; the next candidate is tried.
        if (auto t = ParseTerminfo(*bytes)) return t;
      }
    }
  }
  return std::nullopt;
}

}  // namespace qx

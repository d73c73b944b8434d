/*
 * Turns the text of a key script into a list of keys and mouse steps, or into one error with its
 * line and column. ParseKeyScript runs a ScriptReader once over the text; Next picks a reader from
 * the character at hand, and that reader moves the shared offset past what it took. A name is
 * tried in a fixed table, then as Ctrl or Alt with a letter, then as a mouse step; quoted text
 * goes through code page 437 to KeyForChar. A delay waits for the next key token. The first fault
 * drops all that was gathered.
 */
#include <quorvantix/frontends/key_script.h>

#include <array>
#include <charconv>
#include <cstring>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/printable_text.h>

namespace qx {

namespace {

struct NamedEntry {
  std::string_view name;
  std::uint8_t scan, ch, shift;
  bool num_lock;
};

constexpr std::uint8_t kShift = bda::kLeftShift;
constexpr std::uint8_t kCtl = bda::kCtrl;
constexpr std::uint8_t kAl = bda::kAlt;

// The scan code is the one the BIOS reports for the combination, not always the key's own: End is
// 0x4F but CtrlEnd is 0x75. Keep the array size equal to the number of rows, since a spare row
// would have an empty name and match an empty token.
constexpr std::array<NamedEntry, 47> kNamed{{
    {"Esc", 0x01, 0x1B, 0, false},
    {"Enter", 0x1C, 0x0D, 0, false},
    {"Tab", 0x0F, 0x09, 0, false},
    {"ShiftTab", 0x0F, 0x00, kShift, false},
    {"Backspace", 0x0E, 0x08, 0, false},
    {"Space", 0x39, 0x20, 0, false},
    {"Up", 0x48, 0, 0, false},
    {"Down", 0x50, 0, 0, false},
    {"Left", 0x4B, 0, 0, false},
    {"Right", 0x4D, 0, 0, false},
    {"Home", 0x47, 0, 0, false},
    {"End", 0x4F, 0, 0, false},
    {"PgUp", 0x49, 0, 0, false},
    {"PgDn", 0x51, 0, 0, false},
    {"Ins", 0x52, 0, 0, false},
    {"Del", 0x53, 0, 0, false},
    {"F1", 0x3B, 0, 0, false},
    {"F2", 0x3C, 0, 0, false},
    {"F3", 0x3D, 0, 0, false},
    {"F4", 0x3E, 0, 0, false},
    {"F5", 0x3F, 0, 0, false},
    {"F6", 0x40, 0, 0, false},
    {"F7", 0x41, 0, 0, false},
    {"F8", 0x42, 0, 0, false},
    {"F9", 0x43, 0, 0, false},
    {"F10", 0x44, 0, 0, false},
    {"ShiftUp", 0x48, 0, kShift, false},
    {"ShiftDown", 0x50, 0, kShift, false},
    {"ShiftLeft", 0x4B, 0, kShift, false},
    {"ShiftRight", 0x4D, 0, kShift, false},
    {"CtrlC", 0x2E, 0x03, kCtl, false},
    {"CtrlEnd", 0x75, 0, kCtl, false},
    {"AltHome", 0x97, 0, kAl, false},
    {"KP0", 0x52, '0', 0, true},
    {"KP1", 0x4F, '1', 0, true},
    {"KP2", 0x50, '2', 0, true},
    {"KP3", 0x51, '3', 0, true},
    {"KP4", 0x4B, '4', 0, true},
    {"KP5", 0x4C, '5', 0, true},
    {"KP6", 0x4D, '6', 0, true},
    {"KP7", 0x47, '7', 0, true},
    {"KP8", 0x48, '8', 0, true},
    {"KP9", 0x49, '9', 0, true},
    {"CtrlBreak", 0x00, 0x00, kCtl, false},
    {"ShiftF1", 0x54, 0, kShift, false},
    {"AltX", 0x2D, 0, kAl, false},
    {"CtrlHome", 0x77, 0, kCtl, false},
}};

// Copies the names out of the table at compile time, so that the list KeyNames hands out cannot
// drift from the keys NamedKey finds.
constexpr std::array<std::string_view, kNamed.size()> MakeNames() {
  std::array<std::string_view, kNamed.size()> n{};
  for (std::size_t i = 0; i < kNamed.size(); ++i) n[i] = kNamed[i].name;
  return n;
}
constexpr auto kNames = MakeNames();

// US layout: the scan code of each printable ASCII character, and whether Shift types it.
struct CharKey {
  std::uint8_t scan;
  bool shift;
};

// Each row string lists neighbouring keys in scan code order, so the code is the row's first one
// plus the index. 'T' is at index 4 of the shifted second row: 0x10 + 4 = 0x14, with Shift. The
// order of characters in a string and its shifted twin must therefore match.
CharKey UsKey(char c) {
  static constexpr std::string_view kRow1 = "1234567890-=";
  static constexpr std::string_view kRow1s = "!@#$%^&*()_+";
  static constexpr std::string_view kRow2 = "qwertyuiop[]";
  static constexpr std::string_view kRow2s = "QWERTYUIOP{}";
  static constexpr std::string_view kRow3 = "asdfghjkl;'`";
  static constexpr std::string_view kRow3s = "ASDFGHJKL:\"~";
  static constexpr std::string_view kRow4 = "\\zxcvbnm,./";
  static constexpr std::string_view kRow4s = "|ZXCVBNM<>?";
  struct Row {
    std::string_view plain, shifted;
    std::uint8_t first;
  };
  static constexpr std::array<Row, 4> kRows{
      {{kRow1, kRow1s, 0x02}, {kRow2, kRow2s, 0x10}, {kRow3, kRow3s, 0x1E}, {kRow4, kRow4s, 0x2B}}};
  if (c == ' ') return {0x39, false};
  for (const Row& r : kRows) {
    if (auto i = r.plain.find(c); i != std::string_view::npos) {
      return {static_cast<std::uint8_t>(r.first + i), false};
    }
    if (auto i = r.shifted.find(c); i != std::string_view::npos) {
      return {static_cast<std::uint8_t>(r.first + i), true};
    }
  }
  // Scan code 0 means that no key types the character.
  return {0, false};
}

// Carriage return counts as a space, so scripts with CR LF line ends read the same as those with
// LF alone.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view kRandomize = "%randomize";

// The directive line at text[i] (its '%'): its seed into `seeds`, `i` left at the line's end.
// The reason it is refused, or empty.
std::string TakeDirective(std::string_view text, std::size_t& i,
                          std::vector<std::uint32_t>& seeds) {
  // The line is cut at its end first and at '#' second, so a comment after the seed is allowed and
  // one on a later line is not touched.
  std::size_t end = text.find('\n', i);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(i, end - i);
  if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
  std::size_t word = 0;
  while (word < line.size() && !IsSpace(line[word])) ++word;
  if (line.substr(0, word) != kRandomize) {
    return "unknown directive " + Quoted(line.substr(0, word)) + " (%randomize SEED)";
  }
  std::string_view value = line.substr(word);
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  std::uint32_t seed = 0;
  // Reading into an unsigned 32-bit value makes from_chars refuse a minus sign and anything above
  // 4294967295; the end check refuses trailing text such as "7 8".
  const auto [at, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
  if (value.empty() || ec != std::errc{} || at != value.data() + value.size()) {
    return "%randomize needs a seed from 0 to 4294967295, and nothing else on its line";
  }
  seeds.push_back(seed);
  // Stops on the newline itself, not after it, so that Next still sees it and counts the line.
  i = end;
  return "";
}

}  // namespace

// Holds the table's names only: the Ctrl and Alt letters that NamedKey works out, such as CtrlA,
// and the mouse steps are not listed.
std::span<const std::string_view> KeyNames() {
  return kNames;
}

std::optional<ScriptKey> NamedKey(std::string_view name) {
  for (const NamedEntry& e : kNamed) {
    if (e.name == name) return ScriptKey{{e.scan, e.ch, e.shift}, std::nullopt, e.num_lock};
  }
  // Ctrl or Alt with a letter, CtrlA to CtrlZ and AltA to AltZ: the letter's scan code, with
  // the control code for Ctrl and no character for Alt, as the keyboard BIOS gives them.
  for (const auto& [prefix, mod] : {std::pair{std::string_view("Ctrl"), kCtl}, {"Alt", kAl}}) {
    if (name.size() == prefix.size() + 1 && name.starts_with(prefix)) {
      const char letter = name.back();
      // Only capitals count, so Ctrla and Ctrl1 are no key names.
      if (letter < 'A' || letter > 'Z') return std::nullopt;
      // UsKey is asked for the small letter, which needs no Shift. CtrlA gives scan code 0x1E with
      // character 1, AltA the same scan code with character 0.
      const std::uint8_t scan = UsKey(static_cast<char>(letter - 'A' + 'a')).scan;
      const auto ch = static_cast<std::uint8_t>(mod == kCtl ? letter - 'A' + 1 : 0);
      return ScriptKey{{scan, ch, mod}, std::nullopt, false};
    }
  }
  return std::nullopt;
}

MouseStepResult MouseStep(std::string_view token) {
  const std::size_t at = token.find('@');
  if (at == std::string_view::npos) return {};
  struct Action {
    std::string_view name;
    std::uint8_t first, then;  // the buttons of the first report and, unless 0xFF, a second
  };
  static constexpr std::array<Action, 8> kActions{{
      {"Move", 0, 0xFF},
      {"Press", kMouseLeft, 0xFF},
      {"Drag", kMouseLeft, 0xFF},
      {"Release", 0, 0xFF},
      {"Click", kMouseLeft, 0},
      {"RightPress", kMouseRight, 0xFF},
      {"RightDrag", kMouseRight, 0xFF},
      {"RightClick", kMouseRight, 0},
  }};
  const std::string_view name = token.substr(0, at), cell = token.substr(at + 1);
  const Action* action = nullptr;
  for (const Action& a : kActions) {
    if (a.name == name) action = &a;
  }
  // A token without '@' or with an unknown action returns neither step nor error, which lets the
  // caller report it as an unknown key; only a bad cell earns a message of its own.
  if (!action) return {};
  const std::size_t comma = cell.find(',');
  unsigned col = 0, row = 0;
  const auto read = [](std::string_view digits, unsigned& v) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return ec == std::errc{} && end == digits.data() + digits.size() && v >= 1 && v <= 255;
  };
  // The test for a missing comma must come first, as the substr calls rely on its position. A
  // second comma is left unread by the row's number and so refused.
  if (comma == std::string_view::npos || !read(cell.substr(0, comma), col) ||
      !read(cell.substr(comma + 1), row)) {
    return {std::nullopt, Quoted(token) + ": the cell must be COLUMN,ROW, each from 1 to 255"};
  }
  ScriptKey step{};
  // Script cells count from 1, reports from 0: Click@12,5 becomes column 11, row 4, first with the
  // left button down and then with none.
  const auto c = static_cast<std::uint16_t>(col - 1), r = static_cast<std::uint16_t>(row - 1);
  step.mouse[0] = {c, r, action->first};
  step.mouse_reports = 1;
  if (action->then != 0xFF) {
    step.mouse[1] = {c, r, action->then};
    step.mouse_reports = 2;
  }
  return {step, {}};
}

// Only 0x20 to 0x7E have a key here; control codes, 0x7F and the upper half of the code page take
// the Alt form with scan code 0.
KeyStroke KeyForChar(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) {
    const CharKey k = UsKey(static_cast<char>(ch));
    return {k.scan, ch, static_cast<std::uint8_t>(k.shift ? bda::kLeftShift : 0)};
  }
  return {0, ch, bda::kAlt};
}

// Writes a line that TakeDirective reads back to the same seed.
std::string RandomizeDirective(std::uint32_t seed) {
  return std::string(kRandomize) + " " + std::to_string(seed);
}

std::string KeyScriptError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

namespace {

// A fault of the script: where it is (an offset into the text) and what it is.
struct ScriptFault {
  std::size_t at;
  std::string message;
};

// Reads a key script token by token; each token's reader leaves `i` after it.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : text_(text) {}

  // Every pass of Next either moves the offset on or returns a fault, which is what ends the loop.
  // The result is moved out at the end, so a reader serves for one run.
  KeyScriptResult Run() {
    while (i_ < text_.size()) {
      if (std::optional<ScriptFault> fault = Next()) return Fail(std::move(*fault));
    }
    if (pending_after_) return Fail({i_, "'+' delay with no key after it"});
    return std::move(result_);
  }

 private:
  using Fault = std::optional<ScriptFault>;

  // One token, or the space, line end or comment before it.
  Fault Next() {
    const char c = text_[i_];
    if (c == '\n') {
      ++line_;
      line_start_ = ++i_;
      return std::nullopt;
    }
    if (IsSpace(c)) {
      ++i_;
      return std::nullopt;
    }
    if (c == '#') {
      while (i_ < text_.size() && text_[i_] != '\n') ++i_;
      return std::nullopt;
    }
    if (c == '%') return Directive();
    if (c == '+') return Delay();
    return Keys();
  }

  Fault Directive() {
    const std::size_t start = i_;
    // A directive types no key, so a delay standing before it would have nothing to apply to.
    if (pending_after_) return ScriptFault{start, "'+' delay with no key after it"};
    if (std::string why = TakeDirective(text_, i_, result_.randomize_seeds); !why.empty())
      return ScriptFault{start, std::move(why)};
    return std::nullopt;
  }

  // +MS: the next key is typed ahead, MS milliseconds after the one before.
  Fault Delay() {
    const std::size_t start = i_;
    const std::size_t j = DigitsEnd(i_ + 1);
    if (j == i_ + 1) return ScriptFault{start, "'+' must be followed by milliseconds"};
    long ms = 0;
    const auto [_, ec] = std::from_chars(text_.data() + i_ + 1, text_.data() + j, ms);
    // Digits too many for a long are caught by the error code, the rest by the limit. The delay is
    // then scaled to microseconds: +250 is kept as 250000.
    if (ec != std::errc{} || ms > 100'000'000)
      return ScriptFault{start, "type-ahead delay too long"};
    pending_after_ = Micros{ms} * 1000;
    i_ = j;
    return std::nullopt;
  }

  // A key name or "text", its repeat count, and the keys it types.
  Fault Keys() {
    const std::size_t start = i_;
    std::vector<ScriptKey> keys;
    if (Fault fault = text_[i_] == '"' ? Text(keys) : Named(keys)) return fault;
    long repeat = 1;
    if (Fault fault = Repeat(repeat)) return fault;
    // Catches tokens run together, such as "ab"Enter or F1*3x; a key must be followed by white
    // space, a comment or the end.
    if (i_ < text_.size() && !IsSpace(text_[i_]) && text_[i_] != '#')
      return ScriptFault{i_, "unexpected character after a key"};
    // Checked before anything is appended, so a large repeat is refused without first taking the
    // memory.
    if (result_.keys.size() + keys.size() * static_cast<std::size_t>(repeat) > kMaxScriptKeys)
      return TooMany(start);
    // The whole token repeats, not each character: "ab"*2 types a, b, a, b. A delay before it
    // applies to all four keys, not just the first.
    for (long r = 0; r < repeat; ++r) {
      for (ScriptKey k : keys) {
        k.after = pending_after_;
        result_.keys.push_back(k);
      }
    }
    pending_after_.reset();
    return std::nullopt;
  }

  // "text": each character with its key.
  Fault Text(std::vector<ScriptKey>& keys) {
    const std::size_t start = i_;
    std::size_t j = i_ + 1;
    std::string typed;
    for (;; ++j) {
      if (j >= text_.size() || text_[j] == '\n') return ScriptFault{start, "unterminated text"};
      if (text_[j] == '"') break;
      // A backslash escapes only a quote or another backslash; before any other character it is
      // typed as itself.
      if (text_[j] == '\\' && j + 1 < text_.size() && (text_[j + 1] == '"' || text_[j + 1] == '\\'))
        ++j;
      typed += text_[j];
    }
    i_ = j + 1;
    // It would type nothing, and a delay before it would be lost without a word.
    if (typed.empty()) return ScriptFault{start, "empty text types no key"};
    std::size_t p = 0;
    while (p < typed.size()) {
      const std::size_t at = p;
      const auto g = NextUtf8(typed, p);
      if (!g) return ScriptFault{start, "text is not valid UTF-8"};
      const auto code = UnicodeToCp437(*g);
      // Control characters such as a tab inside the quotes are refused, whatever the code page
      // holds for them; 0 alone passes this second test.
      if (!code || (*g < 0x20 && *g != 0))
        return ScriptFault{start + 1 + at, "character with no key in code page 437"};
      // Equality is enough, as keys are added one at a time and Keys never lets the result grow
      // past the limit.
      if (result_.keys.size() + keys.size() == kMaxScriptKeys) return TooMany(start);
      keys.push_back({KeyForChar(*code), std::nullopt, false});
    }
    return std::nullopt;
  }

  // A key's name, or a mouse step.
  Fault Named(std::vector<ScriptKey>& keys) {
    const std::size_t start = i_;
    // The name also ends at '*' and '#', so Click@12,5*2 is looked up as Click@12,5 and Repeat
    // finds the star.
    std::size_t j = i_;
    while (j < text_.size() && !IsSpace(text_[j]) && text_[j] != '*' && text_[j] != '#') ++j;
    const std::string_view name = text_.substr(i_, j - i_);
    auto key = NamedKey(name);
    if (!key) {
      MouseStepResult mouse = MouseStep(name);
      if (!mouse.error.empty()) return ScriptFault{start, mouse.error};
      key = mouse.step;
    }
    if (!key) return ScriptFault{start, "unknown key " + Quoted(name)};
    keys.push_back(*key);
    i_ = j;
    return std::nullopt;
  }

  // *N after a key.
  Fault Repeat(long& repeat) {
    // Without a star the count stays at the 1 that Keys put there.
    if (i_ >= text_.size() || text_[i_] != '*') return std::nullopt;
    const std::size_t j = DigitsEnd(i_ + 1);
    if (j == i_ + 1) return ScriptFault{i_, "'*' must be followed by a count"};
    const auto [_, ec] = std::from_chars(text_.data() + i_ + 1, text_.data() + j, repeat);
    if (ec != std::errc{} || repeat < 1 || repeat > kMaxRepeat)
      return ScriptFault{i_, "repeat count must be from 1 to " + std::to_string(kMaxRepeat)};
    i_ = j;
    return std::nullopt;
  }

  // Returns its argument when no digit stands there, which callers use to spot a missing number.
  // As the range holds digits only, from_chars meets no sign and its end pointer can be ignored.
  std::size_t DigitsEnd(std::size_t j) const {
    while (j < text_.size() && text_[j] >= '0' && text_[j] <= '9') ++j;
    return j;
  }

  static ScriptFault TooMany(std::size_t at) {
    return {at, "the script types more than " + std::to_string(kMaxScriptKeys) + " keys"};
  }

  // Starts from a fresh result, so no keys or seeds come with an error. The column counts bytes
  // from 1: a fault at offset 14 on a line starting at 10 is column 5. This relies on no token
  // crossing a line end.
  KeyScriptResult Fail(ScriptFault fault) {
    KeyScriptResult failed;
    failed.error = KeyScriptError{line_, static_cast<int>(fault.at - line_start_) + 1,
                                  std::move(fault.message)};
    return failed;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  int line_ = 1;
  std::size_t line_start_ = 0;
  // Set by Delay and cleared by Keys once its keys have it; still set at a directive or at the end
  // of the text, it is a fault.
  std::optional<Micros> pending_after_;
  KeyScriptResult result_;
};

}  // namespace

KeyScriptResult ParseKeyScript(std::string_view text) {
  return ScriptReader(text).Run();
}

}  // namespace qx

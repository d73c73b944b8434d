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
  return {0, false};
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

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
      if (letter < 'A' || letter > 'Z') return std::nullopt;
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
  if (!action) return {};
  const std::size_t comma = cell.find(',');
  unsigned col = 0, row = 0;
  const auto read = [](std::string_view digits, unsigned& v) {
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return ec == std::errc{} && end == digits.data() + digits.size() && v >= 1 && v <= 255;
  };
  if (comma == std::string_view::npos || !read(cell.substr(0, comma), col) ||
      !read(cell.substr(comma + 1), row)) {
    return {std::nullopt, Quoted(token) + ": the cell must be COLUMN,ROW, each from 1 to 255"};
  }
  ScriptKey step{};
  const auto c = static_cast<std::uint16_t>(col - 1), r = static_cast<std::uint16_t>(row - 1);
  step.mouse[0] = {c, r, action->first};
  step.mouse_reports = 1;
  if (action->then != 0xFF) {
    step.mouse[1] = {c, r, action->then};
    step.mouse_reports = 2;
  }
  return {step, {}};
}

KeyStroke KeyForChar(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) {
    const CharKey k = UsKey(static_cast<char>(ch));
    return {k.scan, ch, static_cast<std::uint8_t>(k.shift ? bda::kLeftShift : 0)};
  }
  return {0, ch, bda::kAlt};
}

std::string KeyScriptError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

KeyScriptResult ParseKeyScript(std::string_view text) {
  KeyScriptResult result;
  int line = 1;
  std::size_t line_start = 0;
  std::size_t i = 0;
  std::optional<Micros> pending_after;
  auto fail = [&](std::size_t at, std::string msg) {
    result.error = KeyScriptError{line, static_cast<int>(at - line_start) + 1, std::move(msg)};
    result.keys.clear();
    return result;
  };
  auto too_many = [&](std::size_t at) {
    return fail(at, "the script types more than " + std::to_string(kMaxScriptKeys) + " keys");
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = ++i;
      continue;
    }
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    const std::size_t start = i;
    if (c == '+') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      if (j == i + 1) return fail(start, "'+' must be followed by milliseconds");
      long ms = 0;
      const auto [_, ec] = std::from_chars(text.data() + i + 1, text.data() + j, ms);
      if (ec != std::errc{} || ms > 100'000'000) return fail(start, "type-ahead delay too long");
      pending_after = Micros{ms} * 1000;
      i = j;
      continue;
    }
    std::vector<ScriptKey> keys;
    if (c == '"') {
      std::size_t j = i + 1;
      std::string typed;
      for (;; ++j) {
        if (j >= text.size() || text[j] == '\n') return fail(start, "unterminated text");
        if (text[j] == '"') break;
        if (text[j] == '\\' && j + 1 < text.size() && (text[j + 1] == '"' || text[j + 1] == '\\')) {
          ++j;
        }
        typed += text[j];
      }
      i = j + 1;
      std::size_t p = 0;
      const std::string t = typed;
      while (p < t.size()) {
        const std::size_t at = p;
        const auto g = NextUtf8(t, p);
        if (!g) return fail(start, "text is not valid UTF-8");
        const auto code = UnicodeToCp437(*g);
        if (!code || (*g < 0x20 && *g != 0)) {
          return fail(start + 1 + at, "character with no key in code page 437");
        }
        if (result.keys.size() + keys.size() == kMaxScriptKeys) return too_many(start);
        keys.push_back({KeyForChar(*code), std::nullopt, false});
      }
    } else {
      std::size_t j = i;
      while (j < text.size() && !IsSpace(text[j]) && text[j] != '*' && text[j] != '#') ++j;
      const std::string_view name = text.substr(i, j - i);
      auto key = NamedKey(name);
      if (!key) {
        MouseStepResult mouse = MouseStep(name);
        if (!mouse.error.empty()) return fail(start, mouse.error);
        key = mouse.step;
      }
      if (!key) return fail(start, "unknown key " + Quoted(name));
      keys.push_back(*key);
      i = j;
    }
    long repeat = 1;
    if (i < text.size() && text[i] == '*') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      if (j == i + 1) return fail(i, "'*' must be followed by a count");
      const auto [_, ec] = std::from_chars(text.data() + i + 1, text.data() + j, repeat);
      if (ec != std::errc{} || repeat < 1 || repeat > kMaxRepeat) {
        return fail(i, "repeat count must be from 1 to " + std::to_string(kMaxRepeat));
      }
      i = j;
    }
    if (i < text.size() && !IsSpace(text[i]) && text[i] != '#') {
      return fail(i, "unexpected character after a key");
    }
    if (result.keys.size() + keys.size() * static_cast<std::size_t>(repeat) > kMaxScriptKeys) {
      return too_many(start);
    }
    for (long r = 0; r < repeat; ++r) {
      for (ScriptKey k : keys) {
        k.after = pending_after;
        result.keys.push_back(k);
      }
    }
    pending_after.reset();
  }
  if (pending_after) return fail(i, "'+' delay with no key after it");
  return result;
}

}  // namespace qx

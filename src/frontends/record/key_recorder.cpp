// Recording the keys of a run as a key script.
#include <quorvantix/frontends/record/key_recorder.h>

#include <cstdio>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

// Tokens written on one line before the next begins, so that a long run stays readable.
constexpr int kTokensPerLine = 12;

// The character that `key` types inside a quoted text, if it is one that the script would type
// with this very key.
std::optional<char32_t> TextChar(const KeyStroke& key) {
  if (key.ch < 0x20 || key.ch == 0x7F) return std::nullopt;
  if (!(KeyForChar(key.ch) == key)) return std::nullopt;
  return Cp437ToUnicode(key.ch);
}

void AppendQuoted(std::string& out, char32_t c) {
  if (c == U'"' || c == U'\\') out += '\\';
  AppendUtf8(out, c);
}

}  // namespace

std::optional<std::string> KeyToken(const KeyStroke& key, bool num_lock) {
  for (std::string_view name : KeyNames()) {
    const auto named = NamedKey(name);
    if (named && named->key == key && named->num_lock == num_lock) return std::string(name);
  }
  if (num_lock) return std::nullopt;
  if (const auto c = TextChar(key)) {
    std::string token = "\"";
    AppendQuoted(token, *c);
    return token + "\"";
  }
  return std::nullopt;
}

void KeyRecorder::CloseText() {
  if (text_.empty()) return;
  if (on_line_ > 0) script_ += ' ';
  script_ += '"' + text_ + '"';
  text_.clear();
  if (++on_line_ >= kTokensPerLine) {
    script_ += '\n';
    on_line_ = 0;
  }
}

std::optional<Micros> KeyRecorder::After(Micros now, bool at_key_wait) {
  // Typed-ahead input is timed from where the replay will have given the input before it, so
  // that the milliseconds' rounding does not add up over a run of it.
  if (at_key_wait) {
    last_at_ = now;
    return std::nullopt;
  }
  const Micros after = (now - last_at_ + 500) / 1000 * 1000;
  last_at_ += after;
  return after;
}

void KeyRecorder::Write(const std::string& name, std::optional<Micros> after) {
  CloseText();
  std::string token;
  if (after) token = "+" + std::to_string(*after / 1000) + " ";
  token += name;
  if (on_line_ > 0) script_ += after ? "\n" : " ";
  if (after) on_line_ = 0;
  script_ += token;
  if (++on_line_ >= kTokensPerLine) {
    script_ += '\n';
    on_line_ = 0;
  }
}

void KeyRecorder::Add(const KeyStroke& key, bool num_lock, Micros now, bool at_key_wait) {
  const std::optional<Micros> after = After(now, at_key_wait);
  // Space and the printable characters typed at waits join the text being typed.
  if (!after && !num_lock) {
    if (const auto c = TextChar(key)) {
      AppendQuoted(text_, *c);
      return;
    }
  }
  if (const auto name = KeyToken(key, num_lock)) return Write(*name, after);
  // Not to be typed by the replay; said so where it would have been.
  CloseText();
  char what[64];
  std::snprintf(what, sizeof what, "# a key the script cannot type: scan %02Xh, char %02Xh\n",
                key.scan, key.ch);
  if (on_line_ > 0) script_ += '\n';
  script_ += what;
  on_line_ = 0;
}

void KeyRecorder::AddMouse(const MouseReport& report, Micros now, bool at_key_wait) {
  const std::optional<Micros> after = After(now, at_key_wait);
  const auto gained = [&](std::uint8_t b) {
    return (report.buttons & b) != 0 && (mouse_buttons_ & b) == 0;
  };
  const char* action = (report.buttons & kMouseLeft) != 0 ? (gained(kMouseLeft) ? "Press" : "Drag")
                       : (report.buttons & kMouseRight) != 0
                           ? (gained(kMouseRight) ? "RightPress" : "RightDrag")
                       : mouse_buttons_ != 0 ? "Release"
                                             : "Move";
  mouse_buttons_ = report.buttons;
  Write(std::string(action) + "@" + std::to_string(report.column + 1) + "," +
            std::to_string(report.row + 1),
        after);
}

std::string KeyRecorder::Script() const {
  KeyRecorder done = *this;
  done.CloseText();
  if (done.on_line_ > 0) done.script_ += '\n';
  return done.script_;
}

}  // namespace qx

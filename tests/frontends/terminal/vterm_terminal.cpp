/*
 * Keeps an in-memory terminal for tests: bytes written go through libvterm, whose screen can then
 * be read back cell by cell. Answers to queries gather in one reply buffer, filled by libvterm's
 * output callback and by the protocol answers added here, and the next wait hands them over before
 * any typed key. Cursor visibility, cursor shape and the alternate screen are tracked through
 * libvterm's property callback.
 */
#include "frontends/terminal/vterm_terminal.h"

#if defined(QX_HAVE_VTERM)

#include <quorvantix/frontends/headless.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/runtime.h>

namespace qx::test {

namespace {
// A program that waits this often for input that never comes has been left without keys.
constexpr int kIdleWaitLimit = 10'000;
}  // namespace

VtermTerminal::VtermTerminal(unsigned cols, unsigned rows, std::function<Micros()> clock,
                             std::function<void(Micros)> sleep)
    : cols_(cols), rows_(rows), clock_(std::move(clock)), sleep_(std::move(sleep)) {
  vt_ = vterm_new(static_cast<int>(rows), static_cast<int>(cols));
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermTerminal::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to this struct, so it is a member that lives as long as the screen.
  // It is set before the reset so that the properties the reset announces reach OnTermProp.
  callbacks_.settermprop = &VtermTerminal::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermTerminal::~VtermTerminal() {
  vterm_free(vt_);
}

void VtermTerminal::OnOutput(const char* s, size_t len, void* user) {
  static_cast<VtermTerminal*>(user)->replies_.append(s, len);
}

int VtermTerminal::OnTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<VtermTerminal*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      self->cursor_visible_ = val->boolean;
      break;
    case VTERM_PROP_CURSORSHAPE:
      self->cursor_shape_ = val->number;
      break;
    case VTERM_PROP_ALTSCREEN:
      self->alt_screen_ = val->boolean;
      break;
    default:
      break;
  }
  return 1;
}

void VtermTerminal::Write(std::string_view bytes) {
  ++writes_;
  all_.append(bytes);
  std::string fed(bytes);
  // The answers of the protocols offered come before libvterm's own, as a terminal sends them
  // in the order asked.
  if (kitty_ && fed.find("\x1b[?u") != std::string::npos) replies_ += "\x1b[?0u";
  if (const auto at = fed.find("\x1b[?2026$p"); synchronized_ && at != std::string::npos) {
    replies_ += "\x1b[?2026;2$y";
    // Cuts out the 9 bytes of the query so that libvterm cannot answer it a second time.
    fed.erase(at, 9);
  }
  vterm_input_write(vt_, fed.data(), fed.size());
  vterm_screen_flush_damage(screen_);
}

// Pending replies return at once, without sleeping or using up a key. A zero timeout only polls,
// so it takes no key either. A negative timeout waits without limit: with no key queued and no
// resize to report, it halts the program at once. Timed waits halt it on the 10,001st that finds
// nothing, counted since the last key.
bool VtermTerminal::Await(std::string& input, Micros timeout) {
  const bool r = resized_;
  resized_ = false;
  if (!replies_.empty()) {
    input += replies_;
    replies_.clear();
    return r;
  }
  if (timeout == 0 || released_) return r;
  if (timeout > 0) sleep_(timeout);
  if (!typed_.empty()) {
    input += typed_.front();
    typed_.pop_front();
    idle_waits_ = 0;
  } else if (!r && (timeout < 0 || ++idle_waits_ > kIdleWaitLimit)) {
    Halt(kExitScriptExhausted);  // the program waits for keys the test did not type
  }
  return r;
}

void VtermTerminal::Resize(unsigned cols, unsigned rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, static_cast<int>(rows), static_cast<int>(cols));
  resized_ = true;
}

VtermTerminal::Cell VtermTerminal::At(unsigned col, unsigned row) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{static_cast<int>(row), static_cast<int>(col)}, &c);
  // An empty cell holds 0 and reads as a space; of a cell with combining marks only the first code
  // point is kept.
  return {c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]),
          c.fg,
          c.bg,
          c.attrs.underline != 0,
          c.attrs.bold != 0,
          c.attrs.reverse != 0};
}

std::string VtermTerminal::RowText(unsigned row) const {
  std::string s;
  for (unsigned c = 0; c < cols_; ++c) AppendUtf8(s, At(c, row).glyph);
  return s;
}

TermCursor VtermTerminal::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  TermCursor t;
  t.visible = cursor_visible_;
  t.col = static_cast<unsigned>(pos.col);
  t.row = static_cast<unsigned>(pos.row);
  // Every shape other than underline, a bar included, is reported as a block.
  t.shape = cursor_shape_ == VTERM_PROP_CURSORSHAPE_UNDERLINE ? CursorShape::kUnderline
                                                              : CursorShape::kBlock;
  return t;
}

}  // namespace qx::test

#endif  // QX_HAVE_VTERM

// A real terminal emulator (libvterm) behind the terminal front end's I/O: what the front end
// writes is parsed and drawn by libvterm, libvterm's answers to queries come back as input,
// and keys queued by the test are typed whenever the front end waits for input.
#pragma once

#if defined(QX_HAVE_VTERM)

#include <vterm.h>

#include <deque>
#include <functional>
#include <string>

#include <quorvantix/frontends/terminal/term_frame.h>
#include <quorvantix/frontends/terminal/terminal_io.h>

namespace qx::test {

class VtermTerminal final : public TerminalIo {
 public:
  // `clock` reads the time; `sleep` lets time pass while the front end waits for input.
  VtermTerminal(unsigned cols, unsigned rows, std::function<Micros()> clock,
                std::function<void(Micros)> sleep);
  ~VtermTerminal() override;
  VtermTerminal(const VtermTerminal&) = delete;
  VtermTerminal& operator=(const VtermTerminal&) = delete;

  void Write(std::string_view bytes) override;
  bool Await(std::string& input, Micros timeout) override;
  TermSize Size() override { return {cols_, rows_}; }
  Micros Now() override { return clock_(); }
  void Release() override { released_ = true; }

  // Typed one string at a time, each when the front end next waits for input, after the
  // time it waits for has passed.
  void Type(std::string bytes) { typed_.push_back(std::move(bytes)); }
  std::size_t KeysLeft() const { return typed_.size(); }
  // Answer as a terminal with the kitty keyboard protocol and synchronized output would
  // (libvterm has neither).
  void Offer(bool kitty, bool synchronized) {
    kitty_ = kitty;
    synchronized_ = synchronized;
  }
  // The window changes size; the front end hears of it at its next wait.
  void Resize(unsigned cols, unsigned rows);

  struct Cell {
    char32_t glyph;
    VTermColor fg, bg;
    bool underline;
    bool bold = false, reverse = false;
  };
  Cell At(unsigned col, unsigned row) const;
  std::string RowText(unsigned row) const;  // UTF-8
  TermCursor Cursor() const;
  bool AltScreen() const { return alt_screen_; }
  bool Released() const { return released_; }
  const std::string& AllOutput() const { return all_; }
  std::size_t Writes() const { return writes_; }

 private:
  static void OnOutput(const char* s, size_t len, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* val, void* user);

  unsigned cols_, rows_;
  std::function<Micros()> clock_;
  std::function<void(Micros)> sleep_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  std::string replies_;
  std::deque<std::string> typed_;
  bool resized_ = false;
  bool kitty_ = false, synchronized_ = false;
  bool released_ = false;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  int idle_waits_ = 0;
  std::size_t writes_ = 0;
  std::string all_;
};

}  // namespace qx::test

#endif  // QX_HAVE_VTERM

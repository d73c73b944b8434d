// The terminal front end: the emulated text screen drawn in the terminal the program runs in,
// and the terminal's keys handed over as PC keys. Each frame is diffed against what the
// terminal shows and written at once (inside synchronized output where the terminal has it),
// at most 60 times a second. Waiting for input sleeps in poll(2) on the terminal. When the
// terminal hangs up, the front end reports the end of the run as after a SIGHUP (exit code
// 129), with nobody left to see the display.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <quorvantix/frontends/raster/blink_phase.h>
#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/frontends/terminal/frame_encoder.h>
#include <quorvantix/frontends/terminal/graphics_probe.h>
#include <quorvantix/frontends/terminal/key_decoder.h>
#include <quorvantix/frontends/terminal/screen_compose.h>
#include <quorvantix/frontends/terminal/terminal_capabilities.h>
#include <quorvantix/frontends/terminal/terminal_image.h>
#include <quorvantix/frontends/terminal/terminal_io.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

// The exit code of a run whose terminal went away, as a shell reports one ended by SIGHUP.
inline constexpr int kExitHangUp = 128 + SIGHUP;

struct TerminalOptions {
  ColorMode colors = ColorMode::kTrueColor;
  TerminalCapabilities caps;  // what the terminal's entry says it can do
  // How graphics modes are shown; the demo's --graphics gives auto. Half blocks unless asked.
  GraphicsChoice graphics = GraphicsChoice::kBlocks;
  // Told, once the terminal is given back, of what the user should know about the run (images
  // asked for that the terminal never said it shows).
  std::function<void(const std::string&)> warn;
  std::vector<SequenceKey> keys;  // the terminal's own key strings (terminfo)
  Micros esc_timeout = KeyDecoder::kDefaultEscTimeout;
  Micros frame_interval = 1'000'000 / 60;
  // How long to wait at start-up for the terminal's answers to what it is asked.
  Micros reply_timeout = 300'000;
  // At the end, the last screen is printed into the terminal's normal screen, as the PC
  // leaves its screen to DOS.
  bool keep_final_screen = true;
  // For the benchmark: also count what a full repaint of every frame would have written.
  bool measure_full_repaint = false;
};

// What the environment (TERM, COLORTERM) and the terminfo entry say about the terminal.
struct TerminalTraits {
  ColorMode colors = ColorMode::kTerminal;
  std::vector<SequenceKey> keys;
};
TerminalTraits DetectTerminal(const std::function<const char*(const char*)>& getenv);

struct TerminalStats {
  std::uint64_t frames = 0;
  std::uint64_t bytes = 0;               // written for frames
  std::uint64_t full_repaint_bytes = 0;  // with measure_full_repaint
  Micros last_frame_at = 0;
  bool last_frame_blink_visible = true;
  int key_waits = 0;
  bool kitty = false;         // the kitty keyboard protocol is on
  bool synchronized = false;  // frames are wrapped in synchronized output
  GraphicsProtocol graphics = GraphicsProtocol::kBlocks;  // how graphics modes are shown
};

class TerminalFrontend final : public Frontend {
 public:
  TerminalFrontend(std::unique_ptr<TerminalIo> io, TerminalOptions options);

  void Start(const DisplayView& view) override;
  void Stop(const DisplayView& view, int exit_code) override;
  void Present(const DisplayView& view, int key_wait) override;
  FrontendInput TakeInput(const InputRequest& request) override;
  // Where the terminal's entry says it reports the mouse (kmous).
  bool HasMouse() const override { return options_.caps.mouse; }
  std::optional<Micros> NextWake() const override;
  std::optional<FrontendEnd> Ended() const override;
  // The bell at once (the PC's keyboard beeps at a full buffer too); the message once the
  // terminal is given back, where it can be read.
  void KeysRefused(std::size_t count, std::size_t waiting) override;

  const TerminalStats& stats() const { return stats_; }

 private:
  void Handshake();
  // The keys, lock keys and mouse reports the terminal sent, as the machine's input.
  void Deliver(const DecodedInput& from, FrontendInput& to);
  // The terminal is too small for the text screen last presented: the person sees only a
  // notice, keys typed are held back until the screen can be seen, and the mouse is not given.
  bool ScreenHidden();
  void TellKeysRefused() const;
  // A mouse report as the PC screen's cell and the buttons now down; nothing for the wheel, or
  // before the program asked for the mouse.
  std::optional<MouseReport> MouseOf(const TerminalMouse& m);
  void Draw(const DisplayView& view, bool force);
  std::string FinalScreen(const DisplayView& view) const;

  std::unique_ptr<TerminalIo> io_;
  TerminalOptions options_;
  KeyDecoder decoder_;
  FrameEncoder encoder_;
  TermSize size_;
  DisplaySnapshot seen_;  // what the last frame was made from
  bool seen_blink_visible_ = true;
  bool redraw_ = true;
  bool pending_ = false;  // the screen changed but the frame had to wait for its slot
  BlinkPace blink_;       // how the screen's text blinks (the cursor is the terminal's)
  Micros next_frame_ = 0;
  int drawn_for_key_wait_ = 0;  // the key wait whose screen was put on the terminal whole
  bool answers_ = false;        // the terminal answered the start-up queries
  std::string enter_, leave_;   // the terminal's modes in and out, as the io restores them
  DecodedInput early_;          // keys typed while the terminal was being asked
  TerminalStats stats_;
  std::optional<TerminalImage> image_;  // graphics modes as images, where the terminal has them
  MosaicLook mosaic_;                   // graphics modes without images
  // Images asked for that the terminal never said it shows: the bottom row says so.
  std::string unconfirmed_;
  bool mouse_on_ = false;           // the terminal reports the mouse
  std::uint8_t mouse_buttons_ = 0;  // the buttons down, as its reports told
  ScreenPlace mouse_place_;         // where the PC screen lay at the last Present
  unsigned mouse_screen_cols_ = 80, mouse_screen_rows_ = 25;
  bool graphics_shown_ = false;  // the last view was a graphics mode (scaled to any terminal)
  std::size_t keys_refused_ = 0, keys_waiting_ = 0;
};

// The terminal front end on the process's terminal; nullptr with `error` when there is none,
// or when TERM names (or fails to name) a terminal it cannot draw on. `colors` overrides the
// detected colour mode; `esc_timeout_ms` the Esc timeout; `graphics` chooses how graphics modes
// are shown; `warn` is told, before the screen opens, of a TERM taken as xterm for want of its
// entry.
std::unique_ptr<Frontend> MakeTerminalFrontend(std::optional<ColorMode> colors,
                                               std::optional<unsigned> esc_timeout_ms,
                                               GraphicsChoice graphics,
                                               const std::function<void(const std::string&)>& warn,
                                               std::string& error);

}  // namespace qx

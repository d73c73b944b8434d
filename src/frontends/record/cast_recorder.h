// An asciicast v2 recording of a run (the format asciinema plays and converts): the PC screen as
// the terminal front end would draw it in a terminal of 80 x N, in the chosen colours, the
// bytes it would write as "o" events at the demo's clock time, and an "m" marker "key wait N"
// at each key wait. The header names the size, and the colour mode in "env" as a player reads
// it (TERM, and COLORTERM=truecolor for 24-bit colour), with the PC palette as the "theme" when
// the sixteen ANSI colours are loaded with it. Frames come at most 60 times a second, as in the
// terminal; at a key wait the screen is always up to date. The last event is at the end of the
// run, so that the recording lasts as long as the run's clock.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <quorvantix/frontends/record/view_copy.h>
#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/frontends/terminal/frame_encoder.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/output_files.h>

namespace qx {

// `text` as a JSON string, quotes included: every control character (C0, DEL and C1) escaped,
// bytes that are not UTF-8 as U+FFFD, so that nothing raw reaches the file.
std::string JsonString(std::string_view text);

// The header line of a recording of `cols` x `rows` in `mode`.
std::string CastHeader(unsigned cols, unsigned rows, ColorMode mode);

class CastRecorder {
 public:
  static constexpr unsigned kCols = 80;
  static constexpr Micros kFrameInterval = 1'000'000 / 60;

  // Nullptr with `error` when the file cannot be created.
  static std::unique_ptr<CastRecorder> Create(const std::filesystem::path& path, ColorMode mode,
                                              unsigned rows, std::string& error);
  CastRecorder(std::unique_ptr<StreamedFile> file, ColorMode mode, unsigned rows);

  // From clock time `now` on the display shows `view`; `key_wait` the key wait the program
  // has begun (0 when it is not waiting for a key).
  void Show(const DisplayView& view, Micros now, int key_wait);
  // The run ended at `now`. False when writing failed (the failure is noted).
  bool Finish(Micros now);

 private:
  void CatchUp(Micros now);
  void Emit(const DisplayView& view, Micros at);
  void Event(Micros at, std::string_view kind, std::string_view data);

  std::unique_ptr<StreamedFile> file_;
  ColorMode mode_;
  unsigned rows_;
  FrameEncoder encoder_;
  std::string prefix_;             // what the first frame begins with
  std::optional<ViewCopy> shown_;  // the view of the last frame, for its blinks
  Micros shown_at_ = 0;
  std::optional<ViewCopy> pending_;  // a frame held back until next_frame_
  Micros next_frame_ = 0;
};

}  // namespace qx

// Recording the terminal's picture of the run as an asciicast.
#include <quorvantix/frontends/record/cast_recorder.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include <quorvantix/frontends/raster/blink_phase.h>
#include <quorvantix/frontends/terminal/screen_compose.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {

namespace {

// Writes the screen as an asciicast: a JSON header line, then one JSON array a line for each
// event. Show takes the views in clock order, and CatchUp first writes what fell due before the
// new time: a held frame, then text blinks. Emit encodes a view into terminal bytes, and Event
// stamps and writes them. A view that comes too soon after the last frame waits in pending_, where
// a newer one replaces it. Finish writes what is still held and closes the file.
void AppendEscape(std::string& out, char32_t c) {
  // The callers' characters go no higher than U+2029, so four hex digits suffice: six characters
  // and the terminating zero fit in the eight bytes.
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
  out += hex;
}

std::string HexColor(std::uint32_t rgb) {
  char s[8];
  // The mask keeps the number to six digits; with the # and the terminating zero that fills the
  // buffer exactly.
  std::snprintf(s, sizeof s, "#%06X", rgb & 0xFFFFFF);
  return s;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  const std::string s(text);
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t from = at;
    const auto c = NextUtf8(s, at);
    // Whatever NextUtf8 did to the position, the scan resumes one byte after the bad one. It
    // therefore always moves on, and valid text right after a stray byte is kept.
    if (!c) {
      out += "\\uFFFD";
      at = from + 1;
      continue;
    }
    if (*c == U'"') {
      out += "\\\"";
    } else if (*c == U'\\') {
      out += "\\\\";
    } else if (*c < 0x20 || (*c >= 0x7F && *c < 0xA0) || *c == 0x2028 || *c == 0x2029) {
      AppendEscape(out, *c);
    } else {
      // Other characters are copied as their original UTF-8 bytes.
      out.append(s, from, at - from);
    }
  }
  return out + "\"";
}

// The env values are JSON already and go in as they are, while the title comes from outside and
// passes through JsonString. A zero timestamp, an unset idle limit and an empty title leave their
// fields out.
std::string CastHeader(unsigned cols, unsigned rows, ColorMode mode, const CastInfo& info) {
  std::string env;
  switch (mode) {
    case ColorMode::kTrueColor:
      env = R"({"TERM": "xterm-256color", "COLORTERM": "truecolor"})";
      break;
    case ColorMode::kIndexed256:
      env = R"({"TERM": "xterm-256color"})";
      break;
    case ColorMode::kAnsi16:
    case ColorMode::kTerminal:
      env = R"({"TERM": "xterm"})";
      break;
    case ColorMode::kNone:
      env = R"({"TERM": "vt100"})";
      break;
  }
  std::string header = "{\"version\": 2, \"width\": " + std::to_string(cols) +
                       ", \"height\": " + std::to_string(rows);
  if (info.timestamp != 0) header += ", \"timestamp\": " + std::to_string(info.timestamp);
  if (info.idle_time_limit) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", *info.idle_time_limit);
    header += std::string(", \"idle_time_limit\": ") + limit;
  }
  if (!info.title.empty()) header += ", \"title\": " + JsonString(info.title);
  header += ", \"env\": " + env;
  if (mode == ColorMode::kAnsi16) {
    // The sixteen ANSI colours as the run loads them: the PC palette in ANSI order.
    std::array<std::uint32_t, 16> ansi{};
    // The table is filled by ANSI position: PC colour 1 is blue, which ANSI numbers 4, so it lands
    // in ansi[4].
    for (std::uint8_t pc = 0; pc < 16; ++pc) ansi[AnsiIndex(pc)] = PcColor(pc);
    std::string palette;
    for (std::uint32_t c : ansi) palette += (palette.empty() ? "" : ":") + HexColor(c);
    header += ", \"theme\": {\"fg\": \"" + HexColor(PcColor(7)) + "\", \"bg\": \"" +
              HexColor(PcColor(0)) + "\", \"palette\": \"" + palette + "\"}";
  }
  return header + "}\n";
}

std::unique_ptr<CastRecorder> CastRecorder::Create(const std::filesystem::path& path,
                                                   ColorMode mode, unsigned rows,
                                                   std::string& error, const CastInfo& info) {
  auto file = std::make_unique<StreamedFile>(path.string(), "w");
  if (!*file) {
    // errno is read at once, before another call can change it.
    error = std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<CastRecorder>(std::move(file), mode, rows, info);
}

CastRecorder::CastRecorder(std::unique_ptr<StreamedFile> file, ColorMode mode, unsigned rows,
                           const CastInfo& info)
    : file_(std::move(file)), mode_(mode), rows_(rows), encoder_(mode) {
  // The encoder takes the cursor as hidden at first, as the terminal front end leaves it.
  prefix_ = "\x1b[?25l";
  if (mode == ColorMode::kAnsi16) prefix_ += LoadPcPaletteSequence();
  const std::string header = CastHeader(kCols, rows, mode, info);
  // A failed header write does not stop construction; it is noted on the file.
  if (std::FILE* f = file_->get(); f && std::fputs(header.c_str(), f) == EOF) file_->Fail(errno);
}

void CastRecorder::Event(Micros at, std::string_view kind, std::string_view data) {
  std::FILE* f = file_->get();
  if (!f) return;
  // The time is built from whole numbers, so no rounding creeps in. The fraction is padded to six
  // digits: 2'000'050 becomes 2.000050, where an unpadded 50 would read as half a second.
  const std::string line =
      "[" + std::to_string(at / 1'000'000) + "." +
      [&] {
        char frac[8];
        std::snprintf(frac, sizeof frac, "%06" PRId64, static_cast<std::int64_t>(at % 1'000'000));
        return std::string(frac);
      }() +
      ", " + JsonString(kind) + ", " + JsonString(data) + "]\n";
  if (std::fputs(line.c_str(), f) == EOF) file_->Fail(errno);
}

void CastRecorder::Emit(const DisplayView& view, Micros at) {
  const TermFrame frame = ComposeFrame(view, kCols, rows_, BlinkPhaseAt(view, at).text_on);
  // The exchange empties prefix_, so the opening sequences go out once, in front of the first
  // frame.
  std::string out = std::exchange(prefix_, {});
  encoder_.Encode(frame, out);
  // When there are no bytes to send no event is written, but the view still counts as shown and
  // the frame interval starts again.
  if (!out.empty()) Event(at, "o", out);
  shown_.emplace(view);
  shown_at_ = at;
  next_frame_ = at + kFrameInterval;
}

// The frame held back and the blinks of the screen shown, in their order, before `now`.
void CastRecorder::CatchUp(Micros now) {
  // With a frame at 0, views at 5'000 and 10'000 are held in turn. A call at 20'000 writes the
  // second at 16'666, the time it was due, not at 20'000.
  if (pending_ && next_frame_ <= now) {
    // A copy, because the view must outlive the reset of pending_.
    const ViewCopy v = *pending_;
    pending_.reset();
    Emit(v.view(), next_frame_);
  }
  // A view still held here is not due yet and will replace the screen, so the old screen's blinks
  // are not written.
  if (!shown_ || pending_) return;
  // The cast's terminal draws the cursor itself: only the text's blinks are frames.
  const BlinkPace pace = BlinkPaceOf(shown_->view()).TextOnly();
  for (auto t = pace.NextChangeAfter(shown_at_); t && *t < now; t = pace.NextChangeAfter(*t)) {
    // Emit replaces shown_, so it must not be handed a view that lives inside it.
    const ViewCopy v = *shown_;
    Emit(v.view(), *t);
  }
}

// Calls must come with times that do not go back, since events are written in the order they are
// made. A key wait overrides the frame interval, and its marker follows the frame it belongs to.
void CastRecorder::Show(const DisplayView& view, Micros now, int key_wait) {
  CatchUp(now);
  if (key_wait != 0 || !shown_ || now >= next_frame_) {
    // The new view takes the place of the held one, which must not appear after it.
    pending_.reset();
    Emit(view, now);
    if (key_wait != 0) {
      Event(now, "m", "key wait " + std::to_string(key_wait));
      Flush();
    }
    return;
  }
  pending_.emplace(view);
}

// A held frame is written at the end time even if its interval is not over. The closing event is
// written even with empty data, because its time stamp sets the length of the recording.
bool CastRecorder::Finish(Micros now) {
  CatchUp(now);
  if (pending_) {
    const ViewCopy v = *pending_;
    pending_.reset();
    Emit(v.view(), now);
  }
  // The terminal's own colours back, as the terminal front end gives them back at its end.
  Event(now, "o", mode_ == ColorMode::kAnsi16 ? kResetPaletteSequence : "");
  return file_->Close();
}

}  // namespace qx

/*
 * Runs the emulated screen and keyboard on a terminal. MakeTerminalFrontend opens and judges the
 * terminal; Start then switches its modes on and learns from its replies which protocols it
 * speaks. During the run TakeInput turns bytes into keys and mouse reports, Present and Draw send
 * what changed on the screen, and NextWake says when they want to be called again. Stop undoes the
 * modes. The strings enter_ and leave_ describe the modes now in force, so whatever switches a
 * mode on must update both.
 */
#include <quorvantix/frontends/terminal/terminal_frontend.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <quorvantix/frontends/terminal/screen_compose.h>
#include <quorvantix/frontends/terminal/terminal_modes.h>
#include <quorvantix/frontends/terminal/terminfo.h>
#include <quorvantix/frontends/terminal/tty_io.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

// How long the end of the run waits for the terminal's answer that shows no reply is left.
constexpr Micros kDrainTimeout = 200'000;

// The flags add up as 1 + 4 + 8 + 16 = 29. They are pushed on the terminal's own stack, so the pop
// brings back whatever was set before the run.
constexpr std::string_view kKittyPush = "\x1b[>29u";  // disambiguate, alternates, all keys, text
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4m";
// Mouse reports of buttons and of moves with a button held, in the SGR form.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Between these two the terminal holds back its display, so a frame appears at once and not half
// drawn.
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

struct CapKey {
  std::size_t index;
  PcKey key;
  Modifiers mods;
};
constexpr Modifiers kNone{}, kShift{true, false, false};
// F3 to F9 are written as offsets from kKeyF2 because terminfo's string table places them right
// after it; F10 to F12 have places of their own there.
const CapKey kCapKeys[] = {
    {ti::kKeyUp, PcKey::kUp, kNone},       {ti::kKeyDown, PcKey::kDown, kNone},
    {ti::kKeyLeft, PcKey::kLeft, kNone},   {ti::kKeyRight, PcKey::kRight, kNone},
    {ti::kKeyHome, PcKey::kHome, kNone},   {ti::kKeyEnd, PcKey::kEnd, kNone},
    {ti::kKeyIc, PcKey::kIns, kNone},      {ti::kKeyDc, PcKey::kDel, kNone},
    {ti::kKeyPpage, PcKey::kPgUp, kNone},  {ti::kKeyNpage, PcKey::kPgDn, kNone},
    {ti::kKeyF1, PcKey::kF1, kNone},       {ti::kKeyF2, PcKey::kF2, kNone},
    {ti::kKeyF2 + 1, PcKey::kF3, kNone},   {ti::kKeyF2 + 2, PcKey::kF4, kNone},
    {ti::kKeyF2 + 3, PcKey::kF5, kNone},   {ti::kKeyF2 + 4, PcKey::kF6, kNone},
    {ti::kKeyF2 + 5, PcKey::kF7, kNone},   {ti::kKeyF2 + 6, PcKey::kF8, kNone},
    {ti::kKeyF2 + 7, PcKey::kF9, kNone},   {ti::kKeyF10, PcKey::kF10, kNone},
    {ti::kKeyF11, PcKey::kF11, kNone},     {ti::kKeyF12, PcKey::kF12, kNone},
    {ti::kKeyBtab, PcKey::kTab, kShift},   {ti::kKeyEnter, PcKey::kKpEnter, kNone},
    {ti::kKeySleft, PcKey::kLeft, kShift}, {ti::kKeySright, PcKey::kRight, kShift},
    {ti::kKeyShome, PcKey::kHome, kShift}, {ti::kKeySend, PcKey::kEnd, kShift},
    {ti::kKeySic, PcKey::kIns, kShift},    {ti::kKeySdc, PcKey::kDel, kShift},
};
struct ExtKey {
  const char* name;
  PcKey key;
  Modifiers mods;
};
// The digit in a name is xterm's modifier number, 1 plus 2 for Alt or 4 for Ctrl, so 3 is Alt and
// 5 is Ctrl. The names without a digit are the shifted keys.
const ExtKey kExtKeys[] = {
    {"kUP", PcKey::kUp, kShift},
    {"kDN", PcKey::kDown, kShift},
    {"kUP5", PcKey::kUp, {false, false, true}},
    {"kDN5", PcKey::kDown, {false, false, true}},
    {"kLFT5", PcKey::kLeft, {false, false, true}},
    {"kRIT5", PcKey::kRight, {false, false, true}},
    {"kUP3", PcKey::kUp, {false, true, false}},
    {"kDN3", PcKey::kDown, {false, true, false}},
    {"kLFT3", PcKey::kLeft, {false, true, false}},
    {"kRIT3", PcKey::kRight, {false, true, false}},
};

// Blank means that nothing would be seen: spaces or no-break spaces on black, not underlined. A
// coloured background makes a row count as content even without text.
bool BlankRow(const TermFrame& f, unsigned row) {
  for (unsigned c = 0; c < f.cols; ++c) {
    const TermCell& cell = f.At(c, row);
    if ((cell.glyph != U' ' && cell.glyph != 0xA0) || cell.bg != 0 || cell.underline) return false;
  }
  return true;
}

}  // namespace

// Environment access is passed in, so the result depends only on that function and the terminfo
// database. Any one sign of 24-bit colour wins over the count, then 256 colours, then the
// terminal's own palette. Without an entry the count is taken as 8 and no key sequences are
// gathered.
TerminalTraits DetectTerminal(const std::function<const char*(const char*)>& getenv) {
  TerminalTraits t;
  auto env = [&](const char* name) -> std::string {
    const char* v = getenv(name);
    return v ? v : "";
  };
  const std::string term = env("TERM"), colorterm = env("COLORTERM");
  const std::optional<Terminfo> info = LoadTerminfo(term);
  const std::int32_t colors = info ? info->Number(ti::kMaxColors).value_or(8) : 8;
  if (colorterm == "truecolor" || colorterm == "24bit" ||
      (info && (info->HasExtended("Tc") || info->HasExtended("RGB"))) || colors >= (1 << 24) ||
      term.ends_with("-direct")) {
    t.colors = ColorMode::kTrueColor;
  } else if (colors >= 256 || term.find("256color") != std::string::npos) {
    t.colors = ColorMode::kIndexed256;
  } else {
    t.colors = ColorMode::kTerminal;
  }
  if (info) {
    for (const CapKey& k : kCapKeys) {
      // Keys the entry does not list are left out, so the decoder gets only sequences this
      // terminal is said to send.
      if (auto s = info->String(k.index)) t.keys.push_back({*s, k.key, k.mods});
    }
    for (const ExtKey& k : kExtKeys) {
      if (auto s = info->ExtString(k.name)) t.keys.push_back({*s, k.key, k.mods});
    }
  }
  return t;
}

// The initializers read options_ and not the parameter, which has already been moved from.
TerminalFrontend::TerminalFrontend(std::unique_ptr<TerminalIo> io, TerminalOptions options)
    : io_(std::move(io)),
      options_(std::move(options)),
      decoder_(options_.esc_timeout),
      encoder_(options_.colors, LimitsOf(options_.caps)) {
  decoder_.AddSequences(options_.keys);
}

// Enters the modes, sends the queries and collects replies until the primary attributes arrive,
// the time runs out or the terminal hangs up. From the replies it settles the keyboard protocol,
// synchronized output and the way graphics are shown. It has to run before the first Draw, which
// uses image_, mosaic_ and the encoder as set here.
void TerminalFrontend::Handshake() {
  const TerminalCapabilities& caps = options_.caps;
  std::string enter = EnterModes(caps);
  std::string palette_back;
  if (options_.colors == ColorMode::kAnsi16) {
    enter += LoadPcPaletteSequence();
    palette_back = kResetPaletteSequence;
  }
  // The undo string is handed over before the modes are written, so there is no moment in which
  // they are on and io_ lacks the means to leave them.
  io_->SetModeSequences(enter, LeaveModes(caps, false) + palette_back);
  io_->Write(TmuxQueries(caps, options_.graphics) + enter + StartQueries(caps, options_.graphics));

  const Micros deadline = io_->Now() + options_.reply_timeout;
  // The terminfo entry gives the starting value and a reply can only turn sync on. In a mode
  // report 1 means set and 2 reset, and both show that the terminal knows the mode.
  bool kitty = false, sync = caps.synchronized;
  GraphicsAnswers graphics;
  // Inside tmux, what comes after tmux's own primary attributes is the outside terminal's.
  std::optional<GraphicsAnswers> outside;
  if (AsksThroughTmux(caps, options_.graphics)) outside.emplace();
  bool outside_answered = false;
  // The first pass is made even when the deadline has already come, so a reply timeout of 0 still
  // reads what is waiting. Inside tmux two sets of primary attributes are needed to end the loop
  // early.
  for (bool first = true; !(answers_ && (!outside || outside_answered)) && !io_->HungUp();
       first = false) {
    const Micros now = io_->Now();
    if (now >= deadline && !first) break;
    std::string in;
    io_->Await(in, std::max<Micros>(0, deadline - now));
    DecodedInput d;
    decoder_.Feed(in, io_->Now(), d);
    for (const TerminalReply& r : d.replies) {
      if (answers_ && outside) {
        outside->Take(r);
        outside_answered |= r.kind == ReplyKind::kPrimaryAttributes;
        continue;
      }
      if (r.kind == ReplyKind::kKittyFlags) kitty = true;
      // Synchronized output where the entry or the terminal's answer says so.
      if (r.kind == ReplyKind::kModeReport && r.params.size() >= 2 && r.params[0] == 2026)
        sync = sync || r.params[1] == 1 || r.params[1] == 2;
      if (r.kind == ReplyKind::kPrimaryAttributes) answers_ = true;
      graphics.Take(r);
    }
    // Keys typed during the handshake arrive mixed with the replies; they are kept here for the
    // first TakeInput to deliver.
    early_.keys.insert(early_.keys.end(), d.keys.begin(), d.keys.end());
    early_.mouse.insert(early_.mouse.end(), d.mouse.begin(), d.mouse.end());
    if (d.locks) early_.locks = d.locks;
  }
  const std::string leave = LeaveModes(caps, sync) + palette_back;
  // The keyboard mode is undone ahead of the rest of leave_. The kitty protocol keeps separate
  // stacks for the main and the alternate screen, so the pop must reach the terminal while it
  // still shows the screen the push was made on.
  if (kitty) {
    enter += kKittyPush;
    leave_ = std::string(kKittyPop) + leave;
    io_->Write(kKittyPush);
  } else if (TakesQueries(caps)) {
    enter += kModifyOtherKeysOn;
    leave_ = std::string(kModifyOtherKeysOff) + leave;
    io_->Write(kModifyOtherKeysOn);
  } else {
    leave_ = leave;
  }
  const GraphicsRoute route = RouteGraphics(options_.graphics, graphics, outside, outside_answered);
  const GraphicsProtocol protocol = route.protocol;
  // From here on graphics holds the answers the route was chosen by, so the cell size and the
  // sixel limit belong to that same terminal.
  graphics = route.answers;
  if (protocol != GraphicsProtocol::kBlocks)
    image_.emplace(protocol, graphics.Cell(io_->Size()).value_or(CellSize{}), graphics.SixelLimit(),
                   route.through_tmux);
  mosaic_ = LookWithoutImages(options_.graphics, caps);
  // A protocol asked for by name is used even when the terminal did not confirm it; the text is
  // kept for the notice in Draw and for the warning in Stop.
  if ((options_.graphics == GraphicsChoice::kKitty && !graphics.kitty) ||
      (options_.graphics == GraphicsChoice::kSixel && !graphics.sixel)) {
    const std::string_view name = GraphicsProtocolName(protocol);
    unconfirmed_ = "--graphics " + std::string(name) + ": this terminal never said it shows " +
                   std::string(name) + " images; if none shows, try --graphics auto";
  }
  stats_.graphics = protocol;
  enter_ = enter;
  io_->SetModeSequences(enter_, leave_);
  decoder_.SetKittyProtocol(kitty);
  encoder_.SetSynchronized(sync);
  stats_.kitty = kitty;
  stats_.synchronized = sync;
}

// The size is read after the handshake, and redraw_ makes the first Draw a full one.
void TerminalFrontend::Start(const DisplayView&) {
  Handshake();
  size_ = io_->Size();
  redraw_ = true;
}

void TerminalFrontend::Deliver(const DecodedInput& from, FrontendInput& to) {
  if (from.locks) {
    // The mask tells which lock flags the report covers; without a report both fields stay as they
    // were.
    to.lock_mask = bda::kCapsLock | bda::kNumLock;
    to.lock_flags = *from.locks & to.lock_mask;
  }
  for (const DecodedKey& k : from.keys) to.keys.push_back({k.key, k.keypad_digit});
  for (const TerminalMouse& m : from.mouse) {
    if (auto r = MouseOf(m)) to.mouse.push_back(*r);
  }
}

// Turns a terminal report into a cell of the PC screen and the buttons now held. Since a report
// names one button at most, the held set is kept in mouse_buttons_ between calls. Wheel reports
// are dropped, as is everything until Present has switched the mouse on, which also sets the
// screen size that the clamping below needs.
std::optional<MouseReport> TerminalFrontend::MouseOf(const TerminalMouse& m) {
  constexpr int kMove = 32, kWheel = 64;
  if (!mouse_on_ || (m.code & kWheel) != 0) return std::nullopt;
  // The terminal numbers the buttons left, middle, right; 3 is none (a move without one).
  static constexpr std::array<std::uint8_t, 4> kBit{kMouseLeft, kMouseMiddle, kMouseRight, 0};
  // The low two bits name the button and the higher ones are flags: code 34 is 32 + 2, a move with
  // the right button held.
  const std::uint8_t bit = kBit[static_cast<std::size_t>(m.code & 3)];
  if (m.release) {
    mouse_buttons_ &= static_cast<std::uint8_t>(~bit);
  } else if ((m.code & kMove) == 0) {
    // A move with a button held leaves the set as it is. A move with none, code 35, clears it,
    // which makes up for a release that was not reported.
    mouse_buttons_ |= bit;
  } else if (bit == 0) {
    mouse_buttons_ = 0;
  }
  // The cell on the PC screen, which lies centred in the terminal; a report beside it is taken
  // at its nearest edge.
  const auto on_screen = [](int cell, unsigned start, unsigned size) {
    // Terminal cells count from 1. With an 80-column screen starting at column 10, report 11 gives
    // 0, report 1 gives -10 and is taken as 0, and report 95 gives 84 and is taken as 79.
    const int at = cell - 1 - static_cast<int>(start);
    return static_cast<std::uint16_t>(std::clamp(at, 0, static_cast<int>(size) - 1));
  };
  return MouseReport{on_screen(m.column, mouse_place_.left, mouse_screen_cols_),
                     on_screen(m.row, mouse_place_.top, mouse_screen_rows_), mouse_buttons_};
}

FrontendInput TerminalFrontend::TakeInput(const InputRequest& request) {
  FrontendInput taken;
  // What came in during the handshake goes first, so the keys keep the order in which they were
  // typed; it is then emptied so that it is given only once.
  if (!early_.keys.empty() || !early_.mouse.empty() || early_.locks) {
    Deliver(early_, taken);
    early_ = {};
  }
  std::string in;
  if (io_->Await(in, request.timeout)) redraw_ = true;
  const Micros now = io_->Now();
  DecodedInput d;
  // An Esc whose timeout ran out before these bytes came is a key of its own.
  decoder_.Expire(now, d);
  if (!in.empty()) decoder_.Feed(in, now, d);
  Deliver(d, taken);
  taken.hold_keys = ScreenHidden();
  // A click where the screen cannot be seen aims at nothing the person sees: it is not given.
  if (taken.hold_keys) taken.mouse.clear();
  return taken;
}

// Pictures are scaled to the terminal and so count as visible at any size, while text needs room
// for the whole screen. The size is asked of io_ afresh, because size_ changes only when the
// screen is redrawn.
bool TerminalFrontend::ScreenHidden() {
  if (graphics_shown_) return false;
  const TermSize size = io_->Size();
  return size.cols < mouse_screen_cols_ || size.rows < mouse_screen_rows_;
}

void TerminalFrontend::TellKeysRefused() const {
  if (keys_refused_ != 0) {
    std::fprintf(stderr, "%s\n", KeysRefusedMessage(keys_refused_, keys_waiting_).c_str());
  }
}

void TerminalFrontend::KeysRefused(std::size_t count, std::size_t waiting) {
  // The bell rings for the first refusal only; the later ones are just counted, and Stop reports
  // the total once the terminal is released.
  if (keys_refused_ == 0) io_->Write("\a");
  keys_refused_ += count;
  keys_waiting_ = waiting;
}

// Gives the time left until the earliest of a held-back frame, the next blink change and the end
// of the wait after an Esc. With these due in 16000, 300000 and 10000 microseconds it returns
// 10000. A moment already past gives 0, and nullopt means there is nothing to wake for.
std::optional<Micros> TerminalFrontend::NextWake() const {
  const Micros now = io_->Now();
  std::optional<Micros> wake;
  auto take = [&](Micros t) {
    if (!wake || t < *wake) wake = t;
  };
  if (pending_) take(next_frame_);
  if (auto blink = blink_.NextChangeAfter(now)) take(*blink);
  if (auto d = decoder_.Deadline()) take(*d);
  if (!wake) return std::nullopt;
  return std::max<Micros>(0, *wake - now);
}

std::optional<FrontendEnd> TerminalFrontend::Ended() const {
  if (!io_->HungUp()) return std::nullopt;
  return FrontendEnd{kExitHangUp, true};
}

void TerminalFrontend::Present(const DisplayView& view, int key_wait) {
  if (view.mouse_in_use && !mouse_on_ && options_.caps.mouse) {
    // The program reads the mouse: the terminal reports it from now on, until the run ends.
    mouse_on_ = true;
    // The mouse-off string goes in front of leave_, so modes are left in the reverse of the order
    // they were entered. Both strings are handed over before the mode is written, as in Handshake.
    enter_ += kMouseOn;
    leave_ = std::string(kMouseOff) + leave_;
    io_->SetModeSequences(enter_, leave_);
    io_->Write(kMouseOn);
  }
  mouse_place_ = PlaceScreen(view, size_.cols, size_.rows);
  mouse_screen_cols_ = std::max(1u, view.cols);
  mouse_screen_rows_ = std::max(1u, view.rows);
  graphics_shown_ = view.graphics;
  // The first look of a key wait puts the screen on the terminal before the program sleeps.
  const bool whole = key_wait != 0 && key_wait != drawn_for_key_wait_;
  // Only the first call for a given key wait forces a draw past the frame interval; repeated calls
  // with the same number are paced as usual.
  if (whole) {
    drawn_for_key_wait_ = key_wait;
    ++stats_.key_waits;
  }
  Draw(view, whole);
}

// Sends the screen if it differs from the one last sent. force skips the pacing but not the
// comparison, so an unchanged screen costs nothing even then.
void TerminalFrontend::Draw(const DisplayView& view, bool force) {
  const Micros now = io_->Now();
  if (redraw_) {
    size_ = io_->Size();
    // The terminal's contents can no longer be relied on, so the encoder, the image and the last
    // seen view all forget what they sent. Leaving one of them out would keep stale parts on the
    // screen.
    encoder_.Invalidate();
    if (image_) image_->Forget();
    seen_.Forget();
    redraw_ = false;
    force = true;
  }
  // The blink phase matters only while something blinks (the screen is the one last seen).
  const bool blink_on = BlinkPaceOf(view).TextOnly().PhaseAt(now).text_on;
  if (seen_.Matches(view) && seen_blink_visible_ == blink_on) {
    pending_ = false;
    return;
  }
  // Too early for another frame: pending_ makes NextWake ask for a call at next_frame_, and the
  // view is not yet recorded as seen, so the change is still found then.
  if (!force && now < next_frame_) {
    pending_ = true;
    return;
  }
  blink_ = BlinkPaceOf(view).TextOnly();
  seen_.Take(view);
  seen_blink_visible_ = blink_on;
  pending_ = false;
  std::string body;
  TermFrame frame;
  if (view.graphics && image_) {
    // The cells under the picture blank, then the picture over them.
    frame = TermFrame(size_.cols, size_.rows);
    if (!unconfirmed_.empty()) {
      const std::string_view notice[] = {unconfirmed_, "no images here? --graphics auto"};
      PutBottomNotice(frame, notice);
    }
    // The blank cells must come before the image in the output, or they would wipe the picture.
    encoder_.Encode(frame, body);
    image_->Show(view, size_, body);
  } else {
    if (image_ && image_->Shown()) {
      image_->Hide(body);
      encoder_.Invalidate();  // the text drawn afresh, over whatever the image left
    }
    frame = ComposeFrame(view, size_.cols, size_.rows, blink_on, mosaic_);
    encoder_.Encode(frame, body);
  }
  // Nothing to send means no frame is counted and the next one is not held back.
  if (body.empty()) return;
  std::string bytes;
  if (stats_.synchronized) {
    bytes.reserve(body.size() + kSyncBegin.size() + kSyncEnd.size());
    bytes.append(kSyncBegin).append(body).append(kSyncEnd);
  } else {
    bytes = std::move(body);
  }
  io_->Write(bytes);
  ++stats_.frames;
  stats_.bytes += bytes.size();
  stats_.last_frame_at = now;
  stats_.last_frame_blink_visible = blink_on;
  // Encodes the same frame with a fresh encoder only to measure what a full repaint would cost;
  // these bytes are not written.
  if (options_.measure_full_repaint) {
    FrameEncoder fresh(options_.colors, LimitsOf(options_.caps));
    std::string all;
    fresh.Encode(frame, all);
    stats_.full_repaint_bytes += all.size();
  }
  next_frame_ = now + options_.frame_interval;
}

// Gives the last text screen as plain lines for the normal screen. It is composed at the PC
// screen's own size, so there is no centring margin, and with blinking text visible. Graphics,
// disabled video or a terminal too narrow for the lines give an empty string.
std::string TerminalFrontend::FinalScreen(const DisplayView& view) const {
  if (!view.video_enabled || view.graphics || size_.cols < view.cols) return "";
  const TermFrame frame = ComposeFrame(view, view.cols, view.rows, true);
  unsigned rows = frame.rows;
  while (rows > 0 && BlankRow(frame, rows - 1)) --rows;
  std::string out;
  FrameEncoder pen(options_.colors, LimitsOf(options_.caps));
  for (unsigned r = 0; r < rows; ++r) {
    // The previous line ended by resetting the attributes, so the pen must forget its colours or
    // the next line would leave them out.
    pen.ResetPen();
    for (unsigned c = 0; c < frame.cols; ++c) {
      pen.AppendPen(frame.At(c, r), out);
      pen.AppendGlyph(frame.At(c, r).glyph, out);
    }
    pen.EndText(out);
    out += "\x1b[0m\r\n";
  }
  return out;
}

// Ends the run in a fixed order: last frame, image removed, modes left, final screen printed,
// remaining replies drained, terminal released, and only then messages for the user. After a
// hang-up just the release and the messages remain.
void TerminalFrontend::Stop(const DisplayView& view, int) {
  // Said on the normal screen, where it stays after the run.
  const auto tell = [&] {
    if (!unconfirmed_.empty() && options_.warn) options_.warn(unconfirmed_);
  };
  if (io_->HungUp()) {
    // The terminal is gone with its modes; nothing is left to give back.
    io_->Release();
    TellKeysRefused();
    tell();
    return;
  }
  Draw(view, true);
  std::string out;
  if (image_) image_->Hide(out);
  // leave_ is empty only when Handshake has not finished; the undo string is then built from the
  // capabilities alone.
  out += leave_.empty() ? LeaveModes(options_.caps, false) : leave_;
  if (options_.keep_final_screen) out += FinalScreen(view);
  if (answers_) out += "\x1b[c";  // its answer comes after any other still on its way
  io_->Write(out);
  if (answers_) {
    const Micros deadline = io_->Now() + kDrainTimeout;
    // A fresh decoder reads until the primary attributes come back or 200 ms have passed. Replies
    // left unread would otherwise turn up as typed text in whatever reads the terminal next; keys
    // decoded here are dropped.
    KeyDecoder drain(0);
    bool done = false;
    while (!done) {
      const Micros now = io_->Now();
      if (now >= deadline) break;
      std::string in;
      io_->Await(in, deadline - now);
      DecodedInput d;
      drain.Feed(in, io_->Now(), d);
      for (const TerminalReply& r : d.replies) done |= r.kind == ReplyKind::kPrimaryAttributes;
    }
  }
  io_->Release();
  TellKeysRefused();
  tell();
}

// Returns null with the reason in error when the terminal cannot be opened or is refused. A usable
// verdict may still carry a message, which goes to warn before any mode is changed.
std::unique_ptr<Frontend> MakeTerminalFrontend(std::optional<ColorMode> colors,
                                               std::optional<unsigned> esc_timeout_ms,
                                               GraphicsChoice graphics,
                                               const std::function<void(const std::string&)>& warn,
                                               std::string& error) {
  auto io = TtyIo::Open(error);
  if (!io) return nullptr;
  const char* term = std::getenv("TERM");
  const TerminalVerdict verdict =
      JudgeTerminal(term ? std::optional<std::string_view>(term) : std::nullopt,
                    term ? LoadTerminfo(term) : std::nullopt);
  if (!verdict.usable) {
    error = verdict.message;
    return nullptr;
  }
  TerminalTraits traits = DetectTerminal([](const char* n) { return std::getenv(n); });
  if (!verdict.message.empty() && warn) warn(verdict.message);
  TerminalOptions options;
  options.caps = verdict.caps;
  options.caps.utf8 = LocaleIsUtf8([](const char* n) { return std::getenv(n); });
  const char* tmux = std::getenv("TMUX");
  // An empty TMUX counts as not being inside tmux.
  options.caps.in_tmux = tmux && *tmux;
  options.graphics = graphics;
  options.warn = warn;
  // A colour mode chosen by the user wins; otherwise it follows from the capabilities and the
  // detected traits.
  options.colors = colors.value_or(ColoursFor(verdict.caps, traits.colors));
  options.keys = std::move(traits.keys);
  // Milliseconds to microseconds: 25 becomes 25000.
  if (esc_timeout_ms) options.esc_timeout = Micros{*esc_timeout_ms} * 1000;
  return std::make_unique<TerminalFrontend>(std::move(io), std::move(options));
}

}  // namespace qx

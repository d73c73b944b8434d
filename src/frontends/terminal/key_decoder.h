// Turns the bytes a terminal sends for keys into the keys a PC keyboard BIOS would deliver.
// Understood: plain characters (UTF-8), control codes, Esc as a prefix for Alt, the legacy
// CSI and SS3 forms with xterm's modifier parameter, xterm's modifyOtherKeys, the CSI u form
// of the kitty keyboard protocol (which also tells the lock states), and byte strings of the
// terminal's own (terminfo) as a fallback, and mouse reports in the SGR form. Replies to the
// queries sent at start-up are told apart from keys. A lone Esc is a key once a short timeout has
// passed without more bytes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/frontends/pc_keys.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/keyboard.h>

namespace qx {

struct DecodedKey {
  KeyStroke key;
  bool keypad_digit = false;  // a keypad digit with Num-Lock on
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

enum class ReplyKind {
  kPrimaryAttributes,  // CSI ? ... c: the answer to CSI c, which every terminal gives
  kKittyFlags,         // CSI ? flags u: the kitty keyboard protocol is there
  kModeReport,         // CSI ? mode ; state $ y: DECRQM's answer
  kWindowReport,       // CSI what ; a ; b t: a size the terminal reports (XTWINOPS)
  kGraphics,           // APC G keys ; message ST: the kitty graphics protocol's answer
};

struct TerminalReply {
  ReplyKind kind;
  std::vector<int> params;
  std::string text;  // kGraphics: what follows the G
};

// A mouse report in the SGR form (CSI < b ; x ; y M, or m for a release): the button code as
// the terminal sends it (0 left, 1 middle, 2 right, +32 a move, +64 the wheel, +4/8/16 Shift,
// Alt, Ctrl) and the terminal cell, from 1.
struct TerminalMouse {
  int code = 0;
  int column = 1, row = 1;
  bool release = false;
  friend bool operator==(const TerminalMouse&, const TerminalMouse&) = default;
};

struct DecodedInput {
  std::vector<DecodedKey> keys;
  std::vector<TerminalMouse> mouse;
  std::vector<TerminalReply> replies;
  std::optional<std::uint8_t> locks;  // bda::kCapsLock / kNumLock bits, when the terminal told
};

// A byte string that stands for one key (the terminfo key strings, the Linux console's F1-F5).
struct SequenceKey {
  std::string bytes;
  PcKey key;
  Modifiers mods;
};

class KeyDecoder {
 public:
  static constexpr Micros kDefaultEscTimeout = 50'000;

  explicit KeyDecoder(Micros esc_timeout = kDefaultEscTimeout);

  void AddSequences(std::span<const SequenceKey> keys);
  // With the kitty protocol on, every key report carries the lock states.
  void SetKittyProtocol(bool on) { kitty_ = on; }

  // Decodes the bytes that arrived at `now`; a sequence cut short waits for the rest.
  void Feed(std::string_view bytes, Micros now, DecodedInput& out);
  // Takes what is still waiting as typed once the Esc timeout has passed since it came.
  void Expire(Micros now, DecodedInput& out);
  // When Expire has something to do; nullopt when nothing is waiting.
  std::optional<Micros> Deadline() const;

 private:
  enum class Step { kDone, kIncomplete };
  struct Result {
    Step step;
    std::size_t used;
  };
  void Run(bool at_end, DecodedInput& out);
  Result DecodeOne(std::string_view b, bool at_end, Modifiers extra, DecodedInput& out) const;
  Result DecodeCsi(std::string_view b, bool at_end, Modifiers extra, DecodedInput& out) const;
  Result DecodeSs3(std::string_view b, bool at_end, Modifiers extra, DecodedInput& out) const;
  Result DecodeApc(std::string_view b, bool at_end, Modifiers extra, DecodedInput& out) const;
  std::optional<Result> MatchSequence(std::string_view b, bool at_end, Modifiers extra,
                                      DecodedInput& out) const;
  void EmitCode(int code, int shifted, int mods_param, const std::vector<int>& text,
                Modifiers extra, DecodedInput& out) const;
  Modifiers ModsOf(int param, DecodedInput& out, bool locks) const;

  std::string pending_;
  Micros pending_since_ = 0;
  Micros esc_timeout_;
  bool kitty_ = false;
  std::vector<SequenceKey> sequences_;
};

}  // namespace qx

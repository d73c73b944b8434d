#include <quorvantix/frontends/terminal/key_decoder.h>

#include <algorithm>
#include <array>
#include <utility>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 96;  // longer "sequences" are noise and are dropped
constexpr std::size_t kMaxApc = 512;      // the longest answer of the graphics protocol

struct FinalKey {
  char final;
  PcKey key;
};
// CSI (and SS3) sequences ending in a letter: CSI A, CSI 1;5A, SS3 P ...
constexpr std::array<FinalKey, 11> kLetterKeys{{
    {'A', PcKey::kUp},
    {'B', PcKey::kDown},
    {'C', PcKey::kRight},
    {'D', PcKey::kLeft},
    {'H', PcKey::kHome},
    {'F', PcKey::kEnd},
    {'E', PcKey::kCenter},
    {'P', PcKey::kF1},
    {'Q', PcKey::kF2},
    {'R', PcKey::kF3},
    {'S', PcKey::kF4},
}};

// SS3 forms of the application keypad.
constexpr std::array<FinalKey, 16> kKeypadKeys{{
    {'M', PcKey::kKpEnter},
    {'j', PcKey::kKpStar},
    {'k', PcKey::kKpPlus},
    {'m', PcKey::kKpMinus},
    {'n', PcKey::kKpDot},
    {'o', PcKey::kKpSlash},
    {'p', PcKey::kKp0},
    {'q', PcKey::kKp1},
    {'r', PcKey::kKp2},
    {'s', PcKey::kKp3},
    {'t', PcKey::kKp4},
    {'u', PcKey::kKp5},
    {'v', PcKey::kKp6},
    {'w', PcKey::kKp7},
    {'x', PcKey::kKp8},
    {'y', PcKey::kKp9},
}};

struct NumberKey {
  int number;
  PcKey key;
};
// CSI n ~ (VT220 and xterm).
constexpr std::array<NumberKey, 21> kTildeKeys{{
    {1, PcKey::kHome},    {2, PcKey::kIns},  {3, PcKey::kDel},  {4, PcKey::kEnd},
    {5, PcKey::kPgUp},    {6, PcKey::kPgDn}, {7, PcKey::kHome}, {8, PcKey::kEnd},
    {11, PcKey::kF1},     {12, PcKey::kF2},  {13, PcKey::kF3},  {14, PcKey::kF4},
    {15, PcKey::kF5},     {17, PcKey::kF6},  {18, PcKey::kF7},  {19, PcKey::kF8},
    {20, PcKey::kF9},     {21, PcKey::kF10}, {23, PcKey::kF11}, {24, PcKey::kF12},
    {29, PcKey::kCenter},
}};

// The key codes of CSI u (kitty, fixterms, modifyOtherKeys) that are not characters.
constexpr std::array<NumberKey, 31> kCodeKeys{{
    {27, PcKey::kEsc},        {13, PcKey::kEnter},      {9, PcKey::kTab},
    {127, PcKey::kBackspace}, {8, PcKey::kBackspace},   {57399, PcKey::kKp0},
    {57400, PcKey::kKp1},     {57401, PcKey::kKp2},     {57402, PcKey::kKp3},
    {57403, PcKey::kKp4},     {57404, PcKey::kKp5},     {57405, PcKey::kKp6},
    {57406, PcKey::kKp7},     {57407, PcKey::kKp8},     {57408, PcKey::kKp9},
    {57409, PcKey::kKpDot},   {57410, PcKey::kKpSlash}, {57411, PcKey::kKpStar},
    {57412, PcKey::kKpMinus}, {57413, PcKey::kKpPlus},  {57414, PcKey::kKpEnter},
    {57417, PcKey::kLeft},    {57418, PcKey::kRight},   {57419, PcKey::kUp},
    {57420, PcKey::kDown},    {57421, PcKey::kPgUp},    {57422, PcKey::kPgDn},
    {57423, PcKey::kHome},    {57424, PcKey::kEnd},     {57425, PcKey::kIns},
    {57426, PcKey::kDel},
}};
// Keypad codes that EmitCode handles by name. They lie above kFirstPrivateCode, so they must be
// tested before the check there that drops the remaining private codes.
constexpr int kKpBegin = 57427;
constexpr int kKpEqual = 57415;
constexpr int kKpSeparator = 57416;
// Kitty's codes for keys that type nothing by themselves: locks, Shift, Ctrl, F13 and up ...
constexpr int kFirstPrivateCode = 57344;

// Without Num-Lock the keypad digits are the cursor keys printed on them.
constexpr std::array<PcKey, 11> kKeypadNavigation{
    PcKey::kIns,   PcKey::kEnd,  PcKey::kDown, PcKey::kPgDn, PcKey::kLeft, PcKey::kCenter,
    PcKey::kRight, PcKey::kHome, PcKey::kUp,   PcKey::kPgUp, PcKey::kDel};

// Linux console: F1-F5 are CSI [ A .. CSI [ E.
const std::array<SequenceKey, 5> kConsoleKeys{{
    {"\x1b[[A", PcKey::kF1, {}},
    {"\x1b[[B", PcKey::kF2, {}},
    {"\x1b[[C", PcKey::kF3, {}},
    {"\x1b[[D", PcKey::kF4, {}},
    {"\x1b[[E", PcKey::kF5, {}},
}};

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The two strings pair up by position on a US keyboard: '1' is at index 1 of the first and '!' at
// index 1 of the second. A change to one needs the same change in the other.
constexpr std::string_view kUsPlain = "`1234567890-=[]\\;',./";
constexpr std::string_view kUsShifted = "~!@#$%^&*()_+{}|:\"<>?";

// Linear search that compares `final` or `number`, whichever the table's entries have. The pointer
// leads into the table itself; null means the key is not listed.
template <typename Table, typename Key>
auto Find(const Table& table, Key k) -> const typename Table::value_type* {
  for (const auto& e : table) {
    if constexpr (requires { e.final; }) {
      if (e.final == k) return &e;
    } else {
      if (e.number == k) return &e;
    }
  }
  return nullptr;
}

Modifiers Combine(Modifiers a, Modifiers b) {
  return {a.shift || b.shift, a.alt || b.alt, a.ctrl || b.ctrl};
}

void EmitPc(PcKey key, Modifiers mods, DecodedInput& out) {
  if (auto s = PcKeyStroke(key, mods)) {
    // This range test needs PcKey to keep kKp0 to kKp9 together and in order. Navigation keys sent
    // from the keypad without Num-Lock fall outside it, so they are not marked as digits.
    const bool digit = key >= PcKey::kKp0 && key <= PcKey::kKp9;
    out.keys.push_back({*s, digit});
  }
}

void EmitChar(char32_t ch, Modifiers mods, DecodedInput& out) {
  // ASCII codes are the same in code page 437 and pass straight through; other characters are
  // looked up there.
  const auto code =
      ch < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(ch)) : UnicodeToCp437(ch);
  if (!code) return;  // a character the PC cannot show cannot be typed either
  if (auto s = CharKeyStroke(*code, mods)) out.keys.push_back({*s, false});
}

// A control code typed (0x00-0x1F, 0x7F), with the modifiers of an Esc prefix.
void EmitControl(std::uint8_t b, Modifiers extra, DecodedInput& out) {
  // Only the cases that stand for Ctrl with a character use this copy. Enter, Tab, Backspace and
  // Esc have control codes of their own, so they take `extra` without an added Ctrl.
  Modifiers ctrl = extra;
  ctrl.ctrl = true;
  switch (b) {
    case 0x1B:
      return EmitPc(PcKey::kEsc, extra, out);
    case 0x0D:
      return EmitPc(PcKey::kEnter, extra, out);
    case 0x09:
      return EmitPc(PcKey::kTab, extra, out);
    case 0x08:
    case 0x7F:
      return EmitPc(PcKey::kBackspace, extra, out);
    case 0x00:
      return EmitChar('2', ctrl, out);
    case 0x1C:
      return EmitChar('\\', ctrl, out);
    case 0x1D:
      return EmitChar(']', ctrl, out);
    case 0x1E:
      return EmitChar('6', ctrl, out);
    case 0x1F:
      return EmitChar('-', ctrl, out);
    // Codes 0x01 to 0x1A count through the alphabet: 0x03 gives 'a' + 3 - 1 = 'c', typed with
    // Ctrl.
    default:
      return EmitChar(static_cast<char32_t>('a' + b - 1), ctrl, out);
  }
}

// The parameters of a CSI sequence: fields split at ';', sub-fields at ':'; -1 when empty.
struct CsiParams {
  char marker = 0;  // '?', '>', '<', '=' before the parameters
  std::vector<std::vector<int>> fields;
  std::string intermediates;
  char final = 0;
  // An absent field, an absent sub-field and an empty one all give `fallback`, so callers can
  // index without checking sizes first.
  int Get(std::size_t field, std::size_t sub = 0, int fallback = -1) const {
    if (field >= fields.size() || sub >= fields[field].size() || fields[field][sub] < 0)
      return fallback;
    return fields[field][sub];
  }
};

// Fills the marker and the fields; DecodeCsi sets the intermediates and the final byte. "97:65;2"
// becomes {{97, 65}, {2}}, and an empty body still gives one field holding -1.
CsiParams ParseParams(std::string_view body) {
  CsiParams p;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') p.marker = body[i++];
  p.fields.emplace_back(1, -1);
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (c >= '0' && c <= '9') {
      int& v = p.fields.back().back();
      // The first digit replaces the -1 that marks an empty field. The cap of 1 << 24 keeps the
      // next multiplication by 10 within an int however many digits arrive.
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 1 << 24);
    } else if (c == ';') {
      p.fields.emplace_back(1, -1);
    } else if (c == ':') {
      p.fields.back().push_back(-1);
    }
  }
  return p;
}

// The shape of a control sequence after CSI: whole (parameters, intermediates and a final byte),
// cut short (the bytes so far could go on), or dropped (broken off by a byte that cannot be in
// one, or too long to be one).
enum class CsiForm : std::uint8_t { kWhole, kCutShort, kDropped };
struct CsiLexeme {
  CsiForm form;
  std::size_t used = 0;  // bytes the sequence takes, Esc [ included (whole or dropped)
  CsiParams params;
};

CsiLexeme LexCsi(std::string_view b) {
  std::size_t i = 2;
  while (i < b.size() && i < kMaxSequence) {
    const auto c = static_cast<std::uint8_t>(b[i]);
    if (c >= 0x40 && c <= 0x7E) break;
    if (c < 0x20 || c > 0x7E) return {CsiForm::kDropped, i, {}};
    ++i;
  }
  if (i >= kMaxSequence) return {CsiForm::kDropped, i, {}};
  if (i >= b.size()) return {CsiForm::kCutShort, 0, {}};
  std::size_t body_end = 2;
  while (body_end < i && static_cast<std::uint8_t>(b[body_end]) >= 0x30) ++body_end;
  CsiLexeme lexeme{CsiForm::kWhole, i + 1, ParseParams(b.substr(2, body_end - 2))};
  lexeme.params.intermediates = std::string(b.substr(body_end, i - body_end));
  lexeme.params.final = b[i];
  return lexeme;
}

// The terminal's answers to what the front end asked, by marker, intermediates and final byte.
struct CsiReport {
  char marker;
  std::string_view intermediates;
  char final;
  ReplyKind kind;
};
constexpr std::array<CsiReport, 5> kCsiReports{{
    {'?', "", 'c', ReplyKind::kPrimaryAttributes},
    {'?', "", 'u', ReplyKind::kKittyFlags},
    {'?', "$", 'y', ReplyKind::kModeReport},
    {'?', "", 'S', ReplyKind::kGraphicsAttributes},
    {0, "", 't', ReplyKind::kWindowReport},
}};

// Hands on a report of the terminal (an answer, a mouse report); true when the sequence was
// one, or is one of the reports that mean nothing here (any other with a marker or
// intermediates), and so is not a key.
bool TakeReport(const CsiParams& p, DecodedInput& out) {
  for (const CsiReport& r : kCsiReports) {
    if (p.marker != r.marker || p.intermediates != r.intermediates || p.final != r.final) continue;
    std::vector<int> params;
    params.reserve(p.fields.size());
    for (const auto& f : p.fields) params.push_back(f.empty() ? -1 : f[0]);
    out.replies.push_back({r.kind, params, {}});
    return true;
  }
  if (p.marker == '<' && (p.final == 'M' || p.final == 'm') && p.intermediates.empty()) {
    if (p.fields.size() == 3 && p.Get(0) >= 0 && p.Get(1) >= 1 && p.Get(2) >= 1)
      out.mouse.push_back({p.Get(0), p.Get(1), p.Get(2), p.final == 'm'});
    return true;
  }
  return p.marker != 0 || !p.intermediates.empty();
}

// rxvt's cursor keys with a modifier: CSI a-d with Shift, SS3 a-d with Ctrl.
constexpr std::array<PcKey, 4> kRxvtCursorKeys{PcKey::kUp, PcKey::kDown, PcKey::kRight,
                                               PcKey::kLeft};

// What a key's CSI sequence stands for, before its modifiers are read.
enum class CsiKeyForm : std::uint8_t {
  kNone,       // not a key
  kKey,        // `key` with the modifiers of the second parameter
  kBackTab,    // Shift-Tab, with the modifiers of the second parameter besides
  kShifted,    // `key` with Shift (rxvt's cursor keys)
  kOtherKeys,  // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
  kKeyCode,    // CSI u: a key code, its shifted code, modifiers and text
};
struct CsiKey {
  CsiKeyForm form = CsiKeyForm::kNone;
  PcKey key = PcKey::kEsc;
};

CsiKey KeyOfCsi(const CsiParams& p) {
  if (p.final == '~') {
    if (p.Get(0) == 27) return {CsiKeyForm::kOtherKeys};
    const auto* k = Find(kTildeKeys, p.Get(0));
    return k ? CsiKey{CsiKeyForm::kKey, k->key} : CsiKey{};
  }
  if (p.final == 'u') return {CsiKeyForm::kKeyCode};
  if (p.final == 'Z') return {CsiKeyForm::kBackTab};
  if (p.final >= 'a' && p.final <= 'd') {
    return {CsiKeyForm::kShifted, kRxvtCursorKeys[static_cast<std::size_t>(p.final - 'a')]};
  }
  // CSI 1;5R is Ctrl-F3; a cursor position report looks alike but is never asked for.
  if (const auto* k = Find(kLetterKeys, p.final)) return {CsiKeyForm::kKey, k->key};
  return {};  // focus reports and anything else: not keys
}

}  // namespace

// The console's F1 to F5 have to be matched as whole strings: DecodeCsi would take the second '['
// as the final byte and leave the letter to be typed.
KeyDecoder::KeyDecoder(Micros esc_timeout) : esc_timeout_(esc_timeout) {
  sequences_.assign(kConsoleKeys.begin(), kConsoleKeys.end());
}

void KeyDecoder::AddSequences(std::span<const SequenceKey> keys) {
  for (const SequenceKey& k : keys) {
    // MatchSequence is reached only with an Esc and at least one more byte, so other strings could
    // not match there.
    if (k.bytes.size() < 2 || k.bytes[0] != kEsc) continue;  // single bytes are decoded anyway
    sequences_.push_back(k);
  }
}

std::optional<Micros> KeyDecoder::Deadline() const {
  // Within a paste nothing is cut short by time: the rest of it, and its end, are on the way.
  if (pending_.empty() || pasting_) return std::nullopt;
  return pending_since_ + esc_timeout_;
}

void KeyDecoder::Feed(std::string_view bytes, Micros now, DecodedInput& out) {
  const bool was_empty = pending_.empty();
  pending_.append(bytes);
  // Runs before the time is noted, so that pending_since_ belongs to what decoding left over and
  // not to bytes already used.
  Run(false, out);
  if (was_empty && !pending_.empty()) pending_since_ = now;
  // A new byte after a wait starts the timeout again only for what is still incomplete.
  if (!was_empty && !bytes.empty() && !pending_.empty()) pending_since_ = now;
}

void KeyDecoder::Expire(Micros now, DecodedInput& out) {
  if (pending_.empty() || pasting_ || now < pending_since_ + esc_timeout_) return;
  Run(true, out);
}

void KeyDecoder::Run(bool at_end, DecodedInput& out) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (pasting_) {
      pos = Paste(pos, out);
      if (pasting_) break;
      continue;
    }
    if (std::string_view(pending_).substr(pos).starts_with(kPasteStart)) {
      pasting_ = true;
      paste_after_cr_ = false;
      pos += kPasteStart.size();
      continue;
    }
    const Result r = DecodeOne(std::string_view(pending_).substr(pos), at_end, {}, out);
    if (r.step == Step::kIncomplete) break;
    pos += std::max<std::size_t>(r.used, 1);
  }
  pending_.erase(0, pos);
}

std::size_t KeyDecoder::Paste(std::size_t pos, DecodedInput& out) {
  const std::string_view b = pending_;
  while (pos < b.size()) {
    const auto c = static_cast<std::uint8_t>(b[pos]);
    const bool after_cr = std::exchange(paste_after_cr_, false);
    if (c == kEsc) {
      const std::string_view rest = b.substr(pos);
      if (rest.starts_with(kPasteEnd)) {
        pasting_ = false;
        return pos + kPasteEnd.size();
      }
      if (kPasteEnd.starts_with(rest)) {
        paste_after_cr_ = after_cr;
        return pos;  // perhaps the end, cut short: wait for the rest
      }
      ++pos;  // an Esc in pasted text would be a key that cancels: not typed
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      if (c == '\r' || (c == '\n' && !after_cr)) EmitPc(PcKey::kEnter, {}, out);
      if (c == '\t') EmitPc(PcKey::kTab, {}, out);
      paste_after_cr_ = c == '\r';
      ++pos;
      continue;
    }
    const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (b.size() - pos < len) {
      paste_after_cr_ = after_cr;
      return pos;  // a character cut short: wait for the rest
    }
    std::size_t at = 0;
    const std::string one(b.substr(pos, len));
    if (auto ch = NextUtf8(one, at)) EmitChar(*ch, {}, out);
    pos += len;
  }
  return pos;
}

// The parameter is 1 plus a bit mask: 5 gives 4, which is Ctrl, and 6 gives 5, Shift with Ctrl.
// Zero or an empty parameter means no modifiers. With `locks` set, out.locks is overwritten even
// when both locks are off.
Modifiers KeyDecoder::ModsOf(int param, DecodedInput& out, bool locks) const {
  const int m = param > 0 ? param - 1 : 0;
  if (locks) {
    out.locks =
        static_cast<std::uint8_t>((m & 64 ? bda::kCapsLock : 0) | (m & 128 ? bda::kNumLock : 0));
  }
  // Meta counts as Alt: terminals that send it mean the same key. xterm numbers it 8; the
  // kitty protocol 32 (its 8 is Super, which the PC does not have).
  const int meta = kitty_ ? 32 : 8;
  return {(m & 1) != 0, (m & (2 | meta)) != 0, (m & 4) != 0};
}

// Finds the longest table string that `b` starts with. Returns nullopt when there is none, and the
// caller goes on to the general forms. Of two equal strings the one added first wins, which puts
// the console keys ahead of those from AddSequences.
std::optional<KeyDecoder::Result> KeyDecoder::MatchSequence(std::string_view b, bool at_end,
                                                            Modifiers extra,
                                                            DecodedInput& out) const {
  const SequenceKey* best = nullptr;
  bool longer = false;
  for (const SequenceKey& s : sequences_) {
    if (b.substr(0, s.bytes.size()) == s.bytes) {
      if (!best || s.bytes.size() > best->bytes.size()) best = &s;
    } else if (s.bytes.size() > b.size() && s.bytes.compare(0, b.size(), b) == 0) {
      // `b` is a true prefix of this string, so further bytes could still complete it.
      longer = true;
    }
  }
  // Waiting comes before accepting a shorter match, which would otherwise cut a longer key in two.
  // At the end of the wait the best match so far is taken.
  if (longer && !at_end) return Result{Step::kIncomplete, 0};
  if (!best) return std::nullopt;
  EmitPc(best->key, Combine(best->mods, extra), out);
  return Result{Step::kDone, best->bytes.size()};
}

// Decodes one item from the front of `b`, which must not be empty. `extra` carries Alt from an Esc
// already consumed and is combined with whatever modifiers the item has itself.
KeyDecoder::Result KeyDecoder::DecodeOne(std::string_view b, bool at_end, Modifiers extra,
                                         DecodedInput& out) const {
  const auto c = static_cast<std::uint8_t>(b[0]);
  if (c == kEsc) {
    if (b.size() == 1) {
      // A lone Esc may be the start of a sequence, so it is a key only once the timeout has
      // passed.
      if (!at_end) return {Step::kIncomplete, 0};
      EmitPc(PcKey::kEsc, extra, out);
      return {Step::kDone, 1};
    }
    // Comes before the general forms so that the terminal's own strings win over the CSI and SS3
    // tables.
    if (auto m = MatchSequence(b, at_end, extra, out)) return *m;
    if (b[1] == '[') return DecodeCsi(b, at_end, extra, out);
    if (b[1] == '_') return DecodeApc(b, at_end, extra, out);
    if (b[1] == 'O') return DecodeSs3(b, at_end, extra, out);
    if (b[1] == kEsc) {
      // Esc Esc [ ... is Alt with a cursor key on some terminals; otherwise two Escs.
      if (b.size() == 2 && !at_end) return {Step::kIncomplete, 0};
      // For Esc Esc [ A the inner call uses 3 bytes and gives Up with Alt, and the outer one
      // returns 4. The test of extra.alt limits this to one added Esc.
      if (b.size() > 2 && (b[2] == '[' || b[2] == 'O') && !extra.alt) {
        Modifiers alt = extra;
        alt.alt = true;
        const Result r = DecodeOne(b.substr(1), at_end, alt, out);
        return {r.step, r.used + 1};
      }
      // Uses only the first Esc; the second is decoded afresh and may begin a sequence or an Alt
      // key of its own.
      EmitPc(PcKey::kEsc, extra, out);
      return {Step::kDone, 1};
    }
    // Esc before a key: that key with Alt.
    Modifiers alt = extra;
    alt.alt = true;
    const Result r = DecodeOne(b.substr(1), at_end, alt, out);
    return {r.step, r.used + 1};
  }
  if (c < 0x20 || c == 0x7F) {
    EmitControl(c, extra, out);
    return {Step::kDone, 1};
  }
  if (c < 0x80) {
    EmitChar(c, extra, out);
    return {Step::kDone, 1};
  }
  // The lead byte tells the length: 0xC3 starts 2 bytes, 0xE2 starts 3. A stray continuation byte
  // counts as 1, so decoding can pick up again after it.
  const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // A character cut short waits for its remaining bytes; once the timeout has passed its fragment
  // is dropped.
  if (b.size() < len) return {at_end ? Step::kDone : Step::kIncomplete, at_end ? b.size() : 0};
  std::size_t pos = 0;
  const std::string one(b.substr(0, len));
  if (auto ch = NextUtf8(one, pos)) EmitChar(*ch, extra, out);
  return {Step::kDone, len};
}

KeyDecoder::Result KeyDecoder::DecodeCsi(std::string_view b, bool at_end, Modifiers extra,
                                         DecodedInput& out) const {
  const CsiLexeme lexeme = LexCsi(b);
  if (lexeme.form == CsiForm::kDropped) return {Step::kDone, lexeme.used};
  if (lexeme.form == CsiForm::kCutShort) {
    if (!at_end) return {Step::kIncomplete, 0};
    Modifiers alt = extra;
    alt.alt = true;
    EmitChar('[', alt, out);  // Alt-[ typed, and what followed it typed after it
    return {Step::kDone, 2};
  }
  const CsiParams& p = lexeme.params;
  const Result done{Step::kDone, lexeme.used};
  if (TakeReport(p, out)) return done;
  // The modifiers are read only for a key that is there: with the kitty protocol they carry
  // the lock states.
  const auto mods = [&] { return Combine(ModsOf(p.Get(1, 0, 1), out, kitty_), extra); };
  const CsiKey key = KeyOfCsi(p);
  switch (key.form) {
    case CsiKeyForm::kNone:
      break;
    case CsiKeyForm::kKey:
      EmitPc(key.key, mods(), out);
      break;
    case CsiKeyForm::kBackTab: {
      Modifiers m = mods();
      m.shift = true;
      EmitPc(PcKey::kTab, m, out);
      break;
    }
    case CsiKeyForm::kShifted: {
      Modifiers m = extra;
      m.shift = true;
      EmitPc(key.key, m, out);
      break;
    }
    case CsiKeyForm::kOtherKeys:  // CSI 27 ; mods ; code ~
      EmitCode(p.Get(2), -1, p.Get(1, 0, 1), {}, extra, out);
      break;
    case CsiKeyForm::kKeyCode: {  // CSI code[:shifted] ; mods ; text u
      std::vector<int> text;
      if (p.fields.size() > 2) {
        for (int cp : p.fields[2])
          if (cp > 0) text.push_back(cp);
      }
      EmitCode(p.Get(0), p.Get(0, 1), p.Get(1, 0, 1), text, extra, out);
      break;
    }
  }
  return done;
}

KeyDecoder::Result KeyDecoder::DecodeApc(std::string_view b, bool at_end, Modifiers extra,
                                         DecodedInput& out) const {
  // An answer comes whole within moments; Esc _ that no ST follows in time, or within the
  // longest answer, is Alt-_ typed (however the bytes were cut between reads).
  const auto st = b.substr(0, kMaxApc).find("\x1b\\", 2);
  if (st == std::string_view::npos) {
    if (!at_end && b.size() < kMaxApc) return {Step::kIncomplete, 0};
    Modifiers alt = extra;
    alt.alt = true;
    EmitChar('_', alt, out);
    return {Step::kDone, 2};
  }
  if (st > 2 && b[2] == 'G') {
    out.replies.push_back({ReplyKind::kGraphics, {}, std::string(b.substr(3, st - 3))});
  }
  return {Step::kDone, st + 2};
}

KeyDecoder::Result KeyDecoder::DecodeSs3(std::string_view b, bool at_end, Modifiers extra,
                                         DecodedInput& out) const {
  std::size_t i = 2;
  int mods = 1;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') mods = b[i++] - '0';  // old xterm: SS3 5 A
  if (i >= b.size()) {
    if (!at_end) return {Step::kIncomplete, 0};
    Modifiers alt = extra;
    alt.alt = true;
    EmitChar('O', alt, out);
    return {Step::kDone, 2};
  }
  const char f = b[i];
  DecodedInput ignored;
  const Modifiers m = Combine(ModsOf(mods, ignored, false), extra);
  if (f >= 'a' && f <= 'd') {  // rxvt: Ctrl with a cursor key
    Modifiers ctrl = m;
    ctrl.ctrl = true;
    EmitPc(kRxvtCursorKeys[static_cast<std::size_t>(f - 'a')], ctrl, out);
  } else if (const auto* k = Find(kLetterKeys, f)) {
    EmitPc(k->key, m, out);
  } else if (const auto* kp = Find(kKeypadKeys, f)) {
    EmitPc(kp->key, m, out);
  } else if (f == 'l') {
    EmitChar(',', m, out);
  } else if (f == 'X') {
    EmitChar('=', m, out);
  }
  return {Step::kDone, i + 1};
}

// Turns a key code with modifiers into a keystroke. The order matters: keypad navigation and the
// named keys come first, then the remaining private codes are dropped, and only what is left is
// treated as a character.
void KeyDecoder::EmitCode(int code, int shifted, int mods_param, const std::vector<int>& text,
                          Modifiers extra, DecodedInput& out) const {
  if (code < 0) return;
  const bool kitty_locks = kitty_;
  // Collected apart so that a report without lock states leaves out.locks as it was.
  DecodedInput locks_seen;
  const Modifiers mods = Combine(ModsOf(mods_param, locks_seen, kitty_locks), extra);
  if (locks_seen.locks) out.locks = locks_seen.locks;
  // Without the kitty protocol no lock state is known, and Num-Lock counts as on.
  const bool num_lock = !kitty_locks || (out.locks.value_or(bda::kNumLock) & bda::kNumLock);

  // The 11 codes index kKeypadNavigation directly: 57400 with Num-Lock off gives entry 1, End.
  // With it on, kCodeKeys below gives the digit 1.
  if (code >= 57399 && code <= 57409 && !num_lock) {
    EmitPc(kKeypadNavigation[code - 57399], mods, out);
    return;
  }
  if (code == kKpBegin) return EmitPc(PcKey::kCenter, mods, out);
  if (code == kKpEqual) return EmitChar('=', mods, out);
  if (code == kKpSeparator) return EmitChar(',', mods, out);
  if (const auto* k = Find(kCodeKeys, code)) {
    EmitPc(k->key, mods, out);
    return;
  }
  if (code >= kFirstPrivateCode && code < 0xF900) return;  // modifier and lock keys alone
  // Goes out as a key with all its modifiers, since the character path below would take Shift
  // away.
  if (code == ' ') return EmitPc(PcKey::kSpace, mods, out);
  if (code < 0x20) return EmitControl(static_cast<std::uint8_t>(code), extra, out);

  if (mods.ctrl || mods.alt) {
    // The key itself counts, as on the PC: Ctrl-Shift-A is Ctrl-A.
    char32_t base = static_cast<char32_t>(code);
    if (base >= 'A' && base <= 'Z') base += 32;
    return EmitChar(base, mods, out);
  }
  char32_t ch = static_cast<char32_t>(code);
  // The sources go from the surest to a guess: the text the terminal reports, its shifted form,
  // then a US layout. With Shift and neither of the first two, 'a' becomes 'A' and '1' becomes
  // '!'.
  if (!text.empty()) {
    ch = static_cast<char32_t>(text[0]);
  } else if (mods.shift) {
    if (shifted > 0) {
      ch = static_cast<char32_t>(shifted);
    } else if (ch >= 'a' && ch <= 'z') {
      ch -= 32;
    } else if (ch < 0x80) {
      if (auto i = kUsPlain.find(static_cast<char>(ch)); i != std::string_view::npos)
        ch = static_cast<char32_t>(kUsShifted[i]);
    }
  }
  Modifiers typed = mods;
  typed.shift = false;  // the character says whether Shift made it
  EmitChar(ch, typed, out);
}

}  // namespace qx

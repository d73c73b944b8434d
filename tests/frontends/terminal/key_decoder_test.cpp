// The terminal's key decoder, from tables of the byte sequences terminals send: each must give
// the scan code, character and Shift flags a PC keyboard BIOS gives for the same key.
#include <quorvantix/frontends/terminal/key_decoder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/bda.h>

namespace qx::test {
namespace {

// Runs byte strings through a KeyDecoder and compares the keys, mouse reports, replies and lock
// states that come out. Two tables drive the single-key checks: one names the key as key scripts
// do and looks it up with NamedKey, the other spells out scan code, character and Shift flags.
// DecodeAll feeds a whole string at time 0 and then lets the Esc timeout pass; the tests of split
// reads and timeouts drive a decoder by hand, with times that never go back. Output is appended to
// the DecodedInput, so a count of keys covers every Feed since it was last emptied.
constexpr std::uint8_t kLS = bda::kLeftShift, kCt = bda::kCtrl, kAl = bda::kAlt;

// Bytes outside printable ASCII are written as a hex escape of two digits, so Esc [ A reads \x1B[A
// in a failure. The loop variable is unsigned because a plain char may be signed: 0xC3 would then
// be negative and print as more digits than b has room for.
std::string Show(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    char b[8];
    std::snprintf(b, sizeof b, c < 0x20 || c >= 0x7F ? "\\x%02X" : "%c", c);
    s += b;
  }
  return s;
}

// Gives "1E61 shift 00" for a plain 'a'. The tests compare these texts instead of the strokes, so
// a mismatch shows both keys in hex.
std::string Show(const KeyStroke& k) {
  char b[40];
  std::snprintf(b, sizeof b, "%02X%02X shift %02X", k.scan, k.ch, k.shift);
  return b;
}

// All the keys the bytes give once the Esc timeout is over.
DecodedInput DecodeAll(const std::string& bytes, bool kitty = false) {
  KeyDecoder d;
  d.SetKittyProtocol(kitty);
  DecodedInput out;
  d.Feed(bytes, 0, out);
  // A lone Esc fed at 0 falls due at exactly this time. Without the call it would go on waiting,
  // and the "Esc" row would get no key.
  d.Expire(KeyDecoder::kDefaultEscTimeout, out);
  return out;
}

// Sequences that must give exactly the key of a key-script name.
struct NamedCase {
  // Read as a C string, so a row of this table cannot hold a NUL byte.
  const char* bytes;
  const char* name;
  bool kitty = false;
};

// The modifier parameter is one more than the sum of its bits: Shift 1, Alt 2, Ctrl 4, Caps-Lock
// 64, Num-Lock 128. So 5 is Ctrl, and 130 is 1 + 128 + 1, Shift with Num-Lock on, which must still
// give plain ShiftUp.
const NamedCase kNamedCases[] = {
    {"\x1b", "Esc"},
    {"\x1b[27u", "Esc", true},
    {"\r", "Enter"},
    {"\x1b[13u", "Enter", true},
    {"\t", "Tab"},
    {"\x1b[Z", "ShiftTab"},
    {"\x1b[9;2u", "ShiftTab", true},
    {"\x7f", "Backspace"},
    {"\x08", "Backspace"},
    {" ", "Space"},
    {"\x1b[A", "Up"},
    {"\x1bOA", "Up"},
    {"\x1b[B", "Down"},
    {"\x1b[C", "Right"},
    {"\x1b[D", "Left"},
    {"\x1b[H", "Home"},
    {"\x1bOH", "Home"},
    {"\x1b[1~", "Home"},
    {"\x1b[7~", "Home"},
    {"\x1b[F", "End"},
    {"\x1b[4~", "End"},
    {"\x1b[8~", "End"},
    {"\x1b[5~", "PgUp"},
    {"\x1b[6~", "PgDn"},
    {"\x1b[2~", "Ins"},
    {"\x1b[3~", "Del"},
    {"\x1bOP", "F1"},
    {"\x1b[11~", "F1"},
    {"\x1b[[A", "F1"},  // Linux console
    {"\x1bOQ", "F2"},
    {"\x1bOR", "F3"},
    {"\x1b[13~", "F3"},  // kitty's F3
    {"\x1bOS", "F4"},
    {"\x1b[15~", "F5"},
    {"\x1b[[E", "F5"},
    {"\x1b[17~", "F6"},
    {"\x1b[18~", "F7"},
    {"\x1b[19~", "F8"},
    {"\x1b[20~", "F9"},
    {"\x1b[21~", "F10"},
    {"\x1b[1;2A", "ShiftUp"},
    {"\x1b[1;2B", "ShiftDown"},
    {"\x1b[1;2D", "ShiftLeft"},
    {"\x1b[1;2C", "ShiftRight"},
    {"\x1b[a", "ShiftUp"},             // rxvt
    {"\x1b[1;130A", "ShiftUp", true},  // kitty, with Num-Lock on
    {"\x03", "CtrlC"},
    {"\x1b[99;5u", "CtrlC", true},
    {"\x1b[27;5;99~", "CtrlC"},  // modifyOtherKeys
    {"\x1b[1;5F", "CtrlEnd"},
    {"\x1b[4;5~", "CtrlEnd"},
    {"\x1b[1;5H", "CtrlHome"},
    {"\x1b[1;3H", "AltHome"},
    {"\x1b\x1b[H", "AltHome"},
    {"\x1b[1;2P", "ShiftF1"},
    {"\x1bx", "AltX"},
    {"\x1b[120;3u", "AltX", true},
    {"\x1b[27;3;120~", "AltX"},
    {"\x1bOx", "KP8"},
    {"\x1b[57407;129u", "KP8", true},
    {"\x1b[57399;129u", "KP0", true},
};

TEST(KeyDecoderTest, SequencesGiveTheKeysOfTheirScriptNames) {
  for (const NamedCase& c : kNamedCases) {
    SCOPED_TRACE(Show(c.bytes) + " as " + c.name);
    // An unknown name fails the row here, before the result is dereferenced.
    const auto want = NamedKey(c.name);
    ASSERT_TRUE(want);
    const DecodedInput got = DecodeAll(c.bytes, c.kitty);
    ASSERT_EQ(got.keys.size(), 1u);
    EXPECT_EQ(Show(got.keys[0].key), Show(want->key));
    // A digit from the keypad and the same digit from the top row must stay distinguishable, so
    // the decoder's flag has to agree with the Num-Lock mark of the script key.
    EXPECT_EQ(got.keys[0].keypad_digit, want->num_lock);
  }
}

struct StrokeCase {
  const char* bytes;
  // The exact values expected; a ch of 0 marks a key without a character, such as Ctrl-Up.
  std::uint8_t scan, ch, shift;
  bool kitty = false;
};

// Where the character after an escape is itself a hex digit, the literal is split: "\x1ba" would
// be read as the single escape 0x1BA, not as Esc and 'a'. Characters without a PC key expect scan
// 0 and the code page 437 value: é is 0x82, as if Alt had been held while typing 130.
const StrokeCase kStrokeCases[] = {
    {"a", 0x1E, 'a', 0},
    {"A", 0x1E, 'A', kLS},
    {"1", 0x02, '1', 0},
    {"!", 0x02, '!', kLS},
    {"\xc3\xa9", 0x00, 0x82, kAl},      // é: typed as Alt + keypad digits
    {"\xe2\x96\x91", 0x00, 0xB0, kAl},  // ░
    {"\x01", 0x1E, 0x01, kCt},
    {"\x1a", 0x2C, 0x1A, kCt},
    {"\x00", 0x03, 0x00, kCt},  // Ctrl-2 / Ctrl-@
    {"\x1c", 0x2B, 0x1C, kCt},
    {"\x1b[1;5A", 0x8D, 0, kCt},
    {"\x1b[1;5B", 0x91, 0, kCt},
    {"\x1b[1;5D", 0x73, 0, kCt},
    {"\x1b[1;5C", 0x74, 0, kCt},
    {"\x1bOd", 0x73, 0, kCt},  // rxvt Ctrl-Left
    {"\x1b[1;3A", 0x98, 0, kAl},
    {"\x1b\x1b[A", 0x98, 0, kAl},
    {"\x1b[1;6C", 0x74, 0, kCt | kLS},
    {"\x1b[1;9A", 0x98, 0, kAl},  // Meta counts as Alt
    {"\x1b[5;5~", 0x84, 0, kCt},
    {"\x1b[6;5~", 0x76, 0, kCt},
    {"\x1b[2;5~", 0x92, 0, kCt},
    {"\x1b[3;5~", 0x93, 0, kCt},
    {"\x1b[3;3~", 0xA3, 0, kAl},
    {"\x1b"
     "a",
     0x1E, 0, kAl},
    {"\x1b"
     "A",
     0x1E, 0, kAl | kLS},
    {"\x1b"
     "1",
     0x78, 0, kAl},
    {"\x1b"
     "0",
     0x81, 0, kAl},
    {"\x1b-", 0x82, 0, kAl},
    {"\x1b=", 0x83, 0, kAl},
    {"\x1b\x7f", 0x0E, 0, kAl},
    {"\x1b\r", 0x1C, 0, kAl},
    {"\x1b\t", 0xA5, 0, kAl},
    {"\x1b\x03", 0x2E, 0, kAl | kCt},
    {"\x1b[1;5P", 0x5E, 0, kCt},
    {"\x1b[1;3P", 0x68, 0, kAl},
    {"\x1b[15;2~", 0x58, 0, kLS},
    {"\x1b[21;3~", 0x71, 0, kAl},
    {"\x1b[23~", 0x85, 0, 0},
    {"\x1b[24;5~", 0x8A, 0, kCt},
    {"\x1bOM", 0x1C, 0x0D, 0},  // keypad Enter is Enter, as INT 16h function 00h gives it
    {"\x1bOj", 0x37, '*', 0},
    {"\x1bOm", 0x4A, '-', 0},
    {"\x1bOk", 0x4E, '+', 0},
    {"\x1b[E", 0x4C, 0, 0},
    {"\x1b[97;1;97u", 0x1E, 'a', 0, true},
    {"\x1b[97:65;2;65u", 0x1E, 'A', kLS, true},
    {"\x1b[97:65;2u", 0x1E, 'A', kLS, true},
    {"\x1b[49;2u", 0x02, '!', kLS, true},
    {"\x1b[97;6u", 0x1E, 0x01, kCt | kLS, true},
    {"\x1b[13;3u", 0x1C, 0, kAl, true},
    {"\x1b[13;5u", 0x1C, 0x0A, kCt, true},
    {"\x1b[127;5u", 0x0E, 0x7F, kCt, true},
    {"\x1b[9;5u", 0x94, 0, kCt, true},
    {"\x1b[32;5u", 0x39, ' ', kCt, true},
    {"\x1b[57407u", 0x48, 0, 0, true},  // keypad 8 without Num-Lock: Up
    {"\x1b[57414;129u", 0x1C, 0x0D, 0, true},
    {"\x1b[233;1;233u", 0x00, 0x82, kAl, true},  // é from its text
    {"\x1b[27;6;65~", 0x1E, 0x01, kCt | kLS},    // modifyOtherKeys Ctrl-Shift-A
};

TEST(KeyDecoderTest, SequencesGiveTheBiosKeys) {
  for (const StrokeCase& c : kStrokeCases) {
    // The Ctrl-2 row is a single NUL, which the conversion from a C string would turn into an
    // empty string, so that row is built as one zero byte. An empty sequence therefore cannot be a
    // row.
    const std::string bytes = c.bytes[0] == 0 ? std::string(1, '\0') : std::string(c.bytes);
    SCOPED_TRACE(Show(bytes));
    const DecodedInput got = DecodeAll(bytes, c.kitty);
    ASSERT_EQ(got.keys.size(), 1u);
    EXPECT_EQ(Show(got.keys[0].key), Show(KeyStroke{c.scan, c.ch, c.shift}));
  }
}

// Sequences that are not keys at all, or keys the PC has no code for.
const char* const kNoKeyCases[] = {
    "\x1b[?62;22c",    // primary attributes
    "\x1b[?1u",        // kitty flags
    "\x1b[?2026;2$y",  // mode report
    "\x1b[>1;95;0c",   // secondary attributes
    "\x1b[<0;10;5M",   // a mouse report
    "\x1b[I",          // focus
    "\x1b[200~",       // paste start
    "\x1b[57441;2u",   // Shift alone (kitty)
    "\x1b[57358;65u",  // Caps-Lock alone (kitty)
    "\xe4\xb8\xad",    // a character with no code page 437 glyph
};

TEST(KeyDecoderTest, RepliesAndUnknownSequencesGiveNoKey) {
  for (const char* bytes : kNoKeyCases) {
    SCOPED_TRACE(Show(bytes));
    // Only keys are ruled out here; a row may still fill in replies or mouse reports. All rows run
    // with the kitty protocol off, even those of its lock and Shift keys.
    EXPECT_TRUE(DecodeAll(bytes).keys.empty());
  }
}

TEST(KeyDecoderTest, RepliesAreReportedWithTheirParameters) {
  const DecodedInput got = DecodeAll(
      "\x1b[?1u\x1b[?2026;2$y\x1b[?62;22c"
      "a");
  // Each answer becomes a reply of its own, in the order sent, and the 'a' right behind the last
  // one is still a key.
  ASSERT_EQ(got.replies.size(), 3u);
  EXPECT_EQ(got.replies[0].kind, ReplyKind::kKittyFlags);
  EXPECT_EQ(got.replies[1].kind, ReplyKind::kModeReport);
  EXPECT_EQ(got.replies[1].params, (std::vector<int>{2026, 2}));
  EXPECT_EQ(got.replies[2].kind, ReplyKind::kPrimaryAttributes);
  ASSERT_EQ(got.keys.size(), 1u);
  EXPECT_EQ(got.keys[0].key.ch, 'a');
}

TEST(KeyDecoderTest, SgrMouseReportsAreToldApartFromKeys) {
  const DecodedInput got = DecodeAll("\x1b[<0;12;5Ma\x1b[<32;13;6M\x1b[<0;13;6m\x1b[<66;1;1M");
  // Button code, column and row are passed on as sent, with positions counted from 1. A final 'm'
  // instead of 'M' marks a release.
  EXPECT_EQ(got.mouse, (std::vector<TerminalMouse>{
                           {0, 12, 5, false}, {32, 13, 6, false}, {0, 13, 6, true}, {66, 1, 1}}));
  ASSERT_EQ(got.keys.size(), 1u);
  EXPECT_EQ(got.keys[0].key.ch, 'a');
  // Cut in two by the read, the report waits for its end; a broken one is dropped.
  KeyDecoder d;
  DecodedInput out;
  // No Expire comes between the two pieces, so the open report is still held when its rest
  // arrives.
  d.Feed("\x1b[<2;80", 0, out);
  EXPECT_TRUE(out.mouse.empty());
  // The two broken reports are one without numbers and one in column 0, which cannot exist as
  // columns start at 1. Neither may swallow the 'b' behind them.
  d.Feed(";25M\x1b[<;;M\x1b[<1;0;3Mb", 1, out);
  EXPECT_EQ(out.mouse, (std::vector<TerminalMouse>{{2, 80, 25, false}}));
  ASSERT_EQ(out.keys.size(), 1u);
  EXPECT_EQ(out.keys[0].key.ch, 'b');
}

TEST(KeyDecoderTest, KittyReportsGiveTheLockStates) {
  // 65 is 1 + 64 for Caps-Lock, 129 is 1 + 128 for Num-Lock, and 193 is 1 + 64 + 128 for both.
  EXPECT_EQ(DecodeAll("\x1b[97;65;65u", true).locks, bda::kCapsLock);
  EXPECT_EQ(DecodeAll("\x1b[97;129;97u", true).locks, bda::kNumLock);
  EXPECT_EQ(DecodeAll("\x1b[97;193;65u", true).locks, bda::kNumLock | bda::kCapsLock);
  // A kitty report without modifiers says that both locks are off. That is a value of 0, unlike
  // the empty optional a legacy sequence leaves, which says nothing about the locks.
  EXPECT_EQ(DecodeAll("\x1b[97u", true).locks, 0);
  EXPECT_EQ(DecodeAll("\x1b[57358;65u", true).locks, bda::kCapsLock);  // the lock key alone
  EXPECT_FALSE(DecodeAll("\x1b[1;2A").locks);  // legacy terminals do not tell
  const DecodedInput caps = DecodeAll("\x1b[97;65;65u", true);
  ASSERT_EQ(caps.keys.size(), 1u);
  EXPECT_EQ(caps.keys[0].key.ch, 'A');
}

TEST(KeyDecoderTest, SeveralKeysInOneReadComeInOrder) {
  // Split before the 'c' because it is a hex digit and would otherwise become part of the \x03
  // escape.
  const DecodedInput got = DecodeAll(
      "ab\x1b[A\x1bOP\r\x03"
      "c");
  std::vector<std::uint16_t> words;
  for (const auto& k : got.keys) words.push_back(k.key.Word());
  // Word() has the scan code in its high byte and the character in its low byte: 0x1E61 is scan 1E
  // with 'a', and 0x4800 is Up, which has no character.
  EXPECT_EQ(words,
            (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x4800, 0x3B00, 0x1C0D, 0x2E03, 0x2E63}));
}

TEST(KeyDecoderTest, ALoneEscWaitsForItsTimeoutAndASplitSequenceForTheRest) {
  KeyDecoder d(30'000);
  DecodedInput out;
  d.Feed("\x1b", 1'000, out);
  EXPECT_TRUE(out.keys.empty());
  ASSERT_TRUE(d.Deadline());
  // The deadline is the time of the Feed plus the timeout, 1'000 + 30'000. One microsecond earlier
  // nothing may come out; at the deadline itself the Esc must.
  EXPECT_EQ(*d.Deadline(), 31'000);
  d.Expire(30'999, out);
  EXPECT_TRUE(out.keys.empty());
  d.Expire(31'000, out);
  ASSERT_EQ(out.keys.size(), 1u);
  EXPECT_EQ(out.keys[0].key.Word(), 0x011B);
  EXPECT_FALSE(d.Deadline());

  out = {};
  // The last piece comes 20'000 after the first, inside the 30'000 timeout, so the three make one
  // Shift-Up.
  d.Feed("\x1b[1;", 50'000, out);
  d.Feed("2", 60'000, out);
  EXPECT_TRUE(out.keys.empty());
  d.Feed("A", 70'000, out);
  ASSERT_EQ(out.keys.size(), 1u);
  EXPECT_EQ(Show(out.keys[0].key), Show(KeyStroke{0x48, 0, kLS}));

  // UTF-8 cut between reads.
  out = {};
  d.Feed("\xc3", 80'000, out);
  d.Feed("\xa9", 81'000, out);
  ASSERT_EQ(out.keys.size(), 1u);
  EXPECT_EQ(out.keys[0].key.ch, 0x82);

  // Esc, then after the timeout a '[' typed on its own is a plain key.
  out = {};
  d.Feed("\x1b", 100'000, out);
  // This is past the deadline of 130'000, so the Esc is given as a key and the bytes "[A" that
  // follow no longer complete an Up sequence.
  d.Expire(200'000, out);
  d.Feed("[A", 210'000, out);
  ASSERT_EQ(out.keys.size(), 3u);
  EXPECT_EQ(out.keys[0].key.Word(), 0x011B);
  EXPECT_EQ(out.keys[1].key.ch, '[');
  EXPECT_EQ(out.keys[2].key.ch, 'A');
}

TEST(KeyDecoderTest, TerminfoStringsAreMatchedBeforeTheGenericForms) {
  KeyDecoder d;
  // By the generic form the first sequence would end at 'M' and leave '~' as a key of its own. The
  // second starts like Alt with a capital X, so the decoder may not settle on that while the
  // longer string is possible.
  const std::vector<SequenceKey> extra{{"\x1b[M~", PcKey::kF9, {}},
                                       {"\x1bXF2", PcKey::kF2, {true, false, false}}};
  d.AddSequences(extra);
  DecodedInput out;
  d.Feed("\x1b[M~", 0, out);
  d.Feed("\x1bX", 0, out);
  EXPECT_EQ(out.keys.size(), 1u);  // "\x1bX" may still become F2: it waits
  d.Feed("F2", 1, out);
  ASSERT_EQ(out.keys.size(), 2u);
  EXPECT_EQ(out.keys[0].key.Word(), 0x4300);
  EXPECT_EQ(Show(out.keys[1].key), Show(KeyStroke{0x55, 0, kLS}));
}

TEST(KeyDecoderTest, NoiseNeverStopsTheDecoder) {
  KeyDecoder d;
  DecodedInput out;
  // Collects a 300-digit parameter, every byte value (UTF-8 lead bytes without their continuation
  // among them), sequences with empty parameters and a number too large for 32 bits.
  std::string noise = "\x1b[" + std::string(300, '1') + "A";
  for (int b = 0; b < 256; ++b) noise += static_cast<char>(b);
  noise += "\x1b[?;;;;::u\x1b[;;;~\x1bO\x1b[27;;~\x1b[99999999999999u";
  d.Feed(noise, 0, out);
  d.Expire(1'000'000, out);
  // What the noise decodes to is left open. What counts is that nothing stays pending after the
  // timeout and that the next 'z' is read as an ordinary key, not as the tail of a sequence.
  EXPECT_FALSE(d.Deadline());
  out = {};
  d.Feed("z", 2'000'000, out);
  ASSERT_EQ(out.keys.size(), 1u);
  EXPECT_EQ(out.keys[0].key.Word(), 0x2C7A);
}

}  // namespace
}  // namespace qx::test

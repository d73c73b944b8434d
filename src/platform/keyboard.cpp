/*
 * Works the key ring inside emulated memory, so code that reads or writes the head and tail words
 * there shares this state. Press stores at the tail, Pop moves the head on past what Peek read,
 * and equal pointers mean empty. Reset has to run first: with all pointers zero, Next returns 0
 * and Press takes the buffer for full.
 */
#include <quorvantix/platform/keyboard.h>

#include <quorvantix/platform/bda.h>

namespace qx {

namespace {
constexpr std::uint8_t kShiftBits = bda::kLeftShift | bda::kRightShift | bda::kCtrl | bda::kAlt;
}

void BiosKeyboard::Reset() {
  memory_->Write16(bda::kBase + bda::kKbdBufStart, bda::kKbdBuffer);
  memory_->Write16(bda::kBase + bda::kKbdBufEnd, bda::kKbdBufferEnd);
  memory_->Write16(bda::kBase + bda::kKbdHead, bda::kKbdBuffer);
  memory_->Write16(bda::kBase + bda::kKbdTail, bda::kKbdBuffer);
  memory_->Write8(bda::kBase + bda::kKbdFlags, 0);
  memory_->Write8(bda::kBase + bda::kKbdFlags2, 0);
  slot_shift_.fill(0);
}

std::uint16_t BiosKeyboard::Head() const {
  return memory_->Read16(bda::kBase + bda::kKbdHead);
}
std::uint16_t BiosKeyboard::Tail() const {
  return memory_->Read16(bda::kBase + bda::kKbdTail);
}

std::uint16_t BiosKeyboard::Next(std::uint16_t off) const {
  const std::uint16_t start = memory_->Read16(bda::kBase + bda::kKbdBufStart);
  const std::uint16_t end = memory_->Read16(bda::kBase + bda::kKbdBufEnd);
  off = static_cast<std::uint16_t>(off + 2);
  // With the bounds Reset sets, the slot after 3Ch would be 3Eh, the end, so it wraps to 1Eh.
  return off >= end ? start : off;
}

bool BiosKeyboard::Empty() const {
  return Head() == Tail();
}

std::uint8_t BiosKeyboard::Flags() const {
  return memory_->Read8(bda::kBase + bda::kKbdFlags);
}
void BiosKeyboard::SetFlags(std::uint8_t f) {
  memory_->Write8(bda::kBase + bda::kKbdFlags, f);
}
void BiosKeyboard::SetFlag(std::uint8_t bit, bool on) {
  SetFlags(static_cast<std::uint8_t>(on ? (Flags() | bit) : (Flags() & ~bit)));
}

bool BiosKeyboard::Press(const KeyStroke& key) {
  // The flags change before the test for room, so even a dropped key leaves its Shift state there;
  // the lock bits stay.
  SetFlags(static_cast<std::uint8_t>((Flags() & ~kShiftBits) | (key.shift & kShiftBits)));
  // The BIOS toggles the insert state on the Ins key (not on Shift-Ins, which types "0").
  if (key.scan == kScanIns && key.ch == 0) SetFlags(Flags() ^ bda::kInsert);
  const std::uint16_t tail = Tail();
  const std::uint16_t next = Next(tail);
  // One slot stays unused to tell full from empty, so 16 words hold 15 keys.
  if (next == Head()) return false;  // full: the key is lost (the real BIOS beeps)
  memory_->Write16(bda::kBase + tail, key.Word());
  slot_shift_[tail & 127] = key.shift;
  memory_->Write16(bda::kBase + bda::kKbdTail, next);
  return true;
}

std::optional<KeyStroke> BiosKeyboard::Peek() const {
  if (Empty()) return std::nullopt;
  const std::uint16_t head = Head();
  const std::uint16_t w = memory_->Read16(bda::kBase + head);
  return KeyStroke{static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
                   slot_shift_[head & 127]};
}

std::optional<KeyStroke> BiosKeyboard::Pop() {
  auto key = Peek();
  if (!key) return key;
  memory_->Write16(bda::kBase + bda::kKbdHead, Next(Head()));
  // Later keys may have changed the flags since, so they go back to the state this key was typed
  // with.
  SetFlags(static_cast<std::uint8_t>((Flags() & ~kShiftBits) | (key->shift & kShiftBits)));
  return key;
}

}  // namespace qx

// Keys from outside that the BIOS keyboard buffer has no room for yet. A person cannot type
// faster than a program reads, so keys that come in a burst (a paste, a front end handing over
// many at once, keys a script types ahead) wait here in the order they came and go into the
// BIOS buffer as the program takes keys out of it. The queue is bounded, so that endless input
// cannot take all the memory there is: keys past the bound are refused, and counted, so that the
// person at the keyboard can be told.
#pragma once

#include <cstddef>
#include <deque>
#include <span>

#include <quorvantix/platform/frontend.h>
#include <quorvantix/platform/keyboard.h>

namespace qx {

class KeyQueue {
 public:
  // A megabyte of pasted text, one key a character.
  static constexpr std::size_t kMaxKeys = std::size_t{1} << 20;

  explicit KeyQueue(std::size_t max_keys = kMaxKeys) : max_keys_(max_keys) {}

  // Queues `keys` in order; the number of them refused because the queue was full.
  std::size_t Add(std::span<const TypedKey> keys);
  // Moves keys into the BIOS buffer while it has room; the number moved.
  std::size_t FeedInto(BiosKeyboard& kb);

  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  std::size_t MaxKeys() const { return max_keys_; }

 private:
  std::size_t max_keys_;
  std::deque<TypedKey> keys_;
};

}  // namespace qx

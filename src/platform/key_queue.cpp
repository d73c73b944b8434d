/*
 * Holds surplus keys in a bounded queue and passes them on, oldest first, as the BIOS buffer
 * empties.
 */
#include <quorvantix/platform/key_queue.h>

#include <algorithm>

#include <quorvantix/platform/bda.h>

namespace qx {

std::size_t KeyQueue::Add(std::span<const TypedKey> keys) {
  // The min keeps this unsigned subtraction from wrapping.
  const std::size_t room = max_keys_ - std::min(max_keys_, keys_.size());
  const std::size_t taken = std::min(room, keys.size());
  keys_.insert(keys_.end(), keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(taken));
  return keys.size() - taken;
}

std::size_t KeyQueue::FeedInto(BiosKeyboard& kb) {
  std::size_t moved = 0;
  while (!keys_.empty() && !kb.Full()) {
    const TypedKey& k = keys_.front();
    if (k.num_lock) kb.SetFlag(bda::kNumLock, true);
    kb.Press(k.key);
    // `k` refers to the front element, so it is popped only after Press.
    keys_.pop_front();
    ++moved;
  }
  return moved;
}

}  // namespace qx

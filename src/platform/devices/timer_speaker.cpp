#include <quorvantix/platform/devices/timer_speaker.h>

namespace qx {

std::uint8_t TimerSpeaker::In(std::uint16_t port) {
  if (port == kSpeakerGate) return port61_;
  return 0xFF;  // reading back the counters is not modelled
}

void TimerSpeaker::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kTimerControl:
      // Only channel 2 is modelled; a control word for it restarts the low/high byte order, and
      // whatever count follows is the program's own, not one that Sound() computed.
      if ((value & 0xC0) == 0x80) {
        low_next_ = true;
        nominal_divisor_ = 0;
      }
      break;
    case kTimerChannel2:
      if (low_next_) {
        pending_low_ = value;
        low_next_ = false;
      } else {
        divisor_ = static_cast<std::uint16_t>(pending_low_ | (value << 8));
        low_next_ = true;
        Update();
      }
      break;
    case kSpeakerGate:
      port61_ = value;
      Update();
      break;
    default:
      break;
  }
}

void TimerSpeaker::Update() {
  double hz = 0;
  if ((port61_ & 0x03) == 0x03) {
    if (nominal_divisor_ != 0 && divisor_ == nominal_divisor_) {
      hz = nominal_hz_;
    } else {
      hz = kTimerHz / (divisor_ == 0 ? 65536.0 : divisor_);
    }
  }
  speaker_->Set(clock_->Now(), hz);
}

}  // namespace qx

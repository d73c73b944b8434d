// The emulated PC: one per process, built from a MachineConfig. It owns the address space, the
// devices on the port bus, the clock, the speaker, the heap and the wait loop (which holds the
// front end), and dispatches software interrupts to the BIOS and DOS models.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/devices/cmos.h>
#include <quorvantix/platform/devices/timer_speaker.h>
#include <quorvantix/platform/devices/video_card.h>
#include <quorvantix/platform/frontend.h>
#include <quorvantix/platform/heap.h>
#include <quorvantix/platform/keyboard.h>
#include <quorvantix/platform/machine_config.h>
#include <quorvantix/platform/memory.h>
#include <quorvantix/platform/mouse.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/platform/ports.h>
#include <quorvantix/platform/registers.h>
#include <quorvantix/platform/speaker.h>
#include <quorvantix/platform/waits.h>

namespace QUORVANTIX_API qx {

/// The modelled cost of one port access, in microseconds (an ISA bus access with the loop
/// around it on a slow PC).
inline constexpr Micros kPortAccessCost = 6;

class Machine {
 public:
  /// Builds a fresh machine (replacing the current one), resets every global of the platform and
  /// the toolkit to its start-up value, and starts the front end. Without a front end the
  /// machine has the null one: nothing is shown and no key comes.
  static Machine& Boot(const MachineConfig& config, std::unique_ptr<Frontend> frontend = nullptr);
  /// The machine booted last, for the platform (the toolkit goes through pc.h; watchers and
  /// front ends through their views).
  static Machine& Current();
  static bool Booted();

  /// Only Boot makes machines; the key keeps the constructor to it.
  class PassKey {
    friend class Machine;
    PassKey() = default;
  };
  Machine(const MachineConfig& config, PassKey);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  const AdapterTraits& adapter() const { return *primary_traits_; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  PortBus& ports() { return ports_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Speaker& speaker() { return speaker_; }
  TimerSpeaker& timer() { return *timer_; }
  Heap& heap() { return *heap_; }
  BiosKeyboard& keyboard() { return keyboard_; }
  MouseDriver& mouse() { return mouse_; }
  const MouseDriver& mouse() const { return mouse_; }
  Frontend& frontend() { return waits_->frontend(); }
  /// The video card of the active display (the one the BIOS data area describes).
  VideoCard& video() { return *cards_.front(); }
  const VideoCard& video() const { return *cards_.front(); }
  VideoCard* second_video() { return cards_.size() > 1 ? cards_[1].get() : nullptr; }

  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  void Intr(std::uint8_t n, Registers& regs);

  /// Every wait of the program comes here, to the wait loop.
  void Wait(WaitKind kind, Micros until = kNoDeadline);
  /// Installs something that watches the waits (the screen dumps of a run, say); it lives as
  /// long as the machine.
  WaitObserver& AddWaitObserver(std::unique_ptr<WaitObserver> observer) {
    return waits_->AddObserver(std::move(observer));
  }
  /// Key waits begun so far: the number of the current or last one, from 1.
  int KeyWaits() const { return waits_->KeyWaits(); }
  /// The end of the run, after the exit procedures: the front end stops, the observers hear.
  void EndRun(int exit_code) { waits_->Stop(exit_code); }
  /// The keyboard BIOS's look at the buffer. Empty polls are counted so that a poll loop is known
  /// as a wait; a Delay or a key read in between starts the count again.
  void PollKeyboard();
  void NoteDelay() { empty_polls_ = 0; }

  /// Static data the program must reach through a far pointer (the BIOS follows vector 1Fh, for
  /// example) is copied into the program data region; the result is its far address.
  FarPtr PlaceData(const void* data, std::uint16_t size);

  /// DOS state.
  std::uint8_t current_drive = 2;  ///< C:
  bool break_check = false;

 private:
  void ResetBios();

  MachineConfig config_;
  const AdapterTraits* primary_traits_;
  Memory memory_;
  PortBus ports_;
  Clock clock_;
  Speaker speaker_;
  std::unique_ptr<TimerSpeaker> timer_;
  std::vector<std::unique_ptr<VideoCard>> cards_;
  std::unique_ptr<Cmos> cmos_;
  std::unique_ptr<Heap> heap_;
  BiosKeyboard keyboard_;
  MouseDriver mouse_;
  std::unique_ptr<Waits> waits_ = MakeWaitLoop(*this);
  unsigned empty_polls_ = 0;
  /// Since the last poll of the keyboard: the program read the time, touched a port. A poll
  /// loop that does either is timed by the clock, not idle.
  bool read_time_ = false;
  bool used_ports_ = false;
  std::uint32_t data_top_ = layout::kProgramData;
};

}  // namespace qx

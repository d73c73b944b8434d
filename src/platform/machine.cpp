#include <quorvantix/platform/machine.h>

#include <algorithm>
#include <stdexcept>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/null_frontend.h>
#include <quorvantix/platform/run_state.h>
#include <quorvantix/platform/video_memory.h>

namespace qx {

namespace {

// The process's one machine, which owns the run. Made at the first boot, so that it is torn down
// at the end of the process before the run state (run_state.h) that its front end and observers
// may still write to as they close their files.
std::unique_ptr<Machine>& Slot() {
  static std::unique_ptr<Machine> machine;
  return machine;
}

// A poll of an empty keyboard that follows this many empty polls with no Delay or key read in
// between is part of a poll loop: the program is waiting for a key.
constexpr unsigned kPollsBeforeWait = 2;
// A poll loop that works the ports between its polls (a wait for the retrace, say) is let run
// at this pace.
constexpr Micros kPortLoopPace = 10'000;

std::uint8_t ModelByte(MachineClass c) {
  switch (c) {
    case MachineClass::kPc:
      return 0xFF;
    case MachineClass::kXt:
      return 0xFE;
    case MachineClass::kAt:
      return 0xFC;
  }
  return 0xFC;
}

}  // namespace

Machine& Machine::Boot(const MachineConfig& config, std::unique_ptr<Frontend> frontend) {
  const std::string problem = CheckConfig(config);
  if (!problem.empty()) throw std::invalid_argument(problem);
  Slot().reset();
  Slot() = std::make_unique<Machine>(config, PassKey{});
  Machine& m = *Slot();
  m.waits_->Install(frontend ? std::move(frontend) : std::make_unique<NullFrontend>());
  ResetRunState(m);
  m.waits_->Start();
  return m;
}

Machine& Machine::Current() {
  if (!Slot()) throw std::logic_error("no machine has been booted");
  return *Slot();
}

bool Machine::Booted() {
  return Slot() != nullptr;
}

Machine::~Machine() = default;

Machine::Machine(const MachineConfig& config, PassKey)
    : config_(config),
      primary_traits_(&Traits(config.adapter)),
      clock_(config.virtual_clock),
      keyboard_(memory_) {
  memory_.SetBaseMemoryKb(config.base_memory_kb);
  heap_ = std::make_unique<Heap>(memory_, layout::kHeapStart, HeapBytes(config));

  cards_.push_back(std::make_unique<VideoCard>(*primary_traits_));
  if (config.second_adapter)
    cards_.push_back(std::make_unique<VideoCard>(Traits(*config.second_adapter)));
  for (auto& card : cards_) ports_.Attach(*card);

  timer_ = std::make_unique<TimerSpeaker>(speaker_, clock_);
  ports_.Attach(*timer_);
  if (config.machine == MachineClass::kAt) {
    cmos_ = std::make_unique<Cmos>(config.base_memory_kb, config.extended_memory_kb);
    ports_.Attach(*cmos_);
  }
  ResetBios();
}

void Machine::ResetBios() {
  Memory& mem = memory_;
  // Every vector points at an IRET in the ROM; 1Fh (a data pointer) starts out nil.
  for (unsigned n = 0; n < 256; ++n) {
    mem.Write16(n * 4, 0xFF53);
    mem.Write16(n * 4 + 2, 0xF000);
  }
  mem.Write16(0x1F * 4, 0);
  mem.Write16(0x1F * 4 + 2, 0);
  *mem.Host(0xFFF53) = 0xCF;  // IRET
  *mem.Host(layout::kRomModelByte) = ModelByte(config_.machine);

  // Equipment word: floppy drives present (two), initial video mode, serial ports, printers.
  std::uint16_t equipment = 0x0001 | 0x0040;
  equipment |= primary_traits_->mono ? kEquipmentMono : kEquipmentColour80;
  equipment |= static_cast<std::uint16_t>((config_.serial_ports & 7) << 9);
  equipment |= static_cast<std::uint16_t>((config_.printers & 3) << 14);
  mem.Write16(bda::kBase + bda::kEquipment, equipment);
  mem.Write16(bda::kBase + bda::kMemorySizeKb, static_cast<std::uint16_t>(config_.base_memory_kb));
  keyboard_.Reset();

  std::uint8_t ega_info = primary_traits_->ega_bios ? primary_traits_->ega_info : 0;
  std::uint8_t switches = primary_traits_->ega_switches;
  if (!primary_traits_->ega_bios && config_.second_adapter &&
      Traits(*config_.second_adapter).ega_bios) {
    // An EGA that is not the active display says so in bit 3.
    ega_info = Traits(*config_.second_adapter).ega_info | 0x08;
    switches = Traits(*config_.second_adapter).ega_switches;
  }
  mem.Write8(bda::kBase + bda::kEgaInfo, ega_info);
  mem.Write8(bda::kBase + bda::kEgaSwitches, switches);
  if (primary_traits_->vga)
    mem.Write8(bda::kBase + bda::kVgaFlags, bda::kVgaActive | bda::kVga400Lines);

  // Clear the second adapter's screen the way its own BIOS set-up would have.
  if (VideoCard* second = second_video()) {
    const std::uint32_t base = second->traits().mono ? kMonoTextStart : kColourTextStart;
    for (std::uint32_t a = base; a < base + 0x1000; a += 2) mem.Write16(a, 0x0720);
  }

  Registers r{};
  r.set_al(primary_traits_->mono ? 7 : 3);
  video::SetMode(*this, r);
  if (config_.rows != 25) video::SetTextRows(*this, static_cast<unsigned>(config_.rows));
}

std::uint8_t Machine::In(std::uint16_t port) {
  used_ports_ = true;
  clock_.Charge(kPortAccessCost);
  return ports_.In(port);
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  used_ports_ = true;
  clock_.Charge(kPortAccessCost);
  ports_.Out(port, value);
}

void Machine::Intr(std::uint8_t n, Registers& regs) {
  // A poll loop that reads the time of day wakes at the next timer tick, not only at a key.
  if (n == 0x1A) read_time_ = true;
  for (const InterruptRow& row : kInterruptTable) {
    if (row.vector == n) {
      row.handler(*this, regs);
      return;
    }
  }
  // Any other vector: the ROM's IRET.
}

void Machine::Wait(WaitKind kind, Micros until) {
  if (kind == WaitKind::kDelay) empty_polls_ = 0;
  waits_->Wait(kind, until);
}

void Machine::PollKeyboard() {
  if (keyboard_.Empty()) {
    if (empty_polls_ < kPollsBeforeWait) {
      Wait(WaitKind::kKeyPoll);
    } else {
      // A loop with nothing else to do waits for input alone; one that reads the time or the
      // ports between its polls has something due on the clock.
      Micros until = kNoDeadline;
      const Micros now = clock_.Now();
      if (read_time_) until = NextTimerTick(now);
      if (used_ports_) until = std::min(until, now + kPortLoopPace);
      Wait(WaitKind::kKeyPollLoop, until);
    }
  }
  empty_polls_ = keyboard_.Empty() ? empty_polls_ + 1 : 0;
  read_time_ = used_ports_ = false;
}

FarPtr Machine::PlaceData(const void* data, std::uint16_t size) {
  const std::uint32_t at = (data_top_ + 15) & ~15u;
  if (at + size > layout::kProgramDataEnd) throw std::length_error("program data region is full");
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::copy_n(bytes, size, memory_.Host(at));
  data_top_ = at + size;
  return Memory::FarOf(at);
}

}  // namespace qx

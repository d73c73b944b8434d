// System_Resources and its probes: the machine model, memory sizes, DOS version, the display
// adapters (with DetectEgaType and the CRT controller probes), drives, printers, serial ports.
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

// A CRT controller answers when its cursor-location-low register keeps a value written to it.
// The register is left holding 64h; the caller puts the cursor back.
bool ProbeCrtc(std::uint16_t index_port, std::uint16_t data_port) {
  PortOut(index_port, 0x0F);
  (void)PortIn(data_port);
  PortOut(data_port, 0x64);
  return PortIn(data_port) == 0x64;
}

// PC and XT class: test one byte in each 64 KB bank of the first 640 KB, at the screen
// services' own code segment within the bank. The emulated machine has no interrupts that could
// touch the tested bytes, so there is nothing to disable around the test.
std::uint16_t CountMemoryBanks() {
  Memory& mem = Mem();
  unsigned banks = 0;
  const std::uint16_t s = layout::kProgramCodeSeg;
  for (unsigned k = 0; k < 10; ++k) {
    const std::uint32_t at = std::uint32_t{static_cast<std::uint16_t>((s & 0x0FFF) + k * 0x1000)}
                             << 4;
    const std::uint8_t saved = mem.Read8(at);
    mem.Write8(at, 0x54);
    if (mem.Read8(at) == 0x54) ++banks;
    mem.Write8(at, saved);
  }
  return static_cast<std::uint16_t>(banks * 64);
}

}  // namespace

bool ProbeColorCrtc() {
  return ProbeCrtc(kCrtIndexColour, kCrtDataColour);
}
bool ProbeMonoCrtc() {
  return ProbeCrtc(kCrtIndexMono, kCrtDataMono);
}

void DetectEgaType(std::uint8_t& display_type) {
  Registers r{};
  r.ax = 0x1C00;
  r.cx = 0xFFFF;
  Intr(0x10, r);
  const std::uint8_t info = BiosByte(bda::kEgaInfo);
  if (r.al() == 0x1C) {
    display_type = kDisplayVga;
  } else if ((info & 0x01) != 0) {
    display_type = kDisplayEgaInfoBit0;
  } else {
    Registers e{};
    e.set_ah(0x12);
    e.set_bl(0x10);
    Intr(0x10, e);
    const std::uint8_t sw = e.cl() & 0x0F;
    display_type =
        (sw == 2 || sw == 3 || sw == 8 || sw == 9) ? kDisplayEgaEnhanced : kDisplayEgaStandard;
  }
  EgaMemory = static_cast<std::uint8_t>(((info >> 5) & 3) + 1);
}

void System_Resources(std::uint8_t& machine_id, std::uint8_t& dos_major, std::uint8_t& dos_minor,
                      std::uint8_t& primary, std::uint8_t& secondary, std::uint8_t& video_mode,
                      std::uint8_t& columns, std::uint8_t& rows, std::uint8_t& ega_memory,
                      std::uint8_t& drives, std::uint8_t& printers, std::uint8_t& serial_ports,
                      std::uint16_t& memory_size, std::uint16_t& free_memory,
                      std::uint16_t& extended_memory) {
  machine_id = Mem().Read8(layout::kRomModelByte);

  if (machine_id <= 0xFC) {
    PortOut(kCmosIndex, 0x16);
    const std::uint8_t high = PortIn(kCmosData);
    PortOut(kCmosIndex, 0x15);
    const std::uint8_t low = PortIn(kCmosData);
    memory_size = static_cast<std::uint16_t>(high << 8 | low);
    Registers r{};
    r.set_ah(0x88);
    Intr(0x15, r);
    extended_memory = r.ax;
  } else {
    extended_memory = 0;
    memory_size = CountMemoryBanks();
  }

  Registers a{};
  a.set_ah(0x48);
  a.bx = 0xFFFF;
  Intr(0x21, a);
  free_memory = static_cast<std::uint16_t>(a.bx / 64);

  Registers v{};
  v.set_ah(0x30);
  Intr(0x21, v);
  dos_major = v.al();
  dos_minor = v.ah();

  const std::uint8_t e = BiosByte(bda::kEgaInfo);
  if (e == 0) {
    ega_memory = 0;
    if (EquipmentSaysMono(BiosWord(bda::kEquipment))) {
      primary = kDisplayMda;
      secondary = ProbeColorCrtc() ? kDisplayCga : kDisplayNone;
    } else {
      primary = kDisplayCga;
      secondary = ProbeMonoCrtc() ? kDisplayMda : kDisplayNone;
    }
  } else if ((e & 0x08) != 0) {
    DetectEgaType(secondary);
    primary = ProbeColorCrtc() ? kDisplayCga : kDisplayMda;
  } else {
    DetectEgaType(primary);
    secondary = ProbeMonoCrtc() ? kDisplayMda : kDisplayNone;
  }
  // DetectEgaType keeps its result in the global; hand it to the caller's variable as well.
  if (e != 0) ega_memory = EgaMemory;

  video_mode = BiosByte(bda::kVideoMode);
  columns = static_cast<std::uint8_t>(BiosWord(bda::kColumns));
  rows = static_cast<std::uint8_t>(BiosByte(bda::kRowsMinus1) + 1);
  if (rows <= 12) rows = 25;

  Registers d{};
  d.set_ah(0x19);
  Intr(0x21, d);
  d.set_dl(d.al());
  d.set_ah(0x0E);
  Intr(0x21, d);
  drives = d.al();

  Registers q{};
  Intr(0x11, q);
  printers = static_cast<std::uint8_t>(q.ax >> 14);
  serial_ports = static_cast<std::uint8_t>((q.ax >> 9) & 7);
}

}  // namespace qx

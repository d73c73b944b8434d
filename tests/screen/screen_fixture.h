// A fresh machine with the screen services started, as every program starts them, and helpers
// to place the cursor and fill cells for the screen-output tests.
#pragma once

#include <cstdint>
#include <string_view>

#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {

class ScreenTest : public MachineTest {
 protected:
  void SetUp() override { BootScreen(); }
  Machine& BootScreen(const MachineConfig& config = {}) {
    Machine& m = Boot(config);
    InitScreenServices();
    return m;
  }
  static MachineConfig Adapter(AdapterKind kind) {
    MachineConfig c;
    c.adapter = kind;
    return c;
  }
  // The BIOS cursor of the active page, from 0, set through the video BIOS.
  static void PlaceCursor(int col, int row) {
    Registers r{};
    r.set_ah(0x02);
    r.set_bh(BiosByte(bda::kActivePage));
    r.set_dl(static_cast<std::uint8_t>(col));
    r.set_dh(static_cast<std::uint8_t>(row));
    Intr(0x10, r);
  }
  // Host pointer to cell (col, row), from 1, of the colour page 0.
  static std::uint8_t* CellPtr(int col, int row, std::uint32_t base = 0xB8000) {
    return Mem().Host(base + ((row - 1) * 80 + (col - 1)) * 2);
  }
  static void PutCells(int col, int row, std::string_view text, std::uint8_t attr) {
    for (char c : text) {
      std::uint8_t* p = CellPtr(col++, row);
      p[0] = static_cast<std::uint8_t>(c);
      p[1] = attr;
    }
  }
  // Status-port reads so far on the active adapter: the retrace waits made.
  std::uint32_t StatusReads() { return machine().video().BeamStep(); }
};

}  // namespace qx::test

// A fresh headless machine in virtual time for each test, with helpers to read what a user
// would see: video memory, the BIOS data area, the cursor.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/screen_dumps.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/machine.h>

namespace qx::test {

// A headless front end typing `keys`, with the run's screen dumps written to `dir` as
// --dump-dir writes them.
inline std::unique_ptr<HeadlessFrontend> HeadlessDumpingTo(std::vector<ScriptKey> keys,
                                                           std::filesystem::path dir) {
  auto front = std::make_unique<HeadlessFrontend>(std::move(keys));
  front->Watch(std::make_unique<ScreenDumps>(std::move(dir)));
  return front;
}

// Boots `config` with a headless front end typing `keys` (a key script), keeping the speaker's
// history for the test to read; `typist`, when given, is set to the front end (what it has still
// to type).
inline Machine& BootHeadless(const MachineConfig& config = {}, std::string_view keys = "",
                             const HeadlessFrontend** typist = nullptr) {
  auto parsed = ParseKeyScript(keys);
  EXPECT_FALSE(parsed.error) << parsed.error->Describe();
  auto frontend = std::make_unique<HeadlessFrontend>(parsed.keys);
  if (typist != nullptr) *typist = frontend.get();
  Machine& m = Machine::Boot(config, std::move(frontend));
  m.speaker().KeepHistory(true);
  return m;
}

// A machine configuration with `kind` as its display adapter.
inline MachineConfig WithAdapter(AdapterKind kind) {
  MachineConfig c;
  c.adapter = kind;
  return c;
}

// Sets video mode `mode` through INT 10h AH=00h.
inline void SetMode(std::uint8_t mode) {
  Registers r{};
  r.set_al(mode);
  Intr(0x10, r);
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  Machine& Boot(const MachineConfig& config = {}, std::string_view keys = "") {
    return BootHeadless(config, keys);
  }
  Machine& machine() { return Machine::Current(); }

  // The character and attribute of screen cell (col, row), from 1, on the colour page 0.
  static std::uint8_t CharAt(int col, int row, std::uint32_t base = 0xB8000) {
    return Mem().Read8(base + ((row - 1) * 80 + (col - 1)) * 2);
  }
  static std::uint8_t AttrAt(int col, int row, std::uint32_t base = 0xB8000) {
    return Mem().Read8(base + ((row - 1) * 80 + (col - 1)) * 2 + 1);
  }
  static std::string RowText(int row, int from = 1, int to = 80, std::uint32_t base = 0xB8000) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(CharAt(c, row, base));
    return s;
  }
  // BIOS cursor of the active page, from 1.
  static std::pair<int, int> Cursor() {
    const std::uint16_t w =
        BiosWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * BiosByte(bda::kActivePage)));
    return {(w & 0xFF) + 1, (w >> 8) + 1};
  }
};

}  // namespace qx::test

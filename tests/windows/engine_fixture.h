// A fresh machine with the screen services and the window engine started, and helpers that
// build window images in host memory and fill the screen with a pattern.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/window_image.h>
#include <quorvantix/windows/window_memory.h>
#include "support/machine_fixture.h"

namespace qx::test {

using Bytes = std::vector<std::uint8_t>;
using CellFn = std::function<std::pair<std::uint8_t, std::uint8_t>(int col, int row)>;

// A plain image of the rectangle with cells from `cell`.
inline Bytes PlainImage(int x1, int y1, int x2, int y2, const CellFn& cell, char kind = 'S') {
  Bytes b(kImageHeaderSize);
  for (int row = y1; row <= y2; ++row) {
    for (int col = x1; col <= x2; ++col) {
      const auto [ch, attr] = cell(col, row);
      b.push_back(ch);
      b.push_back(attr);
    }
  }
  ImageHeader h;
  h.cell_bytes = static_cast<std::uint16_t>(b.size() - kImageHeaderSize);
  h.kind_letter = kind;
  h.x1 = static_cast<std::uint8_t>(x1);
  h.y1 = static_cast<std::uint8_t>(y1);
  h.x2 = static_cast<std::uint8_t>(x2);
  h.y2 = static_cast<std::uint8_t>(y2);
  WriteImageHeader(AsImage(b.data()), h);
  return b;
}

// The same cells packed.
inline Bytes PackedImage(int x1, int y1, int x2, int y2, const CellFn& cell) {
  const Bytes plain = PlainImage(x1, y1, x2, y2, cell);
  Bytes b(kImageHeaderSize + PackedBound((plain.size() - kImageHeaderSize) / 2));
  const auto len = PackCells({plain.data() + kImageHeaderSize, plain.size() - kImageHeaderSize},
                             {b.data() + kImageHeaderSize, b.size() - kImageHeaderSize});
  b.resize(kImageHeaderSize + len.value());
  std::copy_n(plain.begin(), kImageHeaderSize, b.begin());
  SetKindLetter(AsImage(b.data()), 'C');
  SetPackedLength(AsImage(b.data()), static_cast<std::uint16_t>(*len));
  return b;
}

// Window cells: letters by position in 1Eh, with runs of blanks and lines so packing has work.
inline std::pair<std::uint8_t, std::uint8_t> WindowCell(int col, int row) {
  if (row % 3 == 0) return {0xCD, 0x1F};
  if (col % 4 == 0) return {0x20, 0x1E};
  return {static_cast<std::uint8_t>('A' + (col + row) % 26), 0x1E};
}

// Screen cells: a different pattern everywhere, so a misplaced or missing cell shows.
inline std::pair<std::uint8_t, std::uint8_t> ScreenCell(int col, int row) {
  return {static_cast<std::uint8_t>('a' + (col * 7 + row) % 26),
          static_cast<std::uint8_t>((col + 3 * row) & 0x7F)};
}

class EngineTest : public MachineTest {
 protected:
  void SetUp() override { BootEngine(); }
  Machine& BootEngine(const MachineConfig& config = {}) {
    Machine& m = Boot(config);
    InitScreenServices();
    InitWindowEngine();
    return m;
  }
  static MachineConfig WithHeap(std::uint32_t bytes) {
    MachineConfig c;
    c.heap_bytes = bytes;
    return c;
  }
  static std::uint8_t* Cell(int col, int row) {
    return Mem().Host(VideoBase) + std::ptrdiff_t{row - 1} * 160 + std::ptrdiff_t{col - 1} * 2;
  }
  static void FillScreen(const CellFn& cell = ScreenCell) {
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const auto [ch, attr] = cell(col, row);
        Cell(col, row)[0] = ch;
        Cell(col, row)[1] = attr;
      }
    }
  }
  // The whole visible screen, for before-and-after comparisons.
  static Bytes Screen() {
    const std::uint8_t* p = Mem().Host(VideoBase);
    return Bytes(p, p + std::ptrdiff_t{160} * ScreenRows);
  }
  std::uint32_t Free() { return machine().heap().MemAvail(); }
};

}  // namespace qx::test

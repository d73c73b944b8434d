// The painter's key-to-frame cost on a full-screen window: one key handled (a character typed,
// a line drawn, the cursor moved, an undo) and the whole screen drawn again, as the painter
// does for every key, and a drag of the mouse. The aim is well under 2 ms a key.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/window_memory.h>
#include "canvas.h"
#include "painter.h"

namespace qx {
namespace {

constexpr std::uint8_t kScanZ = 0x2C;

struct Session {
  Session() : canvas("BENCH.WIN", 1, 1, 80, 25, 0x1F), painter(canvas, "bench.win") {
    Machine::Boot({});
    InitScreenServices();
    InitWindowEngine();
  }
  paint::Canvas canvas;
  paint::Painter painter;
};

void BM_PaintTypeKey(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    s.painter.Key(0x2D, 'x');  // typed, then back over it so the cursor stays in the row
    s.painter.Draw();
    s.painter.Key(kScanLeft, 0);
    s.painter.Draw();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PaintTypeKey);

void BM_PaintLineKey(benchmark::State& state) {
  Session s;
  s.painter.Key(kScanF3, 0);  // single lines
  for (auto _ : state) {
    s.painter.Key(kScanRight, 0);
    s.painter.Draw();
    s.painter.Key(kScanLeft, 0);
    s.painter.Draw();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PaintLineKey);

void BM_PaintUndoKey(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    s.painter.Key(0x2D, 'x');
    s.painter.Draw();
    s.painter.Key(kScanZ, 0x1A);  // CtrlZ
    s.painter.Draw();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PaintUndoKey);

// A block dragged out with the mouse: each move to a new cell redraws the screen as a key does.
void BM_PaintMouseDrag(benchmark::State& state) {
  Session s;
  using Kind = MouseEvent::Kind;
  s.painter.Mouse({Kind::kPress, 0, 10, 10});
  for (auto _ : state) {
    s.painter.Mouse({Kind::kDrag, 1, 40, 20});
    s.painter.Draw();
    s.painter.Mouse({Kind::kDrag, 1, 12, 11});
    s.painter.Draw();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PaintMouseDrag);

}  // namespace
}  // namespace qx

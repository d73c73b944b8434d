// The window engine's costs: the cell codec against memcpy of its output bytes in the same run
// (the counter x_memcpy; for packing also x_memcpy_plain, against the 4000 plain bytes), ShowWindow
// of a full-screen packed window, each display effect with no delay, and a push/pop pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_image.h>
#include <quorvantix/windows/window_memory.h>
#include <quorvantix/windows/window_stack.h>

namespace qx {
namespace {

using Bytes = std::vector<std::uint8_t>;
// One 80 x 25 text screen. A cell is two bytes, the character and then its attribute, so a whole
// screen is 4000 bytes.
constexpr std::size_t kCells = 2000;

// A full-screen page as the demo shows them: a double frame, a title bar, headings and lines
// of prose, blanks around them.
Bytes TypicalPage() {
  // The first 16 characters of each line are its heading, padded with blanks. The longest line has
  // 74 characters, so from column 4 it ends at column 77, inside the frame.
  static constexpr std::string_view kText[] = {
      "ShowWindow      shows a stored window at once or with one of seven effects",
      "PushShowWindow  saves the screen under a window, then shows the window",
      "PopWindow       puts back the screen that the last pushed window covered",
      "PositionWindow  moves a window and keeps it on the screen",
      "ColorMap        gives every attribute of a window a new value",
      "FastWrite       writes a string at the cursor straight into video memory",
      "MapField        edits one field through a mask with a status line",
      "RMenuMaker      moves a highlight bar over items found on the screen",
  };
  Bytes cells(2 * kCells);
  // Columns and rows count from 1: (1, 1) lands at byte 0 and (80, 25) at byte 3998. Nothing
  // checks the range, so callers must stay within the screen.
  auto put = [&](int col, int row, std::uint8_t ch, std::uint8_t attr) {
    const auto at = 2 * static_cast<std::size_t>((row - 1) * 80 + col - 1);
    cells[at] = ch;
    cells[at + 1] = attr;
  };
  // The blanks go in first because everything below overwrites part of them.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) put(col, row, 0x20, 0x17);
  }
  for (int col = 2; col < 80; ++col) {
    put(col, 1, 0xCD, 0x1F);
    put(col, 25, 0xCD, 0x1F);
  }
  for (int row = 2; row < 25; ++row) {
    put(1, row, 0xBA, 0x1F);
    put(80, row, 0xBA, 0x1F);
  }
  put(1, 1, 0xC9, 0x1F);
  put(80, 1, 0xBB, 0x1F);
  put(1, 25, 0xC8, 0x1F);
  put(80, 25, 0xBC, 0x1F);
  // The bar is laid as blanks before the title, whose 24 characters then take columns 28 to 51.
  for (int col = 2; col < 80; ++col) put(col, 3, 0x20, 0x4F);
  constexpr std::string_view kTitle = "Quorvantix window engine";
  for (std::size_t i = 0; i < kTitle.size(); ++i) put(28 + static_cast<int>(i), 3, kTitle[i], 0x4F);
  for (int col = 3; col < 79; ++col) put(col, 5, 0xC4, 0x1B);
  // Every other row is used, so the eight lines fall on rows 7, 9 and so on to 21, clear of the
  // bottom frame on row 25.
  int row = 7;
  for (std::string_view line : kText) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      put(4 + static_cast<int>(i), row, static_cast<std::uint8_t>(line[i]), i < 16 ? 0x1E : 0x17);
    }
    row += 2;
  }
  return cells;
}

Bytes BlankScreen() {
  Bytes cells(2 * kCells);
  for (std::size_t i = 0; i < kCells; ++i) {
    cells[2 * i] = 0x20;
    cells[2 * i + 1] = 0x07;
  }
  return cells;
}

// Nothing repeats: every character and attribute differs from its neighbour.
Bytes NoiseScreen() {
  std::mt19937 rng(1);  // NOLINT(bugprone-random-generator-seed): the same screen every run
  Bytes cells(2 * kCells);
  for (auto& b : cells) b = static_cast<std::uint8_t>(rng());
  return cells;
}

// PackedBound takes a count of cells, not bytes, hence the halving: 4000 bytes ask for the bound
// of 2000 cells. The buffer has that full size while PackCells writes, and is cut to the returned
// length afterwards.
Bytes Pack(const Bytes& cells) {
  Bytes out(PackedBound(cells.size() / 2));
  out.resize(PackCells(cells, out).value());
  return out;
}

// Nanoseconds per call of `f`, the best of several rounds.
template <class F>
double BestNanos(F&& f) {
  // Each round times 2000 calls together, so that reading the clock weighs little on a short call.
  // The smallest of the seven averages is kept, since other load on the machine mostly adds time.
  constexpr int kReps = 2000;
  double best = 1e30;
  for (int round = 0; round < 7; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kReps; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / kReps);
  }
  return best;
}

// The ratio of `f` to memcpy of the same number of output bytes, measured side by side.
template <class F>
double RatioToMemcpy(F&& f, std::size_t bytes) {
  Bytes src(bytes, 0x5A), dst(bytes);
  // DoNotOptimize and ClobberMemory make the compiler treat the copied bytes as used; without them
  // it could drop the copy and leave nothing to divide by.
  const double copy = BestNanos([&] {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
  return BestNanos(f) / copy;
}

// The numbers are the benchmarks' arguments; ScreenName must keep the same numbering, or the
// labels would name the wrong screen.
Bytes Screen(int which) {
  switch (which) {
    case 0:
      return TypicalPage();
    case 1:
      return BlankScreen();
    default:
      return NoiseScreen();
  }
}
const char* ScreenName(int which) {
  return which == 0 ? "typical page" : which == 1 ? "blank screen" : "noise";
}

void BM_ExpandCells(benchmark::State& state) {
  const Bytes packed = Pack(Screen(static_cast<int>(state.range(0))));
  Bytes cells(2 * kCells);
  // The timed loop and the memcpy ratio share this lambda, so both measure the same work. Packing
  // is done beforehand and is not timed.
  auto expand = [&] {
    ExpandCells(packed, cells);
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  };
  for (auto _ : state) expand();
  state.counters["x_memcpy"] = RatioToMemcpy(expand, cells.size());
  state.counters["packed_bytes"] = static_cast<double>(packed.size());
  state.SetLabel(ScreenName(static_cast<int>(state.range(0))));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(cells.size()));
}
BENCHMARK(BM_ExpandCells)->Arg(0)->Arg(1)->Arg(2);

// The demo's own full-screen windows, each expanded once per iteration.
void BM_ExpandDemoFullScreens(benchmark::State& state) {
  std::vector<const WindowImage*> pages;
  for (int n = 1; n <= 130; ++n) {
    const WindowImage* w = GetDemoWindow(n);
    // The null test must come first, as the other two read the window. Only packed windows of
    // exactly 4000 cell bytes pass, which is what the single buffer below holds.
    if (w != nullptr && IsPacked(w) && CellBytes(w) == 2 * kCells) pages.push_back(w);
  }
  Bytes cells(2 * kCells);
  auto expand = [&] {
    for (const WindowImage* w : pages) {
      ExpandCells({ImageData(w), PackedLength(w)}, cells);
      benchmark::DoNotOptimize(cells.data());
      benchmark::ClobberMemory();
    }
  };
  for (auto _ : state) expand();
  Bytes src(cells.size()), dst(cells.size());
  // One copy of 4000 bytes for each page, into the same buffer, matches what expand writes: with
  // 10 pages, both sides produce 40000 bytes.
  auto copy = [&] {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      std::memcpy(dst.data(), src.data(), dst.size());
      benchmark::DoNotOptimize(dst.data());
      benchmark::ClobberMemory();
    }
  };
  state.counters["x_memcpy"] = BestNanos(expand) / BestNanos(copy);
  state.counters["windows"] = static_cast<double>(pages.size());
}
BENCHMARK(BM_ExpandDemoFullScreens);

void BM_PackCells(benchmark::State& state) {
  const Bytes cells = Screen(static_cast<int>(state.range(0)));
  Bytes out(PackedBound(kCells));
  // Every call of pack sets this again, and the counters read it after the loop. The output buffer
  // stays at its bound, so no allocation is timed.
  std::size_t length = 0;
  auto pack = [&] {
    length = PackCells(cells, out).value();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  };
  for (auto _ : state) pack();
  state.counters["x_memcpy"] = RatioToMemcpy(pack, length);  // of the packed bytes written
  state.counters["x_memcpy_plain"] = RatioToMemcpy(pack, cells.size());
  state.counters["packed_bytes"] = static_cast<double>(length);
  state.SetLabel(ScreenName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PackCells)->Arg(0)->Arg(1)->Arg(2);

// A full-screen image of the typical page in host memory, packed or plain.
Bytes PageImage(bool packed) {
  const Bytes cells = TypicalPage();
  const Bytes data = packed ? Pack(cells) : cells;
  Bytes image(kImageHeaderSize + data.size());
  // The cell data follows directly after the header, whose space stays zero until WriteImageHeader
  // fills it below.
  std::copy(data.begin(), data.end(), image.begin() + kImageHeaderSize);
  ImageHeader h;
  // A plain image carries a packed length of 0, while cell_bytes is the unpacked size, 4000, in
  // both forms.
  h.packed_length = static_cast<std::uint16_t>(packed ? data.size() : 0);
  h.cell_bytes = static_cast<std::uint16_t>(cells.size());
  h.class_letter = 'F';
  h.kind_letter = packed ? 'C' : 'S';
  h.x2 = 80;
  h.y2 = 25;
  WriteImageHeader(AsImage(image.data()), h);
  return image;
}

// Called at the start of each benchmark that shows or pushes windows, before it changes any engine
// setting.
void StartEngine() {
  Machine::Boot({});
  InitScreenServices();
  InitWindowEngine();
}

void BM_ShowWindowFullScreen(benchmark::State& state) {
  StartEngine();
  Bytes image = PageImage(state.range(0) != 0);
  for (auto _ : state) {
    ShowWindow(0, AsImage(image.data()));
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) ? "packed" : "plain");
}
BENCHMARK(BM_ShowWindowFullScreen)->Arg(1)->Arg(0);

void BM_EffectFullScreen(benchmark::State& state) {
  StartEngine();
  // Set after StartEngine, so that starting the engine cannot overwrite it. With no delay, the
  // time is that of the drawing alone.
  EffectDelay = 0;
  Bytes image = PageImage(true);
  const auto effect = static_cast<std::uint8_t>(state.range(0));
  for (auto _ : state) {
    ShowWindow(effect, AsImage(image.data()));
    benchmark::ClobberMemory();
  }
}
// Both ends are included, so effects 1 to 6 each get a run; effect 0 is timed in the benchmark
// above.
BENCHMARK(BM_EffectFullScreen)->DenseRange(1, 6);

// The first argument picks the window size, 0 for the small one, and the second whether the saved
// screen is packed.
void BM_PushPop(benchmark::State& state) {
  StartEngine();
  CompressSaves = state.range(1) != 0;
  Bytes image = PageImage(true);
  if (state.range(0) == 0) {  // a 40 x 12 window in the middle
    // The corners are inclusive: 60 - 21 + 1 = 40 columns and 18 - 7 + 1 = 12 rows. The cell byte
    // count must agree with them, here 960.
    SetRect(AsImage(image.data()), 21, 7, 60, 18);
    SetCellBytes(AsImage(image.data()), 40 * 12 * 2);
  }
  for (auto _ : state) {
    // Each push is undone by a pop in the same iteration, so saved screens do not pile up however
    // many iterations run.
    PushWindow(AsImage(image.data()));
    PopWindow(0);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(state.range(0) ? "full screen" : "40x12") +
                 (CompressSaves ? ", packed saves" : ", plain saves"));
}
BENCHMARK(BM_PushPop)->Args({0, 0})->Args({1, 0})->Args({1, 1});

}  // namespace
}  // namespace qx

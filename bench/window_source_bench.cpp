// Reading window sources: a full-screen source of many colours, the same with CR LF line ends
// written back over its text, and the worst lines a file can hold, which must take time in
// proportion to their length: a surplus line of 100,000 bad words (each one a fault placed at
// its column), a 4 MiB layer row and 4 MiB of unknown lines. Each should read in milliseconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <quorvantix/windows/window_source.h>

namespace qx {
namespace {

// A full screen of box-drawing and text in 64 attributes, as the library's pages are.
std::string LibrarySource() {
  WindowSource w;
  w.number = 1;
  w.entry_name = "BENCH.SCN   ";
  w.class_letter = 'F';
  w.x1 = 1, w.y1 = 1, w.x2 = 80, w.y2 = 25;
  for (int i = 0; i < 80 * 25; ++i) {
    w.cells.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 0xCD : 'a' + i % 26));
    w.cells.push_back(static_cast<std::uint8_t>(0x10 + (i / 80) % 64));
  }
  return WriteWindowSource(w);
}

void BM_ReadFullScreenSource(benchmark::State& state) {
  const std::string text = LibrarySource();
  for (auto _ : state) benchmark::DoNotOptimize(ParseWindowSource(text, "bench.win"));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFullScreenSource);

void BM_WriteBackCrLfSource(benchmark::State& state) {
  std::string text;
  for (const char c : LibrarySource()) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const WindowSourceResult r = ParseWindowSource(text, "bench.win");
  WindowSource edited = *r.source;
  edited.cells[0] = 'x';  // one row written anew, the rest copied
  for (auto _ : state) benchmark::DoNotOptimize(WriteWindowSource(edited));
}
BENCHMARK(BM_WriteBackCrLfSource);

void Worst(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(ParseWindowSource(text, "worst.win"));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ReadLongSurplusLine(benchmark::State& state) {
  std::string text = "surplus   ";
  for (int i = 0; i < 100000; ++i) text += " wörd";
  Worst(state, text + "\n");
}
BENCHMARK(BM_ReadLongSurplusLine)->Unit(benchmark::kMillisecond);

void BM_ReadLongLayerRow(benchmark::State& state) {
  Worst(state, "rect 1 1 80 25\nchars\n|" + std::string((4 << 20) - 40, 'a') + "|\n");
}
BENCHMARK(BM_ReadLongLayerRow)->Unit(benchmark::kMillisecond);

void BM_ReadManyUnknownLines(benchmark::State& state) {
  std::string text;
  while (text.size() < (4u << 20) - 8) text += "junk\n";
  Worst(state, text);
}
BENCHMARK(BM_ReadManyUnknownLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx

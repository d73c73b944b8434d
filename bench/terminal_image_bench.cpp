// The graphics scene's picture as a terminal image: the whole picture (the first frame) and a
// frame in which a handful of pixels changed, as sixel at a terminal's size and as kitty, in
// bytes sent and time taken.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <quorvantix/frontends/terminal/terminal_image.h>

namespace {

struct Picture {
  std::vector<std::uint8_t> pixels;
  qx::DisplayView view;
  Picture() : pixels(std::size_t{640} * 480) {
    // A dark background with scattered stars and a framed box, as the graphics scene shows.
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = (i * 2654435761u >> 24) < 8 ? 15 : 0;
    for (unsigned y = 100; y < 380; ++y)
      for (unsigned x = 120; x < 520; ++x) pixels[y * 640 + x] = (x < 124 || x > 515) ? 11 : 1;
    view.graphics = true;
    view.width = 640;
    view.height = 480;
    view.colors = 16;
    for (unsigned c = 0; c < 16; ++c) view.palette[c] = 0x0F0F0F * c;
    view.pixels = pixels;
  }
};

void Run(benchmark::State& state, qx::GraphicsProtocol protocol, bool whole) {
  Picture p;
  qx::TerminalImage image(protocol, {10, 20});
  std::string out;
  std::size_t bytes = 0;
  unsigned frame = 0;
  image.Show(p.view, {160, 50}, out);
  for (auto _ : state) {
    out.clear();
    if (whole) image.Forget();
    p.pixels[std::size_t{frame} * 7919 % p.pixels.size()] ^= 3;  // a few pixels change each frame
    p.pixels[std::size_t{frame} * 104729 % p.pixels.size()] ^= 5;
    ++frame;
    image.Show(p.view, {160, 50}, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_SixelWholePicture(benchmark::State& s) {
  Run(s, qx::GraphicsProtocol::kSixel, true);
}
void BM_SixelChangedRows(benchmark::State& s) {
  Run(s, qx::GraphicsProtocol::kSixel, false);
}
void BM_KittyWholePicture(benchmark::State& s) {
  Run(s, qx::GraphicsProtocol::kKitty, true);
}
void BM_KittyChangedRectangle(benchmark::State& s) {
  Run(s, qx::GraphicsProtocol::kKitty, false);
}
BENCHMARK(BM_SixelWholePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixelChangedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KittyWholePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KittyChangedRectangle)->Unit(benchmark::kMillisecond);

}  // namespace

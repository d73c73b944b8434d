// Writes the resident graphic-character loader as a DOS .COM file, for use on a real PC:
//   write-graph-char-loader GRAFCHAR.COM
#include <cstdio>

#include <quorvantix/graphics/graph_char_loader.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-graph-char-loader FILE.COM\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const auto image = qx::GraphCharLoader();
  const bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  if (std::fclose(f) != 0 || !ok) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}

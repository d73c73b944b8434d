// Writing an animated GIF with giflib: the logical screen with a global colour table, the loop
// that plays it for ever, and images that each cover a part of the screen, drawn over what the
// images before left (transparent pixels keep it), shown for a delay in centiseconds, each with
// comments before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qx {

struct GifImage {
  unsigned left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // width * height, row by row
  // Its own colour table (0xRRGGBB), or empty for the global one.
  std::vector<std::uint32_t> colors;
  int transparent = -1;  // the index that keeps the pixel below, or -1
  unsigned delay_cs = 0;
  std::vector<std::string> comments;
};

// The largest delay one image can carry.
inline constexpr unsigned kMaxGifDelay = 65535;

class GifFile {
 public:
  // Nullptr with `error` when the file cannot be created.
  static std::unique_ptr<GifFile> Create(const std::filesystem::path& path, unsigned width,
                                         unsigned height, std::span<const std::uint32_t> colors,
                                         std::string& error);
  struct Handle;
  explicit GifFile(std::unique_ptr<Handle> handle);
  ~GifFile();
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  // False once a write failed (error() says why); later images are not written.
  bool Put(const GifImage& image);
  // Finishes the file; false when it, or a write before, failed.
  bool Close();
  const std::string& error() const { return error_; }

 private:
  bool Fail(int code);

  std::unique_ptr<Handle> handle_;
  std::string error_;
};

}  // namespace qx

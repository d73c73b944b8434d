// Writing an animated GIF with giflib: the logical screen with a global colour table, the loop
// that plays it for ever, and images that each cover a part of the screen, drawn over what the
// images before left (transparent pixels keep it), shown for a delay in centiseconds, each with
// comments before it.
//
// The bytes giflib makes are kept here and handed to the file at each Flush, so that a reader
// never finds half an image. A regular file then ends in the trailer each time, as a finished
// GIF does: the next images are written over it, and whatever ends the run, the file is a whole
// GIF of the images flushed. A regular file's logical screen can also grow, with the images
// written so far moved into the middle of it; a pipe or standard output ("-") cannot be written
// again behind, and keeps the screen it started with.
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
  // Writes the images put so far to the file; false when it, or a write before, failed.
  bool Flush();
  // Whether the logical screen can grow (a regular file).
  bool CanGrow() const;
  // Whether the logical screen of a file created at `path` will be able to grow.
  static bool CanGrowAt(const std::filesystem::path& path);
  // Makes the logical screen `width` x `height`, the images written so far moved right by
  // `dx` and down by `dy`; false when it cannot grow.
  bool Grow(unsigned width, unsigned height, unsigned dx, unsigned dy);
  unsigned width() const;
  unsigned height() const;
  // Finishes the file; false when it, or a write before, failed.
  bool Close();
  const std::string& error() const { return error_; }

 private:
  bool Fail(int code);
  bool FailWith(std::string why);

  std::unique_ptr<Handle> handle_;
  std::string error_;
};

}  // namespace qx

// GIF files in memory for the web build: the same stream as the native build's giflib writes
// (GIF89a, a global colour table, the loop extension, and per image its comments, graphics
// control with "do not dispose", an optional local table and the LZW-coded pixels).
#include <quorvantix/frontends/web/web_gif_file.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include <quorvantix/frontends/record/gif_file.h>

namespace qx {

// The page's GIF starts at the largest screen its adapter shows, so its logical screen never
// grows.
struct GifFile::Handle {
  std::shared_ptr<std::vector<std::uint8_t>> bytes;
  unsigned width = 0, height = 0;
};

namespace {

// The GIF the page may download: the last one made, kept past the end of its run.
std::shared_ptr<const std::vector<std::uint8_t>> latest;

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The colour table of `colors`, padded to the power of two the format needs; the size field of
// its descriptor.
unsigned PutColors(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> colors) {
  unsigned bits = 1;
  while ((1U << bits) < colors.size()) ++bits;
  for (unsigned i = 0; i < (1U << bits); ++i) {
    const std::uint32_t c = i < colors.size() ? colors[i] : 0;
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
  }
  return bits - 1;
}

// Data in sub-blocks of at most 255 bytes, then the empty block that ends them.
void PutBlocks(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> data) {
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
}

// GIF's LZW over 8-bit indices: codes from 9 to 12 bits, low bits first, the table started
// again with a clear code when it is full (as giflib does, so that every decoder reads it).
class LzwCoder {
 public:
  std::vector<std::uint8_t> Code(std::span<const std::uint8_t> pixels) {
    Write(kClear);
    if (!pixels.empty()) {
      unsigned prefix = pixels[0];
      for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t key = (prefix << 8) | pixels[i];
        if (const auto it = table_.find(key); it != table_.end()) {
          prefix = it->second;
          continue;
        }
        Write(prefix);
        if (next_ >= kMaxCode) {
          Write(kClear);
          Reset();
        } else {
          table_.emplace(key, next_++);
        }
        prefix = pixels[i];
      }
      Write(prefix);
    }
    Write(kEnd);
    if (held_bits_ > 0) bytes_.push_back(static_cast<std::uint8_t>(held_));
    return std::move(bytes_);
  }

 private:
  static constexpr unsigned kClear = 256, kEnd = 257, kMaxCode = 4095;

  void Reset() {
    table_.clear();
    next_ = kEnd + 1;
    bits_ = 9;
  }
  void Write(unsigned code) {
    held_ |= code << held_bits_;
    held_bits_ += bits_;
    while (held_bits_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(held_ & 0xFF));
      held_ >>= 8;
      held_bits_ -= 8;
    }
    if (next_ >= (1U << bits_) && bits_ < 12) ++bits_;
  }

  std::unordered_map<std::uint32_t, unsigned> table_;
  unsigned next_ = kEnd + 1;
  unsigned bits_ = 9;
  std::uint32_t held_ = 0;
  unsigned held_bits_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> WebGifSoFar() {
  if (!latest) return {};
  std::vector<std::uint8_t> whole = *latest;
  whole.push_back(0x3B);  // the trailer
  return whole;
}

GifFile::GifFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

GifFile::~GifFile() = default;

std::unique_ptr<GifFile> GifFile::Create(const std::filesystem::path&, unsigned width,
                                         unsigned height, std::span<const std::uint32_t> colors,
                                         std::string&) {
  auto handle = std::make_unique<Handle>();
  handle->bytes = std::make_shared<std::vector<std::uint8_t>>();
  handle->width = width;
  handle->height = height;
  std::vector<std::uint8_t>& out = *handle->bytes;
  constexpr std::string_view kHeader = "GIF89a";
  out.assign(kHeader.begin(), kHeader.end());
  Put16(out, width);
  Put16(out, height);
  std::vector<std::uint8_t> table;
  const unsigned size = PutColors(table, colors);
  out.push_back(static_cast<std::uint8_t>(0x80 | (7 << 4) | size));
  out.push_back(0);  // background colour
  out.push_back(0);  // no pixel aspect ratio
  out.insert(out.end(), table.begin(), table.end());
  // The application extension that makes players loop the animation for ever.
  constexpr std::array<std::uint8_t, 19> kLoopForEver{
      0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
  out.insert(out.end(), kLoopForEver.begin(), kLoopForEver.end());
  latest = handle->bytes;
  return std::make_unique<GifFile>(std::move(handle));
}

bool GifFile::Fail(int) {
  return false;
}

bool GifFile::Put(const GifImage& image) {
  if (!handle_) return false;
  std::vector<std::uint8_t>& out = *handle_->bytes;
  for (const std::string& comment : image.comments) {
    out.insert(out.end(), {0x21, 0xFE});
    PutBlocks(out, {reinterpret_cast<const std::uint8_t*>(comment.data()), comment.size()});
  }
  const bool transparent = image.transparent >= 0;
  out.insert(out.end(),
             {0x21, 0xF9, 4, static_cast<std::uint8_t>((1 << 2) | (transparent ? 1 : 0))});
  Put16(out, std::min(image.delay_cs, kMaxGifDelay));
  out.push_back(static_cast<std::uint8_t>(transparent ? image.transparent : 0));
  out.push_back(0);
  out.push_back(0x2C);
  Put16(out, image.left);
  Put16(out, image.top);
  Put16(out, image.width);
  Put16(out, image.height);
  if (image.colors.empty()) {
    out.push_back(0);
  } else {
    std::vector<std::uint8_t> table;
    const unsigned size = PutColors(table, image.colors);
    out.push_back(static_cast<std::uint8_t>(0x80 | size));
    out.insert(out.end(), table.begin(), table.end());
  }
  out.push_back(8);  // the LZW code size: 8-bit indices
  PutBlocks(out, LzwCoder().Code(image.indices));
  return true;
}

bool GifFile::Flush() {
  return error_.empty();
}

bool GifFile::CanGrow() const {
  return false;
}

bool GifFile::CanGrowAt(const std::filesystem::path&) {
  return false;
}

bool GifFile::Grow(unsigned, unsigned, unsigned, unsigned) {
  return false;
}

unsigned GifFile::width() const {
  return handle_ ? handle_->width : 0;
}

unsigned GifFile::height() const {
  return handle_ ? handle_->height : 0;
}

bool GifFile::Close() {
  return error_.empty();
}

}  // namespace qx

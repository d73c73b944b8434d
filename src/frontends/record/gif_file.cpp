// The GIF encoding itself is giflib's (its LZW compressor and block writer).
#include <quorvantix/frontends/record/gif_file.h>

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <quorvantix/platform/output_files.h>

namespace qx {

namespace {

// A giflib colour table of `colors`, padded to the power of two the format needs.
ColorMapObject* MakeColorMap(std::span<const std::uint32_t> colors) {
  int size = 2;
  while (size < static_cast<int>(colors.size())) size *= 2;
  std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colors.size(); ++i) {
    entries[i] = {static_cast<GifByteType>(colors[i] >> 16),
                  static_cast<GifByteType>((colors[i] >> 8) & 0xFF),
                  static_cast<GifByteType>(colors[i] & 0xFF)};
  }
  return GifMakeMapObject(size, entries.data());
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

}  // namespace

struct GifFile::Handle {
  GifFileType* gif = nullptr;
  int fd = -1;
  bool own_fd = true;
  bool seekable = false;      // a regular file, written again where it was
  std::string pending;        // what giflib made since the last flush
  std::uint64_t written = 0;  // bytes in the file, the trailer after them not counted
  unsigned width = 0, height = 0;
  // Where each image's position stands in the file (the offset of its left edge), and what it
  // is, so that the images can be moved when the screen grows.
  struct Placed {
    std::uint64_t at;
    unsigned left, top;
  };
  std::vector<Placed> placed;
};

namespace {

// The offset of the logical screen's width in the file, after "GIF89a".
constexpr std::uint64_t kScreenSizeAt = 6;

// giflib's output: kept until the next flush.
int Collect(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* h = static_cast<GifFile::Handle*>(gif->UserData);
  h->pending.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  return n;
}

// `bytes` into the file at `at` (for a stream: after what was written); the errno value of a
// failure, or 0.
int WriteAt(const GifFile::Handle& h, std::uint64_t at, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = h.seekable
                          ? ::pwrite(h.fd, bytes.data(), bytes.size(), static_cast<off_t>(at))
                          : ::write(h.fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += static_cast<std::uint64_t>(n);
  }
  return 0;
}

std::string Words(unsigned a, unsigned b) {
  return {static_cast<char>(a & 0xFF), static_cast<char>(a >> 8), static_cast<char>(b & 0xFF),
          static_cast<char>(b >> 8)};
}

}  // namespace

GifFile::GifFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

GifFile::~GifFile() {
  Close();
}

std::unique_ptr<GifFile> GifFile::Create(const std::filesystem::path& path, unsigned width,
                                         unsigned height, std::span<const std::uint32_t> colors,
                                         std::string& error) {
  auto handle = std::make_unique<Handle>();
  if (path == kStandardOutput) {
    handle->fd = STDOUT_FILENO;
    handle->own_fd = false;
  } else {
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    handle->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle->fd < 0) {
      error = std::strerror(errno);
      return nullptr;
    }
    struct stat st {};
    handle->seekable = fstat(handle->fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  int code = 0;
  Handle* h = handle.get();
  GifFileType* gif = EGifOpen(h, Collect, &code);
  if (!gif) {
    if (h->own_fd) ::close(h->fd);
    error = GifErrorString(code) ? GifErrorString(code) : "cannot be created";
    return nullptr;
  }
  h->gif = gif;
  h->width = width;
  h->height = height;
  auto file = std::make_unique<GifFile>(std::move(handle));
  EGifSetGifVersion(gif, true);
  const ColorMap map(MakeColorMap(colors));
  if (EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), 8, 0, map.get()) ==
      GIF_ERROR) {
    file->Fail(gif->Error);
    error = file->error();
    return nullptr;
  }
  // The application extension that makes players loop the animation for ever.
  static constexpr std::array<GifByteType, 3> kLoopForEver{1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 3, kLoopForEver.data()) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    file->Fail(gif->Error);
    error = file->error();
    return nullptr;
  }
  return file;
}

bool GifFile::Fail(int code) {
  const char* why = GifErrorString(code);
  return FailWith(why ? why : "write failed");
}

bool GifFile::FailWith(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool GifFile::Put(const GifImage& image) {
  GifFileType* gif = handle_->gif;
  if (!gif || !error_.empty()) return false;
  for (const std::string& comment : image.comments) {
    if (EGifPutComment(gif, comment.c_str()) == GIF_ERROR) return Fail(gif->Error);
  }
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = static_cast<int>(std::min(image.delay_cs, kMaxGifDelay));
  gcb.TransparentColor = image.transparent < 0 ? NO_TRANSPARENT_COLOR : image.transparent;
  std::array<GifByteType, 4> ext{};
  EGifGCBToExtension(&gcb, ext.data());
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(ext.size()), ext.data()) ==
      GIF_ERROR) {
    return Fail(gif->Error);
  }
  const ColorMap local(image.colors.empty() ? nullptr : MakeColorMap(image.colors));
  // The descriptor's ',' comes first, then the left edge and the top.
  handle_->placed.push_back(
      {handle_->written + handle_->pending.size() + 1, image.left, image.top});
  if (EGifPutImageDesc(gif, static_cast<int>(image.left), static_cast<int>(image.top),
                       static_cast<int>(image.width), static_cast<int>(image.height), false,
                       local.get()) == GIF_ERROR) {
    return Fail(gif->Error);
  }
  std::vector<GifPixelType> row(image.width);
  for (unsigned y = 0; y < image.height; ++y) {
    std::memcpy(row.data(), &image.indices[std::size_t{y} * image.width], image.width);
    if (EGifPutLine(gif, row.data(), static_cast<int>(image.width)) == GIF_ERROR) {
      return Fail(gif->Error);
    }
  }
  return true;
}

bool GifFile::Flush() {
  Handle& h = *handle_;
  if (!h.gif || !error_.empty()) return false;
  if (const int e = WriteAt(h, h.written, h.pending)) return FailWith(std::strerror(e));
  h.written += h.pending.size();
  h.pending.clear();
  // The file ends as a finished one does, until the next images are written over the trailer.
  if (h.seekable) {
    if (const int e = WriteAt(h, h.written, ";")) return FailWith(std::strerror(e));
  }
  return true;
}

bool GifFile::CanGrow() const {
  return handle_->seekable && handle_->gif && error_.empty();
}

bool GifFile::CanGrowAt(const std::filesystem::path& path) {
  if (path == kStandardOutput) return false;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

unsigned GifFile::width() const {
  return handle_->width;
}

unsigned GifFile::height() const {
  return handle_->height;
}

bool GifFile::Grow(unsigned width, unsigned height, unsigned dx, unsigned dy) {
  if (!CanGrow()) return false;
  Handle& h = *handle_;
  // Bytes already in the file are written there again; the rest are changed before they go.
  const auto patch = [&](std::uint64_t at, const std::string& bytes) {
    if (at >= h.written) {
      h.pending.replace(static_cast<std::size_t>(at - h.written), bytes.size(), bytes);
      return true;
    }
    if (const int e = WriteAt(h, at, bytes)) return FailWith(std::strerror(e));
    return true;
  };
  if (!patch(kScreenSizeAt, Words(width, height))) return false;
  for (Handle::Placed& p : h.placed) {
    p.left += dx;
    p.top += dy;
    if (!patch(p.at, Words(p.left, p.top))) return false;
  }
  h.width = width;
  h.height = height;
  h.gif->SWidth = static_cast<GifWord>(width);
  h.gif->SHeight = static_cast<GifWord>(height);
  return true;
}

bool GifFile::Close() {
  if (!handle_ || !handle_->gif) return error_.empty();
  Handle& h = *handle_;
  int code = 0;
  if (EGifCloseFile(h.gif, &code) == GIF_ERROR) Fail(code);
  h.gif = nullptr;
  if (error_.empty()) {
    if (const int e = WriteAt(h, h.written, h.pending)) FailWith(std::strerror(e));
    h.written += h.pending.size();
    h.pending.clear();
  }
  // What a run recorded is on the disk when it says it has ended.
  if (error_.empty() && h.seekable && ::fsync(h.fd) != 0) FailWith(std::strerror(errno));
  if (h.own_fd && ::close(h.fd) != 0 && error_.empty()) FailWith(std::strerror(errno));
  h.fd = -1;
  return error_.empty();
}

}  // namespace qx

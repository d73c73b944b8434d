// The GIF encoding itself is giflib's (its LZW compressor and block writer).
#include <quorvantix/frontends/record/gif_file.h>

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>

namespace qx {

namespace {

// A giflib colour table of `colors`, padded to the power of two the format needs.
ColorMapObject* MakeColorMap(std::span<const std::uint32_t> colors) {
  // Seventeen colours give a table of 32, the spare entries black. GIF tables end at 256 entries,
  // so callers must not pass more colours than that.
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

// Frees the table on every way out; giflib makes its own copy when a table is handed to it.
struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

}  // namespace

// Defined here so that the header does not need giflib's. A null gif means the file is closed.
struct GifFile::Handle {
  GifFileType* gif = nullptr;
};

GifFile::GifFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

// The result of this Close is lost, so a caller that wants to know of a failure calls Close itself
// first.
GifFile::~GifFile() {
  Close();
}

std::unique_ptr<GifFile> GifFile::Create(const std::filesystem::path& path, unsigned width,
                                         unsigned height, std::span<const std::uint32_t> colors,
                                         std::string& error) {
  // Opened here rather than by giflib, which would make the file readable by its owner only.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  int code = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &code);
  if (!gif) {
    ::close(fd);
    // GifErrorString returns null for a code it does not know, and a null must not reach the
    // string.
    error = GifErrorString(code) ? GifErrorString(code) : "cannot be created";
    return nullptr;
  }
  auto handle = std::make_unique<Handle>();
  handle->gif = gif;
  // From here the GifFile owns the giflib handle, so the early returns below close it through the
  // destructor.
  auto file = std::make_unique<GifFile>(std::move(handle));
  // Selects GIF89a, which the extensions below need. It must come before the screen descriptor, as
  // that call writes the version.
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
  // The order is fixed by the format: leader, the 11-byte application name, the loop data, then
  // the trailer.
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

// Keeps the first failure, since later ones tend to follow from it. It returns false so that
// callers can return its result directly.
bool GifFile::Fail(int code) {
  if (error_.empty()) {
    const char* why = GifErrorString(code);
    error_ = why ? why : "write failed";
  }
  return false;
}

// Comments go first, then the graphics control extension directly before the image it applies to,
// then the pixel rows. After one failure nothing more is written.
bool GifFile::Put(const GifImage& image) {
  GifFileType* gif = handle_->gif;
  if (!gif || !error_.empty()) return false;
  for (const std::string& comment : image.comments) {
    if (EGifPutComment(gif, comment.c_str()) == GIF_ERROR) return Fail(gif->Error);
  }
  GraphicsControlBlock gcb{};
  // The image is left in place when its time is over, which is what lets transparent pixels of the
  // next one show it.
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  // The field has 16 bits, so 70000 would be written as 65535; GifRecorder splits longer delays
  // before it calls Put.
  gcb.DelayTime = static_cast<int>(std::min(image.delay_cs, kMaxGifDelay));
  gcb.TransparentColor = image.transparent < 0 ? NO_TRANSPARENT_COLOR : image.transparent;
  std::array<GifByteType, 4> ext{};
  EGifGCBToExtension(&gcb, ext.data());
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(ext.size()), ext.data()) ==
      GIF_ERROR) {
    return Fail(gif->Error);
  }
  // A null table makes the image use the global one.
  const ColorMap local(image.colors.empty() ? nullptr : MakeColorMap(image.colors));
  if (EGifPutImageDesc(gif, static_cast<int>(image.left), static_cast<int>(image.top),
                       static_cast<int>(image.width), static_cast<int>(image.height), false,
                       local.get()) == GIF_ERROR) {
    return Fail(gif->Error);
  }
  // EGifPutLine takes a writable row, so each row is copied and the caller's image stays
  // unchanged. The indices must hold width * height entries.
  std::vector<GifPixelType> row(image.width);
  for (unsigned y = 0; y < image.height; ++y) {
    std::memcpy(row.data(), &image.indices[std::size_t{y} * image.width], image.width);
    if (EGifPutLine(gif, row.data(), static_cast<int>(image.width)) == GIF_ERROR) {
      return Fail(gif->Error);
    }
  }
  return true;
}

// May be called again: once the handle is cleared it only reports whether an error was noted.
bool GifFile::Close() {
  if (!handle_ || !handle_->gif) return error_.empty();
  int code = 0;
  if (EGifCloseFile(handle_->gif, &code) == GIF_ERROR) Fail(code);
  // Cleared after a failed close too, so that the destructor does not close the handle a second
  // time.
  handle_->gif = nullptr;
  return error_.empty();
}

}  // namespace qx

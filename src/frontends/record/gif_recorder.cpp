// Recording the screen as an animated GIF.
#include <quorvantix/frontends/record/gif_recorder.h>

#include <algorithm>
#include <array>

#include <quorvantix/frontends/raster/blink_phase.h>
#include <quorvantix/frontends/raster/picture_raster.h>
#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {

namespace {

// The global colour table: the sixteen PC colours, then the transparent index.
constexpr int kTransparent = 16;

// Rounds to the nearest centisecond: 14,999 gives 1, 15,000 gives 2.
long Centiseconds(Micros t) {
  return static_cast<long>((t + 5'000) / 10'000);
}

// The index of `c` in `colors`, added when it is not there (nullopt when the table is full).
std::optional<std::uint8_t> IndexOf(std::vector<std::uint32_t>& colors, std::uint32_t c,
                                    std::size_t limit) {
  const auto at = std::find(colors.begin(), colors.end(), c);
  if (at != colors.end()) return static_cast<std::uint8_t>(at - colors.begin());
  // Tested after the search, so that a full table still finds the colours it has.
  if (colors.size() >= limit) return std::nullopt;
  colors.push_back(c);
  return static_cast<std::uint8_t>(colors.size() - 1);
}

}  // namespace

CanvasSize GifCanvasFor(const AdapterTraits& adapter, unsigned text_width, unsigned text_height) {
  CanvasSize size{text_width, text_height};
  auto hold = [&](unsigned w, unsigned h) {
    const PictureScale s = ScaleOfPicture(w, h);
    size.width = std::max(size.width, w * s.x);
    size.height = std::max(size.height, h * s.y);
  };
  for (const std::uint8_t mode : std::array<std::uint8_t, 4>{0x04, 0x06, 0x10, 0x12}) {
    if (const GraphicsMode* g = FindGraphicsMode(adapter, mode)) hold(g->width, g->height);
  }
  if (adapter.hercules) hold(720, 348);
  return size;
}

CanvasSize PictureSize(const DisplayView& view, const TextLayout& layout) {
  if (!view.graphics) return {layout.Width(), layout.Height()};
  const PictureScale s = ScaleOfPicture(view.width, view.height);
  return {view.width * s.x, view.height * s.y};
}

std::unique_ptr<GifRecorder> GifRecorder::Create(const std::filesystem::path& path, unsigned width,
                                                 unsigned height, unsigned scale,
                                                 std::string& error) {
  std::vector<std::uint32_t> colors(kPcPalette.begin(), kPcPalette.end());
  colors.push_back(0);  // transparent
  auto file = GifFile::Create(path, width * scale, height * scale, colors, error);
  if (!file) return nullptr;
  return std::make_unique<GifRecorder>(std::move(file), path, width, height, scale);
}

GifRecorder::GifRecorder(std::unique_ptr<GifFile> file, std::filesystem::path path, unsigned width,
                         unsigned height, unsigned scale)
    : file_(std::move(file)), path_(std::move(path)), scale_(scale), canvas_(width, height) {
  shown_.Resize(width, height);
}

void GifRecorder::BlinkUntil(Micros now) {
  if (!current_) return;
  // A picture at each change of the text's or the cursor's phase.
  const BlinkPace pace = BlinkPaceOf(current_->view.view());
  for (auto t = pace.NextChangeAfter(current_since_); t && *t < now; t = pace.NextChangeAfter(*t)) {
    Picture p = *current_;
    p.phase = pace.PhaseAt(*t);
    p.key_waits.clear();
    current_->phase = p.phase;
    Offer(std::move(p), *t);
    current_since_ = *t;
  }
}

void GifRecorder::Show(const DisplayView& view, const TextLayout& layout, Micros now,
                       int key_wait) {
  BlinkUntil(now);
  if (current_) {
    DisplaySnapshot same;
    same.Take(current_->view.view());
    if (same.Matches(view) && BlinkPhaseAt(view, now) == current_->phase) {
      // The same picture: only the key wait is noted on it.
      if (key_wait != 0 && open_) open_->key_waits.push_back(key_wait);
      return;
    }
  }
  Picture p{ViewCopy(view), layout, BlinkPhaseAt(view, now), {}};
  if (key_wait != 0) p.key_waits.push_back(key_wait);
  current_ = p;
  current_since_ = now;
  Offer(std::move(p), now);
}

void GifRecorder::Offer(Picture picture, Micros at) {
  const long start = Centiseconds(at);
  if (!open_) {
    open_ = std::move(picture);
    open_start_ = start;
    return;
  }
  if (open_->key_waits.empty() && start - open_start_ < static_cast<long>(kMinGifDelay)) {
    open_ = std::move(picture);  // shown too briefly to be seen: the new one takes its time
    return;
  }
  // A key wait's picture opened at 100 and followed at 101 still gets 2 cs, so the next one starts
  // at 102. If that one is followed at 110 it gets 8 cs, and the recording is back on the clock.
  const long next = std::max(start, open_start_ + static_cast<long>(kMinGifDelay));
  Draw(*open_, static_cast<unsigned>(next - open_start_));
  open_ = std::move(picture);
  open_start_ = next;
}

// A colour no raster pixel has: where the picture grew, nothing has been shown yet.
constexpr std::uint32_t kNothingShown = 0xFF000000;

void GifRecorder::MakeRoom(const Picture& picture) {
  const CanvasSize need = PictureSize(picture.view.view(), picture.layout);
  const unsigned old_w = shown_.width, old_h = shown_.height;
  if ((need.width <= old_w && need.height <= old_h) || !file_->CanGrow()) return;
  const unsigned w = std::max(need.width, old_w), h = std::max(need.height, old_h);
  const unsigned dx = (w - old_w) / 2, dy = (h - old_h) / 2;
  if (!file_->Grow(w * scale_, h * scale_, dx * scale_, dy * scale_)) return;
  if (held_) {
    held_->left += dx * scale_;
    held_->top += dy * scale_;
  }
  Frame grown;
  grown.Resize(w, h);
  std::fill(grown.pixels.begin(), grown.pixels.end(), kNothingShown);
  for (unsigned y = 0; y < old_h; ++y) {
    const auto* row = &shown_.pixels[std::size_t{y} * old_w];
    std::copy(row, row + old_w, &grown.pixels[std::size_t{y + dy} * w + dx]);
  }
  shown_ = std::move(grown);
  canvas_ = ScreenCanvas(w, h);
}

namespace {

// The part of `area` whose pixels differ from what a player shows.
PixelBox ChangedPixels(const Frame& now, const Frame& shown, const PixelBox& area) {
  PixelBox changed;
  for (unsigned y = area.y0; y < area.y1; ++y) {
    const std::size_t row = std::size_t{y} * now.width;
    unsigned from = area.x1, last = area.x0;
    for (unsigned x = area.x0; x < area.x1; ++x) {
      if (now.pixels[row + x] != shown.pixels[row + x]) {
        from = std::min(from, x);
        last = x;
      }
    }
    if (from < area.x1) changed.Add({from, y, last + 1, y + 1});
  }
  return changed;
}

// The pixels of `box` as colour indices: pixels a player already shows transparent (but in the
// first image), the others in the PC's sixteen colours when they all are among them, else in a
// table of the image's own.
struct IndexedPixels {
  std::vector<std::uint8_t> indices;
  bool own_table = false;
  std::vector<std::uint32_t> colors;  // the image's own table
};

// One try with the global table or the image's own; false when a colour is not in it.
bool IndexWith(const Frame& now, const Frame& shown, const PixelBox& box, bool first,
               IndexedPixels& out) {
  std::vector<std::uint32_t> global(kPcPalette.begin(), kPcPalette.end());
  const unsigned w = box.x1 - box.x0;
  const auto transparent = static_cast<std::uint8_t>(out.own_table ? 255 : kTransparent);
  std::uint32_t last = 0xFFFFFFFF;
  std::uint8_t last_index = 0;
  for (unsigned y = box.y0; y < box.y1; ++y) {
    const std::size_t row = std::size_t{y} * now.width + box.x0;
    std::uint8_t* to = &out.indices[std::size_t{y - box.y0} * w];
    for (unsigned x = 0; x < w; ++x) {
      const std::uint32_t c = now.pixels[row + x];
      if (!first && c == shown.pixels[row + x]) {
        to[x] = transparent;
        continue;
      }
      if (c != last) {
        const auto i =
            out.own_table ? IndexOf(out.colors, c, 255) : IndexOf(global, c, kPcPalette.size());
        if (!i) return false;
        last_index = *i;
        last = c;
      }
      to[x] = last_index;
    }
  }
  return true;
}

IndexedPixels IndexPixels(const Frame& now, const Frame& shown, const PixelBox& box, bool first) {
  IndexedPixels out;
  out.indices.resize(std::size_t{box.x1 - box.x0} * (box.y1 - box.y0));
  if (IndexWith(now, shown, box, first, out)) return out;
  out.own_table = true;  // colours outside the PC's sixteen (a graphics mode's palette)
  IndexWith(now, shown, box, first, out);
  return out;
}

// The image of `box` at `scale` times its size.
GifImage ScaledImage(const IndexedPixels& pixels, const PixelBox& box, unsigned scale) {
  const unsigned w = box.x1 - box.x0;
  GifImage image;
  image.left = box.x0 * scale;
  image.top = box.y0 * scale;
  image.width = w * scale;
  image.height = (box.y1 - box.y0) * scale;
  image.transparent = pixels.own_table ? 255 : kTransparent;
  if (pixels.own_table) {
    image.colors = pixels.colors;
    image.colors.resize(256, 0);
  }
  image.indices.resize(std::size_t{image.width} * image.height);
  for (unsigned y = 0; y < image.height; ++y) {
    const std::uint8_t* in = &pixels.indices[std::size_t{y / scale} * w];
    std::uint8_t* out = &image.indices[std::size_t{y} * image.width];
    for (unsigned x = 0; x < image.width; ++x) out[x] = in[x / scale];
  }
  return image;
}

}  // namespace

void GifRecorder::Draw(const Picture& picture, unsigned delay) {
  MakeRoom(picture);
  std::vector<std::string> comments;
  comments.reserve(picture.key_waits.size());
  for (int n : picture.key_waits) comments.push_back("key wait " + std::to_string(n));
  const PixelBox area = canvas_.Draw(picture.view.view(), picture.layout, picture.phase);
  const Frame& now = canvas_.picture();
  // The first image covers the whole picture, so that no player shows its background.
  const bool first = !held_ && images_ == 0;
  const PixelBox changed =
      first ? PixelBox{0, 0, now.width, now.height} : ChangedPixels(now, shown_, area);
  if (changed.Empty() && held_) {
    held_->delay_cs += delay;
    held_->comments.insert(held_->comments.end(), comments.begin(), comments.end());
    return;
  }
  WriteHeld();
  GifImage image = ScaledImage(IndexPixels(now, shown_, changed, first), changed, scale_);
  image.delay_cs = delay;
  image.comments = std::move(comments);
  for (unsigned y = changed.y0; y < changed.y1; ++y) {
    const std::size_t row = std::size_t{y} * now.width;
    std::copy(&now.pixels[row + changed.x0], &now.pixels[row + changed.x1],
              &shown_.pixels[row + changed.x0]);
  }
  held_ = std::move(image);
}

// A delay of 70,000 goes out as 65,535 and then a 1 x 1 image of 4,465. Put's result is not needed
// here: the file keeps the failure and Close reports it.
void GifRecorder::WriteHeld() {
  if (!held_) return;
  // A delay longer than one image can carry goes on in invisible images after it.
  unsigned rest = held_->delay_cs;
  held_->delay_cs = std::min(rest, kMaxGifDelay);
  rest -= held_->delay_cs;
  file_->Put(*held_);
  ++images_;
  while (rest > 0) {
    GifImage pause;
    pause.width = pause.height = 1;
    pause.indices = {static_cast<std::uint8_t>(kTransparent)};
    pause.transparent = kTransparent;
    pause.delay_cs = std::min(rest, kMaxGifDelay);
    rest -= pause.delay_cs;
    file_->Put(pause);
    ++images_;
  }
  held_.reset();
}

bool GifRecorder::Flush() {
  if (file_->Flush()) return true;
  NoteWriteFailure(path_.string(), file_->error());
  return false;
}

// The order matters: blinks up to the end are offered, the open picture gets its delay, and the
// held image is written before the file closes.
bool GifRecorder::Finish(Micros now) {
  BlinkUntil(now);
  if (open_) {
    const long end = std::max(Centiseconds(now), open_start_ + static_cast<long>(kMinGifDelay));
    Draw(*open_, static_cast<unsigned>(end - open_start_));
    open_.reset();
  }
  WriteHeld();
  if (file_->Close()) return true;
  NoteWriteFailure(path_.string(), file_->error());
  return false;
}

}  // namespace qx

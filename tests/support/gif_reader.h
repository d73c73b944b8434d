// Reading back the animated GIFs a run records, with giflib's decoder: each image drawn over
// the picture the images before left (transparent pixels keep it), as a player shows it, with
// its delay and the comments before it.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qx::test {

struct GifPicture {
  std::vector<std::uint32_t> pixels;                  // 0xRRGGBB, the whole screen
  unsigned left = 0, top = 0, width = 0, height = 0;  // the image's own area
  unsigned delay_cs = 0;
  std::vector<std::string> comments;
};

struct DecodedGif {
  unsigned width = 0, height = 0;
  bool loops = false;
  std::vector<GifPicture> pictures;
  unsigned TotalCs() const {
    unsigned t = 0;
    for (const GifPicture& p : pictures) t += p.delay_cs;
    return t;
  }
  // The picture that carries `comment`, or nullptr.
  const GifPicture* WithComment(const std::string& comment) const {
    for (const GifPicture& p : pictures) {
      for (const std::string& c : p.comments) {
        if (c == comment) return &p;
      }
    }
    return nullptr;
  }
};

inline DecodedGif ReadGif(const std::filesystem::path& path) {
  DecodedGif d;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr) << path;
  if (!gif) return d;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  d.width = static_cast<unsigned>(gif->SWidth);
  d.height = static_cast<unsigned>(gif->SHeight);
  std::vector<std::uint32_t> screen(std::size_t{d.width} * d.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GifPicture p;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    p.delay_cs = static_cast<unsigned>(gcb.DelayTime);
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      if (b.Function == COMMENT_EXT_FUNC_CODE) {
        p.comments.emplace_back(reinterpret_cast<const char*>(b.Bytes),
                                static_cast<std::size_t>(b.ByteCount));
      }
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0") {
        d.loops = true;
      }
    }
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    p.left = static_cast<unsigned>(desc.Left);
    p.top = static_cast<unsigned>(desc.Top);
    p.width = static_cast<unsigned>(desc.Width);
    p.height = static_cast<unsigned>(desc.Height);
    for (unsigned y = 0; y < p.height; ++y) {
      for (unsigned x = 0; x < p.width; ++x) {
        const int index = image.RasterBits[y * p.width + x];
        if (index == gcb.TransparentColor) continue;
        const GifColorType c = map->Colors[index];
        screen[(p.top + y) * d.width + p.left + x] =
            (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
      }
    }
    p.pixels = screen;
    d.pictures.push_back(std::move(p));
  }
  // giflib keeps the extensions after the last image (none are written there) apart.
  for (int e = 0; e < gif->ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = gif->ExtensionBlocks[e];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11) d.loops = true;
  }
  DGifCloseFile(gif, &error);
  return d;
}

}  // namespace qx::test

// Shows arbitrary bytes as a window image and checks that nothing outside the image, the work
// buffer and video memory was touched. Shared by the seeded random test and the libFuzzer
// target (fuzz/), which both run it under AddressSanitizer: the image is a host block of
// exactly the size its header declares, so any read beyond it is caught, and canaries around
// video memory and after ExpandBuffer catch writes that stay inside the emulated memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include <quorvantix/platform/machine.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_image.h>
#include <quorvantix/windows/window_memory.h>

namespace qx::fuzz {

inline constexpr std::size_t kCanaryBytes = 256;
inline constexpr std::uint8_t kCanary = 0xA5;

struct Harness {
  std::uint8_t* after_buffer = nullptr;  // a heap block right after ExpandBuffer

  // Boots a machine with the engine started and the canaries laid.
  void Start() {
    Machine::Boot({});
    InitScreenServices();
    InitWindowEngine();
    EnsureExpandBuffer();
    void* block = nullptr;
    QxGetMem(block, kCanaryBytes);
    after_buffer = static_cast<std::uint8_t*>(block);
    std::memset(after_buffer, kCanary, kCanaryBytes);
    std::memset(Mem().Host(layout::kVideoStart - kCanaryBytes), kCanary, kCanaryBytes);
    std::memset(Mem().Host(layout::kVideoEnd), kCanary, kCanaryBytes);
  }

  static bool Intact(const std::uint8_t* p) {
    return std::all_of(p, p + kCanaryBytes, [](std::uint8_t b) { return b == kCanary; });
  }
  bool CanariesIntact() const {
    return Intact(after_buffer) && Intact(Mem().Host(layout::kVideoStart - kCanaryBytes)) &&
           Intact(Mem().Host(layout::kVideoEnd));
  }

  // data[0]: the effect; data[1] bit 0: AutoMonoMap; the rest: header and image data, cut or
  // padded with zeros to the size the header declares. Returns WindowError after ShowWindow,
  // or nothing when there are not even the two leading bytes.
  std::optional<std::uint16_t> Show(std::span<const std::uint8_t> data) {
    if (data.size() < 2) return std::nullopt;
    const std::uint8_t effect = data[0] % 9;
    AutoMonoMap = data[1] & 1;
    data = data.subspan(2);
    std::uint8_t header[kImageHeaderSize] = {};
    std::copy_n(data.begin(), std::min(data.size(), kImageHeaderSize), header);
    const std::size_t size = ImageSize(AsImage(header));
    std::vector<std::uint8_t> image(size);
    std::copy_n(data.begin(), std::min(data.size(), size), image.begin());
    ShowWindow(effect, AsImage(image.data()));
    const std::uint16_t error = WindowError;
    // The codec on its own, straight from the bytes, into an exact buffer.
    std::vector<std::uint8_t> cells(CellBytes(AsImage(header)));
    ExpandCells(std::span(image).subspan(kImageHeaderSize), cells);
    return error;
  }

  // Show, aborting (for the fuzzer) on an error other than the two refusals of a bad image or
  // on a canary overwritten.
  void Run(std::span<const std::uint8_t> data) {
    const std::optional<std::uint16_t> error = Show(data);
    if (error && *error != 0 && *error != kErrBadKind && *error != kErrBadImage) std::abort();
    if (!CanariesIntact()) std::abort();
  }
};

}  // namespace qx::fuzz

// The surplus a window source asks for, added to the packed data the toolkit's packer wrote, so
// that the stored windows carry it as the painter's windows do and readers meet it in real data.
#pragma once

#include <cstdint>
#include <vector>

#include <quorvantix/windows/window_source.h>

namespace qx {

// `packed` is what PackCells wrote (no surplus yet); returns it with the surplus of `s`. A
// char-run needs a last character token with a count (the source parser makes sure of that).
std::vector<std::uint8_t> AddPackedSurplus(std::vector<std::uint8_t> packed,
                                           const PackedSurplus& s);

}  // namespace qx

// Snow avoidance on a CGA: waiting for the start of a horizontal retrace, and the real-mode
// segment by which the program addresses a host pointer (the block moves decide from it
// whether an access needs the wait).
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/platform/pc.h>

namespace QUORVANTIX_API qx {

/// Reads the status port until bit 0 is 0, then until it is 1. A port that never toggles (an
/// adapter that is not there reads FFh) ends each phase after a bounded number of reads instead
/// of hanging the program.
void WaitRetrace(std::uint16_t status_port = kStatusColour);

/// The segment of a pointer as the program would hold it: B800h for the colour text memory
/// (B8000h-BFFFFh), B000h for the monochrome text memory, A000h for graphics memory, the
/// normalised segment (linear / 16) elsewhere in the emulated address space, and 0 for host
/// memory outside it (which counts as lying below every video segment).
std::uint16_t SegmentOf(const void* p);

}  // namespace qx

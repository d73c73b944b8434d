// Linear copies between two memory areas, one of them normally video memory: bytes, whole
// cells, cells with transparent and shadow cells honoured, attribute bytes only, character
// bytes only. Count is in bytes; the cell routines copy Count div 2 cells. All copy forward,
// from the lowest address up, and wait for the retrace around video accesses when CheckSnow is
// set.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/screen/marker_cells.h>

namespace QUORVANTIX_API qx {

void MoveScreen(const void* source, void* dest, std::uint16_t count);
void FMoveScreen(const void* source, void* dest, std::uint16_t count);
/// A transparent source cell leaves the destination cell alone; a shadow cell keeps the
/// destination's character and gives it ShadowAttr.
void TMoveScreen(const void* source, void* dest, std::uint16_t count);
void AMoveScreen(const void* source, void* dest, std::uint16_t count);
void CMoveScreen(const void* source, void* dest, std::uint16_t count);

}  // namespace qx

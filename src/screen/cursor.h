// The text cursor: its shape, shown and hidden, and its position, relative to the console
// window (MoveCursor) or absolute (MoveCursorF, FindCursorF). Positions count from 1.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

void GetCursor(std::int16_t& start, std::int16_t& end);
void SetCursor(std::int16_t start, std::int16_t end);
void CursorOff();
void CursorOn();
void NormalCursor();
void MoveCursor(std::int16_t x, std::int16_t y);
void MoveCursorF(std::int16_t x, std::int16_t y);
void FindCursorF(std::int16_t& x, std::int16_t& y);

}  // namespace qx

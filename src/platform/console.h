// The console runtime: a current text window with its attribute, writing at the cursor with
// wrapping and scrolling inside that window, Delay, and the speaker's Sound/NoSound.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <string_view>

namespace QUORVANTIX_API qx {

/// Window corners, column in the low byte and row in the high byte, both from 0.
extern std::uint16_t WindMin;
extern std::uint16_t WindMax;
/// Attribute of console writes and of the blanks left by clearing and scrolling.
extern std::uint8_t TextAttr;
/// Wait for the retrace before each video access (set at start-up on a CGA).
extern bool CheckSnow;

/// Sets the console window when 1 <= X1 <= X2 <= columns and 1 <= Y1 <= Y2 <= rows, and puts the
/// cursor at its upper-left corner; otherwise changes nothing.
void Window(int x1, int y1, int x2, int y2);
void TextColor(std::uint8_t color);
void TextBackground(std::uint8_t color);
int WhereX();
int WhereY();
/// Moves the cursor inside the console window, from (1, 1); positions outside are ignored.
void GotoXY(int x, int y);
/// Blanks the console window in TextAttr and homes the cursor.
void ClrScr();

/// Scrolls the console window up `lines` lines through the video BIOS; the new lines are blank in
/// TextAttr. 0 lines blanks the whole window.
void ScrollWindowUp(std::uint8_t lines = 1);

void Write(std::string_view text);
void Write(long value);
void WriteLn(std::string_view text = {});
void WriteLn(long value);

void Delay(unsigned ms);
void Sound(unsigned hz);
void NoSound();

}  // namespace qx

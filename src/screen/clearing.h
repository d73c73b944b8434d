// Clearing the screen, the next line at the cursor, and saving or restoring the whole screen.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

/// Blanks the whole screen in TextAttr. The console window stays as it was; the cursor goes to
/// its upper-left corner (where the console's Window puts it).
void ClearScn();
/// As ClearScn, after putting the cursor at (1, 1).
void ClearScnHome();
/// The cursor to the start of the next line of the console window, scrolling it when needed.
void NewLine();

inline constexpr std::int16_t kSnapSave = 1;
inline constexpr std::int16_t kSnapSaveAndClear = 2;
inline constexpr std::int16_t kSnapRestore = 3;

/// Saves the screen into Buffer (mode 1), saves it and clears the screen (2), or restores it
/// from Buffer (3), with the display blanked and the cursor hidden meanwhile; any other mode
/// only blanks and unblanks the display. Buffer holds ScreenCols x ScreenRows x 2 bytes. A nil
/// buffer does nothing at all, so a failed allocation cannot cost the screen.
void SnapShot(std::int16_t mode, void* buffer);

}  // namespace qx

// --show-window N: one window of the demo's library shown alone, for people reviewing them.
#pragma once

#include <string>

namespace qx {

// Whether the library has a window of that number.
bool HasLibraryWindow(int number);
// The numbers that have a window, as a person writes them: "1-84, 101-111, 121 and 122".
std::string LibraryWindowNumbers();

// The program run for --show-window: clears the screen to light grey on black, shows window
// `number` at its stored rectangle at once, as the demo would (colour windows are remapped on
// a monochrome screen), and waits for a key.
void ShowLibraryWindowProgram(int number);

}  // namespace qx

// Giving the browser its turn while the program waits. The program runs on the page's own
// thread; a wait unwinds it (Asyncify) so that the page draws, plays and takes input, and winds
// it up again when an input event comes or the time is up.
#pragma once

namespace qx::web {

// Returns when an input event arrives, or after `ms` milliseconds; with `ms` < 0 only an event
// ends the wait.
void WaitForEvents(int ms);

}  // namespace qx::web

// What a watcher of the run (wait_observer.h) is shown of it at a wait: the display as a front
// end is shown it, the text on the screen, the clock and the adapter. Watchers read the run
// only through it, never the machine itself.
#pragma once

#include <cstdint>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>

namespace QUORVANTIX_API qx {

// Watchers include display_view.h; the machine's parts that include this one need not.
struct AdapterTraits;
struct DisplayView;

class RunView {
 public:
  virtual ~RunView() = default;
  virtual DisplayView Display() const = 0;
  // The screen as text, the view's cols x rows cells of (character, attribute): the visible
  // page of a text mode, or in a BIOS graphics mode its character grid read back from the
  // picture (screen_text.h).
  virtual std::vector<std::uint8_t> ScreenText(const DisplayView& view) const = 0;
  virtual Micros Now() const = 0;
  virtual const AdapterTraits& Adapter() const = 0;
};

}  // namespace qx

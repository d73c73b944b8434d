/*
 * Answers each query from the machine's state at the time of the call, keeping no copy.
 */
#include <quorvantix/platform/machine_run_view.h>

#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/screen_text.h>

namespace qx {

DisplayView MachineRunView::Display() const {
  return ViewDisplay(m_);
}

std::vector<std::uint8_t> MachineRunView::ScreenText(const DisplayView& view) const {
  // Unqualified, the name would find this member, not the free function.
  return qx::ScreenText(m_, view);
}

Micros MachineRunView::Now() const {
  return m_.clock().Now();
}

const AdapterTraits& MachineRunView::Adapter() const {
  return m_.adapter();
}

}  // namespace qx

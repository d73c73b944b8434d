/*
 * Turns successive mouse states into press and release counts by comparing each report with the
 * last state kept. The counts build up until the program takes them.
 */
#include <quorvantix/platform/mouse.h>

#include <limits>

namespace qx {

namespace {
void Count(MouseDriver::ButtonCount& c, const MouseReport& at) {
  // Stops at 65535 instead of wrapping to 0; the cell is updated even then.
  if (c.count < std::numeric_limits<std::uint16_t>::max()) ++c.count;
  c.column = at.column;
  c.row = at.row;
}
}  // namespace

void MouseDriver::Reset(std::uint16_t columns, std::uint16_t rows) {
  in_use_ = true;
  now_ = {static_cast<std::uint16_t>(columns / 2), static_cast<std::uint16_t>(rows / 2), 0};
  presses_ = {};
  releases_ = {};
}

bool MouseDriver::Report(const MouseReport& report) {
  if (report == now_) return false;
  for (unsigned n = 0; n < kMouseButtons; ++n) {
    const auto bit = static_cast<std::uint8_t>(1u << n);
    // Buttons going from 0x01 to 0x03 count one press of button 1 and nothing for button 0, which
    // was already down.
    const bool was = (now_.buttons & bit) != 0, is = (report.buttons & bit) != 0;
    if (!was && is) Count(presses_[n], report);
    if (was && !is) Count(releases_[n], report);
  }
  now_ = report;
  return true;
}

void MouseDriver::MoveTo(std::uint16_t column, std::uint16_t row) {
  now_.column = column;
  now_.row = row;
}

MouseDriver::ButtonCount MouseDriver::TakePresses(unsigned n) {
  const ButtonCount c = presses_.at(n);
  // at() above has thrown for an `n` of 3 or more. Only the count is cleared, so a later take
  // still gives the last cell.
  presses_[n].count = 0;
  return c;
}

MouseDriver::ButtonCount MouseDriver::TakeReleases(unsigned n) {
  const ButtonCount c = releases_.at(n);
  releases_[n].count = 0;
  return c;
}

}  // namespace qx

// The run of a machine as its watchers see it (run_view.h).
#pragma once

#include <quorvantix/platform/run_view.h>

namespace qx {

class Machine;

class MachineRunView final : public RunView {
 public:
  explicit MachineRunView(const Machine& m) : m_(m) {}

  DisplayView Display() const override;
  std::vector<std::uint8_t> ScreenText(const DisplayView& view) const override;
  Micros Now() const override;
  const AdapterTraits& Adapter() const override;

 private:
  const Machine& m_;
};

}  // namespace qx

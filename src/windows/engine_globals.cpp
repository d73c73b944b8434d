// Storage and start-up values of the window engine's globals.
#include "windows/engine_globals.h"

#include "platform/boot_hooks.h"

namespace qx {

std::uint16_t WindowError = 0;
ActiveRect ActiveWindow;
bool AutoMonoMap = false;
std::uint16_t EffectDelay = 0;
bool CompressSaves = false;
std::uint16_t WorkBufferSize = kStartWorkBufferSize;
WindowImage* ExpandBuffer = nullptr;
bool ExpandBufferAllocated = false;
WindowImage* PackBuffer = nullptr;
bool PackBufferAllocated = false;
std::uint16_t FadeState = 0;
MenuHook MenuKeyHook = nullptr;
void* MenuCurrentRecord = nullptr;

namespace {

const ResetOnBoot kReset{[] {
  WindowError = 0;
  ActiveWindow = {};
  AutoMonoMap = false;
  EffectDelay = 0;
  CompressSaves = false;
  WorkBufferSize = kStartWorkBufferSize;
  ExpandBuffer = nullptr;
  ExpandBufferAllocated = false;
  PackBuffer = nullptr;
  PackBufferAllocated = false;
  FadeState = 0;
  MenuKeyHook = nullptr;
  MenuCurrentRecord = nullptr;
}};

}  // namespace

}  // namespace qx

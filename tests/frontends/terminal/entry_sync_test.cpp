// Synchronized output where the terminal's entry says so (Sync), though the terminal does not
// answer the query for it: every frame is wrapped in it, and the way out ends a frame cut
// short.
#if defined(QX_HAVE_VTERM)

#include <gtest/gtest.h>

#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "frontends/terminal/vterm_terminal.h"

namespace qx::test {
namespace {

TEST(EntrySync, FramesAreSynchronizedWhenTheEntrySaysSo) {
  for (const bool entry_says : {false, true}) {
    SCOPED_TRACE(entry_says ? "Sync in the entry" : "no Sync");
    auto io = std::make_unique<VtermTerminal>(
        80, 25, [] { return Machine::Current().clock().Now(); },
        [](Micros t) {
          Machine::Current().clock().AdvanceTo(Machine::Current().clock().Now() + t);
        });
    VtermTerminal* term = io.get();
    TerminalOptions options;
    options.caps.synchronized = entry_says;
    options.reply_timeout = 0;
    MachineConfig config;
    config.virtual_clock = true;
    Machine::Boot(config, std::make_unique<TerminalFrontend>(std::move(io), options));
    RunProgram([] {
      Mem().Write8(0xB8000, 'Q');
      Delay(50);
    });
    const std::string& out = term->AllOutput();
    EXPECT_EQ(out.find("\x1b[?2026h") != std::string::npos, entry_says);
    EXPECT_EQ(out.find("\x1b[?2026l") != std::string::npos, entry_says);
    EXPECT_EQ(term->RowText(0).substr(0, 1), "Q");
  }
}

}  // namespace
}  // namespace qx::test

#endif  // QX_HAVE_VTERM

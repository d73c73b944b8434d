// Boots the emulated PC with a front end and runs the example's main block on it.
//   example                  in this terminal (headless when there is none)
//   example KEYS DUMP-DIR    headless, typing the key script KEYS, with screen dumps in DUMP-DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <quorvantix/frontends/frontend_factory.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "example.h"

int main(int argc, char** argv) {
  qx::FrontendOptions options;  // auto: the terminal when there is one, else headless
  if (argc == 3) {
    const qx::KeyScriptResult script = qx::ParseKeyScript(argv[1]);
    if (script.error) {
      std::fprintf(stderr, "%s\n", script.error->Describe().c_str());
      return 2;
    }
    // The dumps' folder is made if it is not there; one that cannot be made ends the run
    // before it starts, as a screen that could not be written would otherwise go unseen.
    std::error_code made;
    std::filesystem::create_directories(argv[2], made);
    if (made || !std::filesystem::is_directory(argv[2])) {
      std::fprintf(stderr, "cannot make the dump folder %s: %s\n", argv[2],
                   made ? made.message().c_str() : "not a folder");
      return 2;
    }
    options.name = "headless";
    options.keys = script.keys;
    options.dump_dir = argv[2];
  }
  std::string error;
  auto frontend = qx::MakeFrontend(options, error);
  if (!frontend) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  qx::MachineConfig config;  // a VGA PC with 640 KB; see platform/machine_config.h
  // Headless runs go in virtual time: the clock moves only when the program waits.
  const qx::FrontendRegistration* chosen = qx::ResolveFrontend(options, options.keys.has_value());
  config.virtual_clock = chosen != nullptr && chosen->entry().virtual_time;
  qx::Machine::Boot(config, std::move(frontend));
  return qx::RunProgram(Example);  // runs the exit procedures at every ending
}

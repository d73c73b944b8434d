// The demo's graphics scene as a headless run dumps it, to hold a terminal's picture against.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/png_reader.h"

namespace qx::test {

// The graphics scene's key wait in the demo, after the opening and feature scenes' eleven.
inline constexpr int kGraphicsSceneWait = 12;

// The name of the screen dump of key wait `wait`, without its extension.
inline std::string DumpName(int wait) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d", wait);
  return name;
}

// The headless run's picture at the graphics scene's key wait, dumped into `dir`.
inline DecodedPng HeadlessGraphicsScene(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "keys") << "Esc*11 Esc\n";
  const std::string cmd = std::string(QX_DEMO_BINARY) + " --frontend headless --keys " +
                          (dir / "keys").string() + " --dump-dir " + dir.string() +
                          " >/dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), -1);
  return ReadPng(dir / (DumpName(kGraphicsSceneWait) + ".png"));
}

}  // namespace qx::test

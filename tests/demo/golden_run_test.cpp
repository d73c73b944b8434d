// The whole demonstration, screen by screen: a headless run's dump at every key wait compared
// with the golden dumps kept in tests/demo/golden/ (see the README there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/platform/runtime.h>
#include "golden_keys.h"
#include "support/file_text.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

TEST(GoldenRunTest, EveryWaitShowsTheGoldenScreen) {
  const fs::path golden = fs::path(QX_SOURCE_DIR) / "tests/demo/golden";
  const fs::path out = fs::temp_directory_path() / ("qx-golden-" + std::to_string(getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  auto keys = ParseKeyScript(kGoldenKeys).keys;
  Machine::Boot({}, HeadlessDumpingTo(keys, out));
  ASSERT_EQ(RunProgram(DemoProgram), 0);

  if (std::getenv("QX_UPDATE_GOLDEN") != nullptr) {
    for (const auto& e : fs::directory_iterator(golden)) {
      if (e.path().extension() == ".txt") fs::remove(e.path());
    }
    for (const auto& e : fs::directory_iterator(out)) {
      if (e.path().extension() == ".txt") fs::copy_file(e.path(), golden / e.path().filename());
    }
    GTEST_SKIP() << "golden dumps rewritten in " << golden;
  }
  int compared = 0;
  for (const auto& e : fs::directory_iterator(golden)) {
    if (e.path().extension() != ".txt") continue;
    ++compared;
    const fs::path mine = out / e.path().filename();
    ASSERT_TRUE(fs::exists(mine)) << "the run has no " << mine.filename();
    EXPECT_EQ(FileText(mine), FileText(e.path())) << "screen differs at " << e.path().filename();
  }
  for (const auto& e : fs::directory_iterator(out)) {
    if (e.path().extension() == ".txt") {
      EXPECT_TRUE(fs::exists(golden / e.path().filename())) << "no golden " << e.path().filename();
    }
  }
  EXPECT_GT(compared, 0) << "no golden dumps in " << golden;
  fs::remove_all(out);
}

}  // namespace
}  // namespace qx::test

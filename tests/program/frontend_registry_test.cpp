// The registry of front ends as a user meets it: the command line offers every registered front
// end and its own options, a name not registered is refused, and a front end's audio sink,
// wrapped or not, is what the speaker is heard through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <quorvantix/frontends/frontend_factory.h>
#include <quorvantix/frontends/record/key_recording_frontend.h>
#include <quorvantix/frontends/signal_ending_frontend.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/program/run_options.h>
#include "support/scripted_frontend.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Checks the front end registry from the command line through to the sound heard. The option tests
// hold the help table against RegisteredFrontends() position by position, so a change of order
// fails as surely as a missing entry. The lookup tests then try an unknown name and the choice
// made for a key script. The wrapper tests run the same bodies with the scripted front end bare
// and inside two wrappers, and its sink writes to the shared list `heard`, which has to be emptied
// before a run is measured.
TEST(FrontendRegistryTest, FrontendOffersAutoThenEveryRegisteredFrontEnd) {
  const std::vector<OptionValue> values = RunOption("--frontend").values();
  const auto registered = RegisteredFrontends();
  ASSERT_EQ(values.size(), registered.size() + 1);
  EXPECT_EQ(values[0].name, "auto");
  EXPECT_EQ(values[0].help, AutoFrontendHelp());
  for (std::size_t i = 0; i < registered.size(); ++i) {
    EXPECT_EQ(values[i + 1].name, registered[i].entry().name);
    EXPECT_EQ(values[i + 1].help, registered[i].entry().help);
    // Compares addresses: the lookup must give the registry's own element, and an equal copy would
    // fail.
    EXPECT_EQ(FindFrontend(values[i + 1].name), &registered[i]);
  }
}

// Each front end's rows, in the registry's order, between the run's outputs and --screenshot.
TEST(FrontendRegistryTest, EachFrontEndsOwnOptionsAreOnTheCommandLine) {
  std::vector<std::string_view> own;
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    for (const FrontendOption& option : r.entry().options) own.push_back(option.row.name);
  }
  // With no options at all the loop below would check nothing and still pass.
  ASSERT_FALSE(own.empty());
  const auto table = RunOptionTable();
  std::size_t at = 0;
  while (at < table.size() && table[at].name != "--wav") ++at;
  // Also fails when --wav is absent, since `at` then equals the table's size. With `at` 5 and
  // three options, rows 6 to 8 are theirs and row 9 is --screenshot, so ten rows are needed.
  ASSERT_LT(at + own.size() + 1, table.size());
  for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(table[at + 1 + i].name, own[i]);
  EXPECT_EQ(table[at + 1 + own.size()].name, "--screenshot");
}

TEST(FrontendRegistryTest, AFrontEndNotRegisteredIsAnErrorNotACrash) {
  FrontendOptions options;
  options.name = "teletype";
  std::string error;
  EXPECT_EQ(MakeFrontend(options, error), nullptr);
  EXPECT_EQ(error, "unknown front end 'teletype'");
  // An unknown name resolves to null and does not fall back to another front end.
  EXPECT_EQ(ResolveFrontend(options, false), nullptr);
}

TEST(FrontendRegistryTest, AutoTakesTheFrontEndThatTypesAKeyScript) {
  const FrontendRegistration* r = ResolveFrontend(FrontendOptions{}, true);
  ASSERT_NE(r, nullptr);
  // Tests what the choice can do and not its name, so another front end without a keyboard and in
  // virtual time would also pass.
  EXPECT_FALSE(r->entry().keyboard);
  EXPECT_TRUE(r->entry().virtual_time);
}

// The tones the sink of OpenHeard was given, in order.
std::vector<double> heard;

// Writes to a list outside the object because the sink is handed over as a unique_ptr and the test
// keeps no handle on it.
class HeardSink final : public SpeakerSink {
 public:
  void OnChange(Micros, double hz) override { heard.push_back(hz); }
};

std::unique_ptr<SpeakerSink> OpenHeard(const Clock&) {
  return std::make_unique<HeardSink>();
}

enum class Wrapper { kNone, kSignalEnding, kKeyRecording };

class FrontendWrapperTest : public ::testing::TestWithParam<Wrapper> {
 protected:
  // Removing a path that does not exist is no error, so this also suits the cases that write no
  // script.
  void TearDown() override { fs::remove(script_); }

  // The scripted front end, heard through OpenHeard, inside the wrapper of the test.
  std::unique_ptr<Frontend> Wrapped(FrontendLog& log) {
    auto front = std::make_unique<ScriptedFrontend>(FrontendScript{}, log);
    // Has to come before the switch, which moves the front end into its wrapper and leaves `front`
    // empty.
    front->HearThrough(OpenHeard);
    switch (GetParam()) {
      case Wrapper::kNone:
        return front;
      case Wrapper::kSignalEnding:
        return std::make_unique<SignalEndingFrontend>(std::move(front));
      case Wrapper::kKeyRecording:
        return std::make_unique<KeyRecordingFrontend>(
            std::move(front), script_, []() -> const std::vector<std::uint32_t>& {
              // Static because the lambda returns a reference, which must outlive the call.
              static const std::vector<std::uint32_t> none;
              return none;
            });
    }
    return nullptr;
  }

  // The process id keeps test programs running side by side apart, and the parameter keeps the
  // wrappers apart: key recording ends in "-2".
  fs::path script_ = fs::temp_directory_path() / ("qx-registry-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(static_cast<int>(GetParam())));
};

TEST_P(FrontendWrapperTest, TheSpeakerIsHeardThroughTheInnerFrontEndsSink) {
  heard.clear();
  FrontendLog log;
  Machine::Boot({}, Wrapped(log));
  Sound(440);
  Delay(10);
  NoSound();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NEAR(heard[0], 440, 1);
  EXPECT_EQ(heard[1], 0);
}

TEST_P(FrontendWrapperTest, RefusedKeysAreToldAsTheInnerFrontEndTellsThem) {
  FrontendLog log;
  auto front = Wrapped(log);
  ::testing::internal::CaptureStderr();
  front->KeysRefused(3, 1000);
  // A wrapper that printed a message of its own, where it should pass the call inward, would show
  // up here.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(log.refused.size(), 1u);
  EXPECT_EQ(log.refused[0], std::make_pair(std::size_t{3}, std::size_t{1000}));
}

INSTANTIATE_TEST_SUITE_P(Wrappers, FrontendWrapperTest,
                         ::testing::Values(Wrapper::kNone, Wrapper::kSignalEnding,
                                           Wrapper::kKeyRecording));

}  // namespace
}  // namespace qx::test

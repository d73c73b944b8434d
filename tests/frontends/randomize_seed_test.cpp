// The seeds of Randomize carried by a key script: a recorded run writes each seed its Randomize
// took as a %randomize directive, the replay's Randomize takes them in turn (then the clock), and
// faulty directives are refused with their line and column.
#include <gtest/gtest.h>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/record/key_recorder.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

TEST(RandomizeSeeds, DirectivesGiveTheSeedsInOrderBesideTheKeys) {
  const KeyScriptResult r =
      ParseKeyScript("Enter\n%randomize 4294967295   # the largest\n  %randomize 0\nEsc\n");
  ASSERT_FALSE(r.error) << r.error->Describe();
  EXPECT_EQ(r.keys.size(), 2u);
  EXPECT_EQ(r.randomize_seeds, (std::vector<std::uint32_t>{4294967295u, 0u}));
}

TEST(RandomizeSeeds, FaultyDirectivesAreRefusedWhereTheyStand) {
  struct Case {
    const char* script;
    int line, column;
    const char* says;
  };
  const Case kCases[] = {
      {"%randomize", 1, 1, "needs a seed"},
      {"Enter\n%randomize 4294967296", 2, 1, "needs a seed"},
      {"%randomize -1", 1, 1, "needs a seed"},
      {"%randomize 12 Enter", 1, 1, "nothing else on its line"},
      {"  %seed 12", 1, 3, "unknown directive '%seed'"},
      {"+100 %randomize 1\nEnter", 1, 6, "'+' delay with no key after it"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    const KeyScriptResult r = ParseKeyScript(c.script);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->line, c.line);
    EXPECT_EQ(r.error->column, c.column);
    EXPECT_NE(r.error->message.find(c.says), std::string::npos) << r.error->message;
    EXPECT_TRUE(r.randomize_seeds.empty());
  }
}

// Randomize takes the configured seeds, then the clock; RandomizeSeeds lists what it set.
TEST(RandomizeSeeds, RandomizeTakesTheGivenSeedsThenTheClock) {
  MachineConfig config;
  config.randomize_seeds = {1234, 99};
  Machine& m = BootHeadless(config);
  Randomize();
  EXPECT_EQ(RandSeed, 1234u);
  const std::uint16_t first = Random(1000);
  Randomize();
  EXPECT_EQ(RandSeed, 99u);
  m.clock().AdvanceTo(5'000'000);
  Randomize();
  EXPECT_EQ(RandSeed, 5'000'000u);  // the virtual clock's seed, as without a script
  EXPECT_EQ(RandomizeSeeds(), (std::vector<std::uint32_t>{1234, 99, 5'000'000}));
  // The same seed draws the same numbers.
  config.randomize_seeds = {1234};
  BootHeadless(config);
  EXPECT_TRUE(RandomizeSeeds().empty());
  Randomize();
  EXPECT_EQ(Random(1000), first);
}

// What the recorder writes reads back as the same seeds and the same keys.
TEST(RandomizeSeeds, TheRecordedScriptCarriesTheSeeds) {
  KeyRecorder recorder;
  recorder.Add(KeyForChar('a'), false, 1'000'000, true);
  recorder.AddSeed(3'000'000'000u);
  recorder.Add(NamedKey("Enter")->key, false, 2'000'000, true);
  recorder.AddSeed(7);
  const std::string script = recorder.Script();
  const KeyScriptResult r = ParseKeyScript(script);
  ASSERT_FALSE(r.error) << r.error->Describe() << "\n" << script;
  EXPECT_EQ(r.randomize_seeds, (std::vector<std::uint32_t>{3'000'000'000u, 7}));
  ASSERT_EQ(r.keys.size(), 2u) << script;
  EXPECT_EQ(r.keys[0].key, KeyForChar('a'));
  EXPECT_EQ(r.keys[1].key, NamedKey("Enter")->key);
}

}  // namespace
}  // namespace qx::test

// A shareable link's keys typed into a run: each at the key wait it answers, a key typed ahead
// at its own time, and the person's turn at the first key wait the link leaves unanswered.
#include <quorvantix/frontends/web/web_replay.h>

#include <gtest/gtest.h>

#include <quorvantix/frontends/key_script.h>

namespace qx {
namespace {

std::vector<ScriptKey> Keys(std::string_view script) {
  KeyScriptResult r = ParseKeyScript(script);
  EXPECT_FALSE(r.error.has_value());
  return r.keys;
}

TEST(WebReplay, TypesEachKeyAtItsWaitThenHandsOverOnce) {
  int handed_over = 0;
  WebReplay replay(Keys("Enter \"a\""), [&] { ++handed_over; });
  EXPECT_TRUE(replay.Take({0, kUntilInput, 0}).keys.empty());  // not a key wait: nothing
  const FrontendInput first = replay.Take({10, kUntilInput, 1});
  ASSERT_EQ(first.keys.size(), 1u);
  EXPECT_EQ(first.keys[0].key, NamedKey("Enter")->key);
  const FrontendInput second = replay.Take({20, kUntilInput, 2});
  ASSERT_EQ(second.keys.size(), 1u);
  EXPECT_EQ(second.keys[0].key.ch, 'a');
  EXPECT_TRUE(replay.Typing());
  EXPECT_EQ(handed_over, 0);
  EXPECT_TRUE(replay.Take({30, kUntilInput, 3}).keys.empty());
  EXPECT_FALSE(replay.Typing());
  EXPECT_EQ(handed_over, 1);
  EXPECT_TRUE(replay.Take({40, kUntilInput, 4}).keys.empty());
  EXPECT_EQ(handed_over, 1);
}

TEST(WebReplay, AKeyTypedAheadIsDueAtItsOwnTime) {
  WebReplay replay(Keys("Enter +250 Esc"), nullptr);
  EXPECT_EQ(replay.Take({1'000, 0, 1}).keys.size(), 1u);
  ASSERT_TRUE(replay.DueAt().has_value());
  EXPECT_EQ(*replay.DueAt(), 251'000);
  EXPECT_TRUE(replay.Take({200'000, 0, 0}).keys.empty());  // not yet
  EXPECT_EQ(replay.Take({251'000, 0, 0}).keys.size(), 1u);
  EXPECT_FALSE(replay.DueAt().has_value());
  replay.Take({300'000, 0, 2});
  EXPECT_FALSE(replay.Typing());
}

TEST(WebReplay, AnEmptyLinkHandsOverAtTheFirstKeyWait) {
  bool handed_over = false;
  WebReplay replay({}, [&] { handed_over = true; });
  replay.Take({0, 0, 0});
  EXPECT_FALSE(handed_over);
  replay.Take({0, 0, 1});
  EXPECT_TRUE(handed_over);
}

}  // namespace
}  // namespace qx

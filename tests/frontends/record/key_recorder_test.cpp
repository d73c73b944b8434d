// The recorded key script read back by the key-script parser: the same keys, typed at the same
// waits or at the same clock times.
#include <quorvantix/frontends/record/key_recorder.h>

#include <gtest/gtest.h>

#include <vector>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/bda.h>

namespace qx::test {
namespace {

struct Typed {
  const char* name;  // a key name, or one character of text
  Micros at;
  bool at_key_wait;
};

ScriptKey KeyOf(const char* name) {
  if (auto k = NamedKey(name)) return *k;
  return {KeyForChar(static_cast<std::uint8_t>(name[0])), std::nullopt, false};
}

TEST(KeyRecorder, ScriptTypesTheSameKeysAtTheSameTimes) {
  const Typed kRun[] = {
      {"Enter", 1'000'000, true},  {"J", 2'000'000, true},        {"a", 2'100'000, true},
      {" ", 2'200'000, true},      {"\"", 2'300'000, true},       {"\\", 2'400'000, true},
      {"Tab", 2'500'000, true},    {"Esc", 2'700'400, false},  // typed while a scene drew
      {"Down", 2'700'900, false},  {"x", 2'701'300, false},       {"KP7", 3'000'000, true},
      {"CtrlC", 3'000'000, false},  // in the same moment as the key before
      {"F10", 4'000'000, true},    {"ShiftTab", 4'000'000, true},
  };
  KeyRecorder rec;
  for (const Typed& t : kRun) {
    const ScriptKey k = KeyOf(t.name);
    rec.Add(k.key, k.num_lock, t.at, t.at_key_wait);
  }
  const std::string script = rec.Script();
  const KeyScriptResult parsed = ParseKeyScript(script);
  ASSERT_FALSE(parsed.error) << parsed.error->Describe() << "\n" << script;
  ASSERT_EQ(parsed.keys.size(), std::size(kRun)) << script;
  // Where the replay types each typed-ahead key: its delay after the one before, counted from
  // the time of the wait where that one was typed.
  Micros replay_at = 0;
  for (std::size_t i = 0; i < std::size(kRun); ++i) {
    SCOPED_TRACE(kRun[i].name);
    const ScriptKey want = KeyOf(kRun[i].name);
    EXPECT_EQ(parsed.keys[i].key, want.key);
    EXPECT_EQ(parsed.keys[i].num_lock, want.num_lock);
    EXPECT_EQ(parsed.keys[i].after.has_value(), !kRun[i].at_key_wait);
    if (kRun[i].at_key_wait) {
      replay_at = kRun[i].at;
    } else {
      replay_at += parsed.keys[i].after.value_or(0);
      // Milliseconds, rounded without adding up over a run of such keys.
      EXPECT_LE(std::abs(replay_at - kRun[i].at), 500) << script;
    }
  }
  // Text typed at waits is written as text.
  EXPECT_NE(script.find(R"("Ja \"\\")"), std::string::npos) << script;
}

// The mouse is recorded as mouse steps that give the driver the same reports again, keys
// between them kept in their places.
TEST(KeyRecorder, MouseReportsBecomeMouseStepsThatGiveTheSameReports) {
  const std::vector<MouseReport> reports = {
      {9, 4, kMouseLeft},    {12, 6, kMouseLeft},   {12, 6, 0}, {0, 0, 0},
      {79, 49, kMouseRight}, {78, 49, kMouseRight}, {78, 49, 0}};
  KeyRecorder rec;
  rec.AddMouse(reports[0], 1'000'000, true);
  rec.AddMouse(reports[1], 1'000'000, false);  // in the same read
  const ScriptKey a = KeyOf("a");
  rec.Add(a.key, false, 1'500'000, true);
  for (std::size_t i = 2; i < reports.size(); ++i)
    rec.AddMouse(reports[i], 2'000'000 + static_cast<Micros>(i), true);
  const std::string script = rec.Script();
  const KeyScriptResult parsed = ParseKeyScript(script);
  ASSERT_FALSE(parsed.error) << parsed.error->Describe() << "\n" << script;
  ASSERT_EQ(parsed.keys.size(), reports.size() + 1) << script;
  std::vector<MouseReport> replayed;
  for (const ScriptKey& k : parsed.keys) {
    if (k.mouse_reports == 0) {
      EXPECT_EQ(k.key, a.key) << script;
      continue;
    }
    ASSERT_EQ(k.mouse_reports, 1) << script;
    replayed.push_back(k.mouse[0]);
  }
  EXPECT_EQ(replayed, reports) << script;
  EXPECT_EQ(parsed.keys[1].after, 0) << script;
  EXPECT_NE(script.find("Press@10,5\n+0 Drag@13,7"), std::string::npos) << script;
}

TEST(KeyRecorder, TokensForKeysOfTheScriptLanguage) {
  struct Case {
    KeyStroke key;
    bool num_lock;
    std::optional<std::string> token;
  };
  const Case kCases[] = {
      {{0x1C, 0x0D, 0}, false, "Enter"},
      {{0x48, 0, bda::kLeftShift}, false, "ShiftUp"},
      {{0x48, '8', 0}, true, "KP8"},
      {{0x1E, 'a', 0}, false, "\"a\""},
      {{0x28, '"', bda::kLeftShift}, false, R"("\"")"},
      {{0x85, 0, 0}, false, std::nullopt},  // F11: no word for it
      {{0x1E, 'a', bda::kAlt}, false, std::nullopt},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(KeyToken(c.key, c.num_lock), c.token) << int{c.key.scan};
  }
}

// A key the script cannot type is said so in a comment; the rest still replays.
TEST(KeyRecorder, KeysWithoutAWordAreNamedInAComment) {
  KeyRecorder rec;
  rec.Add({0x1C, 0x0D, 0}, false, 0, true);
  rec.Add({0x85, 0, 0}, false, 10'000, true);
  rec.Add({0x01, 0x1B, 0}, false, 20'000, true);
  const std::string script = rec.Script();
  EXPECT_NE(script.find("# a key the script cannot type: scan 85h"), std::string::npos) << script;
  const KeyScriptResult parsed = ParseKeyScript(script);
  ASSERT_FALSE(parsed.error);
  ASSERT_EQ(parsed.keys.size(), 2u);
  EXPECT_EQ(parsed.keys[1].key.scan, 0x01);
}

}  // namespace
}  // namespace qx::test

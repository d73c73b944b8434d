// quorvantix-demo --play-sound: one effect, with its sound trace and WAV file, and the answer
// to a name that is no effect's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/audio_analysis.h"

namespace qx::test {
namespace {

// Runs the demo binary as a child process and judges it from outside, by its exit code, its output
// and the trace and WAV files it writes. RunDemo collects the first two, and the fixture gives
// each test a directory of its own for the files and removes it afterwards.
struct DemoRun {
  // Stays -1 when the child cannot be started, and is also -1 when it does not exit normally.
  int exit_code = -1;
  std::string output;  // standard output and error
};

// The shell splits args at spaces, so callers must quote whatever has to stay together.
DemoRun RunDemo(const std::string& args) {
  DemoRun r;
  // popen reads standard output only, so errors are joined to it; the empty input keeps the child
  // off the terminal.
  const std::string command = std::string(QX_DEMO_BINARY) + " " + args + " 2>&1 </dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  // Called after the pipe is read to its end, as a child blocked on a full pipe would never
  // finish.
  const int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A file that cannot be opened gives an empty string, so a missing trace fails the comparison that
// follows.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlaySoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qx-play-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PlaySoundTest, PlaysTheEffectIntoTheTraceAndTheWavFile) {
  const auto trace = dir_ / "clock.txt", wav = dir_ / "clock.wav";
  const DemoRun r = RunDemo("--frontend headless --play-sound ClockSound --sound-trace " +
                            trace.string() + " --wav " + wav.string());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "");
  // Each line is a time in milliseconds and the new frequency in hertz, or off: 12500 Hz from 0 to
  // 19 ms.
  EXPECT_EQ(ReadText(trace), "0.000 12500\n19.000 off\n");
  const auto w = ReadWav(wav.string());
  ASSERT_TRUE(w.has_value());
  ASSERT_EQ(w->samples.size(), 44100u);  // the one second the tick takes
  // Samples 100 to 800 lie at about 2.3 to 18.1 ms, inside the 19 ms tone.
  EXPECT_NEAR(CrossingFrequency(w->samples, 100, 800, 44100), 12500, 15);
  // From sample 882, at 20 ms, the tone has been off for 1 ms, so only a small residue may remain.
  EXPECT_LT(Peak(w->samples, 44100 * 20 / 1000, 44100), 100);
}

TEST_F(PlaySoundTest, ZoinkTraceEndsSilentAfterATenthOfASecond) {
  const auto trace = dir_ / "zoink.txt";
  const DemoRun r =
      RunDemo("--frontend headless --play-sound Zoink --sound-trace " + trace.string());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  std::istringstream lines(ReadText(trace));
  std::string line, first, last;
  int count = 0;
  while (std::getline(lines, line)) {
    if (count++ == 0) first = line;
    last = line;
  }
  // The count includes the closing off line.
  EXPECT_EQ(count, 4092);
  EXPECT_EQ(first, "0.030 291");
  EXPECT_EQ(last, "98.202 off");
}

TEST_F(PlaySoundTest, UnknownNameExitsWith2AndListsTheNames) {
  const DemoRun r = RunDemo("--frontend headless --play-sound Kaboom");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.output.find("unknown sound 'Kaboom'"), std::string::npos) << r.output;
  for (const char* name : {"Screeches", "ClockSound", "Machinery3", "Zoink", "WolfWhistle"})
    EXPECT_NE(r.output.find(name), std::string::npos) << name;
  EXPECT_NE(r.output.find("usage:"), std::string::npos);
}

// The parent directories do not exist, so opening the file fails whatever rights the user has.
TEST_F(PlaySoundTest, UnwritableWavFileIsABadCommandLine) {
  const DemoRun r = RunDemo("--frontend headless --play-sound Click --wav " +
                            (dir_ / "no/such/dir.wav").string());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.output.find("cannot write WAV file"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace qx::test

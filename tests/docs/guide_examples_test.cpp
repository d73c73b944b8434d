// The guide's examples (docs/examples/) run headless with a key script, each showing on the
// screen what the guide says it does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error. Dump turns that into no lines
// at all, and this is how LastWait finds the end of a run.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ExampleRun {
  int exit_code = -1;
  fs::path dumps;
  // The text of dump NNNN.txt: its header line, then the rows.
  std::vector<std::string> Dump(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", n);
    std::istringstream in(ReadFile(dumps / name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The number of the last key wait's dump.
  int LastWait() const {
    // Counts up from dump 1 and stops at the first one that is missing or empty, so the numbers
    // must have no gaps. A run without dumps gives 0.
    int n = 0;
    while (!Dump(n + 1).empty()) ++n;
    return n;
  }
  // Looks in one line at a time, the header included, so a text that runs over two rows is not
  // found. A missing dump counts as not showing it.
  bool Shows(int n, const std::string& text) const {
    for (const std::string& line : Dump(n)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// Runs docs/examples' `name` headless, typing `keys`.
ExampleRun RunExample(const std::string& name, const std::string& keys) {
  ExampleRun r;
  // The process id keeps test processes running side by side apart. Two runs of the same example
  // in one process share the folder, and the second clears it first, so no dump of the first can
  // pass for one of its own.
  r.dumps = fs::temp_directory_path() / ("qx-doc-example-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(r.dumps);
  fs::create_directories(r.dumps);
  // The single quotes carry the script's double quotes through the shell unchanged, so a key
  // script here must not contain a single quote itself.
  const std::string cmd = std::string(QX_DOC_EXAMPLES_DIR) + "/doc-example-" + name + " '" + keys +
                          "' " + r.dumps.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  // A program ended by a signal has no exit code and is reported as -1.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class GuideExamplesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs after a failed check too, so a failing test leaves no dump folders behind.
    for (const ExampleRun& r : runs_) fs::remove_all(r.dumps);
  }
  const ExampleRun& Example(const std::string& name, const std::string& keys) {
    // Finish the checks on one run before starting the next: push_back may move the elements,
    // which ends the life of references returned earlier.
    runs_.push_back(RunExample(name, keys));
    // An ASSERT would not compile in a function that returns a value, so the test goes on after a
    // bad exit code and its own checks fail as well.
    EXPECT_EQ(runs_.back().exit_code, 0) << name;
    return runs_.back();
  }
  std::vector<ExampleRun> runs_;
};

// Runs docs/examples' screen example with `dumps` as its dump folder, as given.
int RunWithDumpFolder(const fs::path& dumps, std::string& output) {
  const std::string cmd = std::string(QX_DOC_EXAMPLES_DIR) + "/doc-example-screen '\"a\" Enter' '" +
                          dumps.string() + "' 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return -1;
  // The pipe is read to its end before pclose waits for the program. Lines longer than the buffer
  // come in pieces and are joined again in `output`.
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GuideDumpFolderTest, AFolderThatIsNotThereIsMade) {
  const fs::path base = fs::temp_directory_path() / ("qx-doc-dumps-" + std::to_string(getpid()));
  fs::remove_all(base);
  std::string output;
  // Two levels are missing here, "new" and "dumps", so the parent has to be made as well.
  EXPECT_EQ(RunWithDumpFolder(base / "new" / "dumps", output), 0) << output;
  EXPECT_TRUE(fs::exists(base / "new" / "dumps" / "0001.txt"));
  fs::remove_all(base);
}

TEST(GuideDumpFolderTest, AFolderThatCannotBeMadeIsRefusedBeforeTheRun) {
  const fs::path base = fs::temp_directory_path() / ("qx-doc-dumps-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // program starts.
  std::ofstream(base / "file") << "not a folder";
  std::string output;
  // Here a parent of the folder is a plain file; in the second run below the path itself is one.
  // Both must end with code 2.
  EXPECT_EQ(RunWithDumpFolder(base / "file" / "dumps", output), 2);
  EXPECT_NE(output.find("cannot make the dump folder"), std::string::npos) << output;
  std::string second;
  EXPECT_EQ(RunWithDumpFolder(base / "file", second), 2);
  EXPECT_NE(second.find("cannot make the dump folder"), std::string::npos) << second;
  fs::remove_all(base);
}

TEST_F(GuideExamplesTest, ScreenShowsTheCodesOfTheKeyRead) {
  const ExampleRun& r = Example("screen", "\"a\" Enter");
  EXPECT_TRUE(r.Shows(1, "┤ Screen ├"));
  EXPECT_TRUE(r.Shows(1, "│  Press a key to see its codes."));
  // "a" answers wait 1, so its codes are first on the screen at wait 2.
  EXPECT_TRUE(r.Shows(2, "│  scan code 30, character 97"));
}

TEST_F(GuideExamplesTest, WindowsAreShownWhereTheirRectangleIsAndMoved) {
  const ExampleRun& r = Example("windows", "Enter Enter");
  // Window 3 has its top-left corner at (6, 4), then at (1, 7); row n is line n + 1.
  EXPECT_EQ(r.Dump(1)[4].rfind("     ╔══", 0), 0u) << r.Dump(1)[4];
  EXPECT_EQ(r.Dump(2)[7].rfind("╔══", 0), 0u) << r.Dump(2)[7];
  // Row 4 held the top edge before the move. It must be blank again, not just overdrawn elsewhere.
  EXPECT_EQ(r.Dump(2)[4].find_first_not_of(' '), std::string::npos);
}

TEST_F(GuideExamplesTest, StackPopsGiveBackTheScreenUnderEachWindow) {
  const ExampleRun& r = Example("stack", "Enter*3");
  EXPECT_TRUE(r.Shows(1, "Push routines:"));  // window 20, the last pushed
  EXPECT_FALSE(r.Shows(2, "Push routines:"));
  EXPECT_TRUE(r.Shows(2, "The screen before the pus"));
  // Row 1 must be whole again after the last pop and rows 2 to 25 blank, so a remnant of either
  // window fails the test.
  const std::vector<std::string> after = r.Dump(3);
  EXPECT_EQ(after[1].rfind("The screen before the pushes.", 0), 0u) << after[1];
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(after[row].find_first_not_of(' '), std::string::npos) << row << ": " << after[row];
  }
}

TEST_F(GuideExamplesTest, FieldsGiveWhatWasTyped) {
  const ExampleRun& r = Example("fields", "\"Widget\" Enter \"12.5\" Enter Enter");
  // The last key wait is the pause after the form.
  const int last = r.LastWait();
  // 12.5 was typed; the field shows it with two places and the currency sign.
  EXPECT_TRUE(r.Shows(last, "│ Price:     $12.50"));
  EXPECT_TRUE(r.Shows(last, "Ordered: Widget at 12.50"));
}

TEST_F(GuideExamplesTest, MenusGiveTheChosenRecordOrNothing) {
  // From Apple, Right goes to Banana and Down to Date. The first Enter chooses it and the second
  // answers the pause, which is therefore wait 4.
  const ExampleRun& moved = Example("menus", "Right Down Enter Enter");
  EXPECT_TRUE(moved.Shows(1, "│ [Apple   ]  [Banana  ] │"));
  EXPECT_TRUE(moved.Shows(4, "Chosen: Date"));
  const ExampleRun& escaped = Example("menus", "Esc Enter");
  EXPECT_TRUE(escaped.Shows(2, "Chosen: nothing (Esc)"));
}

TEST_F(GuideExamplesTest, ColourMapRecoloursTheWindow) {
  const ExampleRun& r = Example("colormap", "Enter Enter");
  // Row 4 of the attributes (yellow on blue frame, from column 6) and row 5 (white on blue).
  const std::vector<std::string> before = r.Dump(1), after = r.Dump(2);
  ASSERT_GT(before.size(), 31u);
  ASSERT_GT(after.size(), 31u);
  // Each cell is two hex digits, so column 6 starts at offset (6 - 1) x 2 = 10, and six digits
  // cover three cells.
  EXPECT_EQ(before[30].substr(10, 6), "1E1E1E");
  EXPECT_EQ(after[30].substr(10, 6), "4F4F4F");
  EXPECT_EQ(before[31].substr(12, 4), "1F1F");
  EXPECT_EQ(after[31].substr(12, 4), "4F4F");
}

TEST_F(GuideExamplesTest, SoundPlaysThenWaits) {
  const ExampleRun& r = Example("sound", "Enter");
  EXPECT_TRUE(r.Shows(1, "The clock, then a phone"));
  EXPECT_TRUE(r.Shows(1, "Press a key."));
}

TEST_F(GuideExamplesTest, GraphicsDrawsTheWindowInAGraphicsMode) {
  const ExampleRun& r = Example("graphics", "Enter");
  EXPECT_EQ(r.Dump(1)[0].rfind("mode 18 ", 0), 0u) << r.Dump(1)[0];
  EXPECT_GT(fs::file_size(r.dumps / "0001.png"), 0u);
  // Mode 18 is in force during the wait, and the screen at the end is back in mode 3.
  EXPECT_EQ(ReadFile(r.dumps / "final.txt").rfind("mode 3 ", 0), 0u);
}

TEST_F(GuideExamplesTest, ErrorsAreTheCodesTheGuideGives) {
  const ExampleRun& r = Example("errors", "Enter");
  const std::vector<std::string> d = r.Dump(1);
  const char* lines[] = {
      "ShowWindow of a nil image: WindowError 93",
      "ExpandImage: WindowError 0",
      "CompressImage into 5336 bytes: WindowError 0",  // 14 + 2 x 2660 + 2
      "CompressImage into 100 bytes: WindowError 94",
      "QxGetMem of 4000 bytes: WindowError 0",
      "QxFreeMem: WindowError 0",
      "QxFreeMem of a nil pointer: WindowError 93",
  };
  // Compares beginnings only, since a row may go on with blanks after the message. The bound must
  // match the number of entries in `lines`.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d[i + 1].rfind(lines[i], 0), 0u) << d[i + 1];
}

}  // namespace
}  // namespace qx::test

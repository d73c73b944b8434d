// scripts/check-layers on small trees of sources and tests: a tree whose includes all go down
// passes, and each kind of wrong include (upward, sideways, past the toolkit's view of the
// platform, a circle inside the platform, quoted or relative, a test's past its layer) fails with
// the place and the rule it breaks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// A tree in which every include goes down: a file of each layer including from below, and tests
// (paths under tests/) including from their layer and below, the harness and the build's own.
const std::map<std::string, std::string> kCleanTree = {
    {"platform/memory.h", ""},
    {"platform/memory.cpp", "#include <quorvantix/platform/memory.h>\n"},
    {"platform/pc.h", "#include <quorvantix/platform/memory.h>\n"},
    {"platform/machine.h",
     "#include <quorvantix/platform/pc.h>\n#include <quorvantix/platform/memory.h>\n"},
    {"platform/machine.cpp", "#include <quorvantix/platform/machine.h>\n"},
    {"platform/console.h", ""},
    {"frontends/headless.h", "#include <quorvantix/platform/machine.h>\n"},
    {"frontends/headless.cpp", "#include <quorvantix/frontends/headless.h>\n"},
    {"frontends/sdl/window.h", "#include <quorvantix/frontends/headless.h>\n"},
    {"frontends/frontend_factory.cpp", "#include <quorvantix/frontends/sdl/window.h>\n"},
    {"screen/cursor.h",
     "#include <quorvantix/export.h>\n#include <quorvantix/platform/pc.h>\n"
     "#include <quorvantix/version.h>\n"},
    {"windows/window_stack.h",
     "#include <quorvantix/screen/cursor.h>\n#include <quorvantix/platform/console.h>\n"},
    {"demo/scene.cpp",
     "#include <quorvantix/windows/window_stack.h>\n#include "
     "<quorvantix/frontends/frontend_factory.h>\n"
     "#include <quorvantix/platform/machine.h>\n"},
    {"frontends/frontend_factory.h", ""},
    {"frontends/web/page.h", "#include <quorvantix/frontends/headless.h>\n"},
    {"web_demo/web_main.cpp",
     "#include <quorvantix/frontends/web/page.h>\n#include <quorvantix/demo/scene.h>\n"},
    {"windows/codec.cpp",
     "#include <quorvantix/windows/window_image.h>\n#include <quorvantix/platform/cp437.h>\n"},
    {"windows/window_image.cpp", "#include <quorvantix/windows/codec.h>\n"},
    {"windows/window_image.h", ""},
    {"windows/codec.h", ""},
    {"platform/cp437.h", ""},
    {"demo/scene.h", ""},
    {"tests/support/fixture.h", "#include <quorvantix/frontends/headless.h>\n"},
    {"tests/platform/memory_test.cpp",
     "#include <quorvantix/platform/machine.h>\n#include \"support/fixture.h\"\n"},
    {"tests/screen/cursor_fixture.h", "#include <quorvantix/screen/cursor.h>\n"},
    {"tests/screen/cursor_test.cpp",
     "#include <quorvantix/platform/memory.h>\n#include \"cursor_fixture.h\"\n"
     "#include \"screen/cursor_fixture.h\"\n#include \"support/fixture.h\"\n"
     "#include \"tool_paths.h\"\n"},
};

// What one run of the script gave. The exit code is -1 if the pipe could not be opened or the
// process did not exit normally, which keeps such a run apart from the script's own 0 and 1.
struct Outcome {
  int exit_code;
  // Standard output and standard error together, as the command joins them.
  std::string output;
};

// Gives each test its own copy of the clean tree in a temporary folder. A test changes the copy
// with Write, then calls Check to run the real script on it and compares the Outcome. Nothing is
// shared between tests except the constant tables, so they may run in any order.
class CheckLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name contains a slash, as in
    // FailsWithThePlaceAndTheRule/QuotedInclude. Left in, it would make a folder within a folder,
    // and TearDown would remove only the inner one.
    for (char& c : name) c = c == '/' ? '-' : c;
    // The process id keeps apart test processes that run at the same time, and the test's name
    // keeps apart the tests within one process.
    root_ = fs::temp_directory_path() / ("qx-layers-" + std::to_string(getpid()) + "-" + name);
    // Clears what a broken-off run with the same process id may have left, since a stray file
    // would be checked along with the tree. A folder that does not exist is no error here.
    fs::remove_all(root_);
    for (const auto& [path, text] : kCleanTree) Write(path, text);
  }
  // googletest calls this after a failed assertion too, so the tree is gone by the time a failure
  // is read; the script's output in the message is what remains.
  void TearDown() override { fs::remove_all(root_); }

  // A path under tests/ is a test's; any other a source's, under src/.
  void Write(const std::string& path, const std::string& text) {
    // The two kinds of path go to sibling folders: "tests/screen/cursor_test.cpp" keeps its path
    // under the root, while "screen/cursor.h" becomes src/screen/cursor.h. Check passes the two
    // folders to the script separately.
    const fs::path file = path.starts_with("tests/") ? root_ / path : root_ / "src" / path;
    // An output stream does not create missing folders, and cases may name new ones, such as
    // extras/.
    fs::create_directories(file.parent_path());
    // Opening the stream empties an existing file, so a second Write to a path replaces the whole
    // text; this is how a case overrides a file of the clean tree. The temporary stream is closed
    // at the end of the statement, so the text is on disk before the script starts.
    std::ofstream(file) << text;
  }

  Outcome Check() {
    // The pipe carries standard output only, hence the 2>&1: without it, complaints on standard
    // error would be missing from the compared text. The quotes keep a temporary folder with
    // spaces in its path as one argument.
    const std::string cmd = std::string("python3 ") + QX_SOURCE_DIR +
                            "/scripts/check-layers --root '" + (root_ / "src").string() +
                            "' --tests '" + (root_ / "tests").string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the next line leaves by hand.
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) return {-1, ""};
    std::string output;
    // The size does not limit the length of a line: fgets hands over a longer one in pieces of up
    // to 255 characters, and the loop joins them again.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // Waits for the process to end. The output has been read to its end by then, so the script
    // cannot be stuck writing to a full pipe.
    const int status = pclose(pipe);
    // The wait status is not the exit code itself; WEXITSTATUS has a meaning only if WIFEXITED is
    // true, which it is not for a process ended by a signal.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  // Parent of the src and tests folders that the script is given.
  fs::path root_;
};

// The clean tree also holds includes that look wrong but are allowed. The parts windows/codec and
// windows/window_image include each other, which is an error only inside platform/, and a screen
// test includes platform/memory.h, which a screen source may not.
TEST_F(CheckLayersTest, ATreeWhoseIncludesGoDownPasses) {
  const Outcome r = Check();
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, "layers: every include goes down\n");
}

// Files added to the clean tree or written over, and the line the check must print for them.
struct WrongInclude {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  // Paths as Write takes them, each with the complete new text of the file, not an addition to it.
  std::map<std::string, std::string> files;
  // The whole output, final newline included, so a case must break one rule in one place; a second
  // complaint would fail the comparison.
  const char* message;
};

const WrongInclude kWrongIncludes[] = {
    {"PlatformIncludesTheToolkit",
     {{"platform/memory.cpp",
       "#include <quorvantix/platform/memory.h>\n#include <quorvantix/windows/window_stack.h>\n"}},
     "platform/memory.cpp:2: includes windows/window_stack.h: the platform layer may not include "
     "the toolkit layer\n"},
    {"PlatformIncludesAnotherFrontEnd",
     {{"platform/machine.cpp", "#include <quorvantix/frontends/sdl/window.h>\n"}},
     "platform/machine.cpp:1: includes frontends/sdl/window.h: the platform layer may not include "
     "the frontend_window layer\n"},
    {"PlatformIncludesAFrontEnd",
     {{"platform/machine.cpp", "#include <quorvantix/frontends/headless.h>\n"}},
     "platform/machine.cpp:1: includes frontends/headless.h: the platform layer may not include "
     "the frontends layer\n"},
    {"ToolkitIncludesAFrontEnd",
     {{"screen/cursor.cpp", "#include <quorvantix/frontends/headless.h>\n"}},
     "screen/cursor.cpp:1: includes frontends/headless.h: the toolkit layer may not include the "
     "frontends layer\n"},
    {"FrontEndIncludesTheToolkit",
     {{"frontends/headless.cpp", "#include <quorvantix/screen/cursor.h>\n"}},
     "frontends/headless.cpp:1: includes screen/cursor.h: the frontends layer may not include the "
     "toolkit layer\n"},
    {"FrontEndCoreIncludesTheWindowFrontEnd",
     {{"frontends/headless.cpp", "#include <quorvantix/frontends/sdl/window.h>\n"}},
     "frontends/headless.cpp:1: includes frontends/sdl/window.h: the frontends layer may not "
     "include the frontend_window layer\n"},
    {"ProgramIncludesAFrontEndsOwnHeader",
     {{"frontends/terminal/colors.h", ""},
      {"program/options.cpp", "#include <quorvantix/frontends/terminal/colors.h>\n"}},
     "program/options.cpp:1: includes frontends/terminal/colors.h: the program layer knows the "
     "front ends only through their registry (frontends/frontend_factory.h)\n"},
    {"DemoIncludesTheWindowFrontEnd",
     {{"frontends/sdl/window.h", ""},
      {"demo/scene.cpp", "#include <quorvantix/frontends/sdl/window.h>\n"}},
     "demo/scene.cpp:1: includes frontends/sdl/window.h: the demo layer knows the front ends only "
     "through their registry (frontends/frontend_factory.h)\n"},
    {"WebFrontEndIncludesTheDemo",
     {{"frontends/web/page.cpp", "#include <quorvantix/demo/scene.h>\n"}},
     "frontends/web/page.cpp:1: includes demo/scene.h: the frontend_web layer may not include the "
     "demo layer\n"},
    {"DemoIncludesTheWebFrontEnd",
     {{"demo/scene.cpp", "#include <quorvantix/frontends/web/page.h>\n"}},
     "demo/scene.cpp:1: includes frontends/web/page.h: the demo layer may not include the "
     "frontend_web layer\n"},
    {"ToolkitIncludesTheDemo",
     {{"demo/scene.h", ""}, {"windows/window_stack.cpp", "#include <quorvantix/demo/scene.h>\n"}},
     "windows/window_stack.cpp:1: includes demo/scene.h: the toolkit layer may not include the "
     "demo layer\n"},
    {"ToolkitIncludesTheMachine",
     {{"windows/window_stack.cpp", "#include <quorvantix/platform/machine.h>\n"}},
     "windows/window_stack.cpp:1: includes platform/machine.h: the toolkit sees the platform only "
     "through platform/boot_hooks.h, platform/console.h, platform/cp437.h, platform/pc.h, "
     "platform/printable_text.h, platform/runtime.h, platform/text_file.h\n"},
    {"ToolkitIncludesAHeaderBehindTheFace",
     {{"screen/cursor.cpp", "#include <quorvantix/platform/memory.h>\n"}},
     "screen/cursor.cpp:1: includes platform/memory.h: the toolkit sees the platform only "
     "through platform/boot_hooks.h, platform/console.h, platform/cp437.h, platform/pc.h, "
     "platform/printable_text.h, platform/runtime.h, platform/text_file.h\n"},
    {"IncludeOfNoFile",
     {{"screen/cursor.cpp", "#include <quorvantix/screen/cursor_shape.h>\n"}},
     "screen/cursor.cpp:1: includes screen/cursor_shape.h: not a file of src/\n"},
    {"QuotedInclude",
     {{"demo/scene.cpp", "#include \"demo/scene.h\"\n"}},
     "demo/scene.cpp:1: includes \"demo/scene.h\": the project's headers are included as "
     "<quorvantix/folder/name.h>\n"},
    {"RelativeInclude",
     {{"windows/window_stack.cpp", "#include \"../screen/cursor.h\"\n"}},
     "windows/window_stack.cpp:1: includes \"../screen/cursor.h\": the project's headers are "
     "included as <quorvantix/folder/name.h>\n"},
    {"PathThatLeavesItsFolder",
     {{"screen/cursor.cpp", "#include <quorvantix/screen/../platform/memory.h>\n"}},
     "screen/cursor.cpp:1: includes screen/../platform/memory.h: not a plain path under "
     "quorvantix/\n"},
    {"FileOutsideEveryLayer",
     {{"extras/tool.cpp", ""}},
     "extras/tool.cpp: not in any layer (add its folder to cmake/layers.cmake)\n"},
    {"WindowFormatIncludesTheToolkit",
     {{"windows/codec.cpp", "#include <quorvantix/screen/cursor.h>\n"}},
     "windows/codec.cpp:1: includes screen/cursor.h: the window_format layer may not include the "
     "toolkit layer\n"},
    {"WindowFormatIncludesTheMachine",
     {{"windows/window_image.cpp", "#include <quorvantix/platform/pc.h>\n"}},
     "windows/window_image.cpp:1: includes platform/pc.h: the window_format sees the platform only "
     "through platform/cp437.h, platform/printable_text.h, platform/text_file.h\n"},
    {"TestIncludesALayerAbove",
     {{"tests/platform/memory_test.cpp", "#include <quorvantix/screen/cursor.h>\n"}},
     "tests/platform/memory_test.cpp:1: includes screen/cursor.h: the platform layer may not "
     "include the toolkit layer\n"},
    {"TestIncludesATestFileOfALayerAbove",
     {{"tests/platform/memory_test.cpp", "#include \"screen/cursor_fixture.h\"\n"}},
     "tests/platform/memory_test.cpp:1: includes \"screen/cursor_fixture.h\": a test of the "
     "platform layer may not include a test file of the toolkit layer\n"},
    {"HarnessIncludesTheToolkit",
     {{"tests/support/fixture.h", "#include <quorvantix/screen/cursor.h>\n"}},
     "tests/support/fixture.h:1: includes screen/cursor.h: the test_support layer may not include "
     "the toolkit layer\n"},
    {"TestIncludesARelativePath",
     {{"tests/screen/cursor_test.cpp", "#include \"../support/fixture.h\"\n"}},
     "tests/screen/cursor_test.cpp:1: includes \"../support/fixture.h\": not a plain path under "
     "tests/\n"},
    {"TestQuotesAProjectHeader",
     {{"tests/screen/cursor_test.cpp", "#include \"screen/cursor.h\"\n"}},
     "tests/screen/cursor_test.cpp:1: includes \"screen/cursor.h\": the project's headers are "
     "included as <quorvantix/folder/name.h>\n"},
    {"TestOutsideEveryLayer",
     {{"tests/extras/tool_test.cpp", ""}},
     "tests/extras/tool_test.cpp: not in any layer (add its folder to cmake/layers.cmake)\n"},
    {"PlatformPartsIncludeEachOther",
     {{"platform/console.cpp", "#include <quorvantix/platform/memory.h>\n"},
      {"platform/memory.cpp", "#include <quorvantix/platform/console.h>\n"}},
     "platform: these parts include each other round a circle: platform/console, "
     "platform/memory\n"},
    {"CircleOfFourThroughHeaders",
     {{"platform/memory.h", "#include <quorvantix/platform/console.h>\n"},
      {"platform/console.h", "#include <quorvantix/platform/machine.h>\n"}},
     "platform: these parts include each other round a circle: platform/console, "
     "platform/machine, platform/memory, platform/pc\n"},
};

// googletest finds this by the argument's namespace, so it must stay beside WrongInclude. Without
// it a parameter would be printed as raw bytes.
void PrintTo(const WrongInclude& c, std::ostream* os) {
  *os << c.name;
}

// Takes the parameter through WithParamInterface because CheckLayersTest already derives from
// Test; TestWithParam would bring in a second Test base.
class WrongIncludeTest : public CheckLayersTest,
                         public ::testing::WithParamInterface<WrongInclude> {};

TEST_P(WrongIncludeTest, FailsWithThePlaceAndTheRule) {
  // SetUp has already written the clean tree, so these files come on top of it and are the only
  // difference from a tree that passes.
  for (const auto& [path, text] : GetParam().files) Write(path, text);
  const Outcome r = Check();
  EXPECT_EQ(r.exit_code, 1) << r.output;
  // The exit code alone would not do: Python also ends with 1 on an uncaught exception, and only
  // the text tells that from a reported include.
  EXPECT_EQ(r.output, GetParam().message);
}

// Names each test after its case, as in
// Cases/WrongIncludeTest.FailsWithThePlaceAndTheRule/QuotedInclude, so one case can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(Cases, WrongIncludeTest, ::testing::ValuesIn(kWrongIncludes),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test

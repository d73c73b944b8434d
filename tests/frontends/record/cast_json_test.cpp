// The cast's JSON read by an independent reader (Python's json module): every control character
// escaped, whatever the text holds, the header's title, time of recording and idle_time_limit
// as asciinema reads them, and a 16-colour recording giving the terminal its palette back at
// its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <quorvantix/frontends/record/cast_recorder.h>
#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/platform/cp437.h>
#include "support/cast_reader.h"
#include "support/file_text.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

bool HavePython() {
  return std::system("python3 -c 'import json' >/dev/null 2>&1") == 0;
}

// Runs the Python `code` with the file at `path` as sys.argv[1]; what it prints.
std::string Python(const std::string& code, const fs::path& path) {
  const fs::path script = path.string() + ".py";
  std::ofstream(script) << code;
  std::string out;
  if (FILE* p =
          popen(("python3 " + script.string() + " " + path.string() + " 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  fs::remove(script);
  return out;
}

fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("qx-cast-json-" + std::to_string(getpid()) + "-" + name);
}

// Every C0 control character, DEL and the C1 controls, alone and among text: escaped so that
// no raw one is in the file, and read back by the JSON reader as the same characters.
TEST(CastJson, EveryControlCharacterIsEscapedAndReadsBack) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  std::string lines;
  std::string want;
  for (char32_t c = 0; c < 0xA0; ++c) {
    if (c >= 0x20 && c < 0x7F) continue;
    std::string text = "a";
    AppendUtf8(text, c);
    text += "b";
    const std::string json = JsonString(text);
    for (const unsigned char b : json) {
      ASSERT_TRUE(b >= 0x20 && b != 0x7F) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    lines += json + "\n";
    want += std::to_string(static_cast<unsigned>(c)) + "\n";
  }
  const fs::path file = TempFile("controls");
  std::ofstream(file) << lines;
  const std::string got = Python(
      "import json, sys\n"
      "for line in open(sys.argv[1], encoding='utf-8'):\n"
      "    s = json.loads(line)\n"
      "    assert len(s) == 3 and s[0] == 'a' and s[2] == 'b', repr(s)\n"
      "    print(ord(s[1]))\n",
      file);
  EXPECT_EQ(got, want);
  // U+001F, the unit separator, written as the escape a JSON reader expects.
  EXPECT_EQ(JsonString("\x1f"), R"("\u001F")");
  fs::remove(file);
}

class CastJsonRecording : public MachineTest {};

// A recording's header and events as asciinema's reader takes them: a title with quotes and
// control characters, the time of recording, the idle limit; and a 16-colour recording ends
// with the palette reset (OSC 104) after loading it (OSC 4).
TEST_F(CastJsonRecording, TheHeaderAndTheEndReadAsAsciinemaReadsThem) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  const fs::path file = TempFile("header.cast");
  std::string error;
  const CastInfo info{"a \"demo\"\x1f\ttitle", 1'700'000'000, 2.5};
  auto cast = CastRecorder::Create(file, ColorMode::kAnsi16, 25, error, info);
  ASSERT_NE(cast, nullptr) << error;
  Mem().Write8(0xB8000, 'A');
  Mem().Write8(0xB8001, 0x1E);
  cast->Show(ViewDisplay(machine()), 0, 1);
  ASSERT_TRUE(cast->Finish(1'000'000));
  const std::string got = Python(
      "import json, sys\n"
      "lines = open(sys.argv[1], encoding='utf-8').read().splitlines()\n"
      "h = json.loads(lines[0])\n"
      "print(h['version'], h['width'], h['height'], h['timestamp'], h['idle_time_limit'])\n"
      "print(repr(h['title']))\n"
      "events = [json.loads(l) for l in lines[1:]]\n"
      "out = ''.join(e[2] for e in events if e[1] == 'o')\n"
      "print(out.find('\\x1b]4;') >= 0, events[-1][2].endswith('\\x1b]104\\x1b\\\\'))\n"
      "print(out.rfind('\\x1b]104') > out.rfind('\\x1b]4;'))\n",
      file);
  EXPECT_EQ(got,
            "2 80 25 1700000000 2.5\n"
            "'a \"demo\"\\x1f\\ttitle'\n"
            "True True\n"
            "True\n");
  // A recording in the terminal's own colours loads nothing and resets nothing.
  auto plain = CastRecorder::Create(file, ColorMode::kTrueColor, 25, error);
  ASSERT_NE(plain, nullptr) << error;
  plain->Show(ViewDisplay(machine()), 0, 1);
  ASSERT_TRUE(plain->Finish(1'000'000));
  EXPECT_EQ(FileText(file).find("\\u001B]104"), std::string::npos);
  fs::remove(file);
}

}  // namespace
}  // namespace qx::test

// Saving in the painter, run headless: a save that fails (a full disk, a read-only file
// system, a folder the user may not write, a folder that is not there) leaves the old file
// byte for byte and says the system's reason on the status line and, at the end, on standard
// error; a save through a symbolic link keeps the link; an untitled window asks for a name and
// never replaces a file without asking; a recovery copy newer than the file is offered.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/windows/window_source.h>
#include "painter/painter_run.h"
#include "support/file_text.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using paint_run::Paint;
using paint_run::RunCommand;
using paint_run::Saved;
using paint_run::SavedCell;
using paint_run::ScreenAfterKey;
using paint_run::Script;
using paint_run::WorkDir;
using C = std::pair<std::uint8_t, std::uint8_t>;

const fs::path kLibraryWindow =
    fs::path(QX_SOURCE_DIR) / "src/windows/library/004-press-any-key.win";

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool CanMount() {
  return RunCommand("unshare -m sh -c 'mount -t tmpfs -o size=16k tmpfs /mnt' 2>/dev/null") == 0;
}

bool CanDropRoot() {
  return ::geteuid() == 0 && RunCommand(
                                 "setpriv --reuid=65534 --regid=65534 --clear-groups true "
                                 "2>/dev/null") == 0;
}

std::u32string StatusLine(const fs::path& dir, std::size_t key) {
  return ScreenAfterKey(dir, key).Text(1, 25, 80);
}

// The status line is what a user reads: the system's words, and the line no wider than the
// screen (the dump holds 80 columns, so the words must be whole inside them).
void ExpectSaid(const std::u32string& line, const std::u32string& reason) {
  EXPECT_NE(line.find(U"not saved: " + reason), std::u32string::npos)
      << std::string(line.begin(), line.end());
}

struct FailedSave {
  const char* name;
  const char* setup;  // shell lines run in the folder first; $M is the folder of the file
  bool needs_mount;   // a file system of the test's own (run in a mount namespace)
  bool as_nobody;     // the painter run by a user who may not write the folder
  const char* file;   // the painted file, from the folder
  const char32_t* reason;
};

// Each way a save fails: typed into, saved (F2), and the script left to run out so that the
// ending says why too. The old file must be the same bytes afterwards.
TEST(PainterSaveTest, AFailedSaveLeavesTheOldFileAndSaysWhy) {
  const std::vector<FailedSave> cases = {
      {"full-disk",
       "mount -t tmpfs -o size=12k tmpfs \"$M\"; cp \"$ORIG\" \"$M/w.win\";"
       " dd if=/dev/zero of=\"$M/fill\" bs=1k count=64 2>/dev/null || true",
       true, false, "m/w.win", U"No space left on device"},
      {"read-only",
       "mount -t tmpfs -o size=64k tmpfs \"$M\"; cp \"$ORIG\" \"$M/w.win\";"
       " mount -o remount,ro \"$M\"",
       true, false, "m/w.win", U"Read-only file system"},
      {"permission", "cp \"$ORIG\" \"$M/w.win\"; chmod 755 \"$M\"; chmod 644 \"$M/w.win\"", false,
       true, "m/w.win", U"Permission denied"},
      {"missing-folder", "rmdir \"$M\"", false, false, "m/w.win", U"No such file or directory"},
  };
  for (const FailedSave& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_mount && !CanMount()) {
      ADD_FAILURE() << "cannot mount a tmpfs here (the suite runs as root)";
      continue;
    }
    if (c.as_nobody && !CanDropRoot()) {
      ADD_FAILURE() << "cannot run as another user here (the suite runs as root)";
      continue;
    }
    const fs::path dir = WorkDir(std::string("fail-") + c.name);
    fs::create_directories(dir / "m");
    fs::create_directories(dir / "dumps");
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir / "dumps", fs::perms::all);
    std::ofstream(dir / "keys") << "\"xyz\" F2\n";
    const std::string run = std::string(c.as_nobody ? "setpriv --reuid=65534 --regid=65534 "
                                                      "--clear-groups "
                                                    : "") +
                            QX_PAINT_BINARY + " --frontend headless --keys keys --dump-dir dumps " +
                            c.file + " 2> err; echo $? > code; cat " + c.file +
                            " > after 2>&1; true";
    const std::string script = "cd " + Quote(dir.string()) +
                               " && M=m ORIG=" + Quote(kLibraryWindow.string()) + " && " + c.setup +
                               " && " + run;
    ASSERT_EQ(RunCommand((c.needs_mount ? "unshare -m sh -c " : "sh -c ") + Quote(script)), 0);
    EXPECT_EQ(FileText(dir / "code"), "3\n");  // the script ran out: the painter was running
    if (std::string(c.name) == "missing-folder") {
      EXPECT_FALSE(fs::exists(dir / "m"));
    } else {
      EXPECT_EQ(FileText(dir / "after"), FileText(kLibraryWindow));
    }
    ExpectSaid(StatusLine(dir, 4), c.reason);
    const std::string err = FileText(dir / "err");
    const std::u32string reason(c.reason);
    EXPECT_NE(err.find(c.file + std::string(" was not saved: ") +
                       std::string(reason.begin(), reason.end())),
              std::string::npos)
        << err;
    // Nor can the recovery copy beside it be written, which is said too.
    EXPECT_NE(err.find("could not be kept in m/.w.win.recover: " +
                       std::string(reason.begin(), reason.end())),
              std::string::npos)
        << err;
    fs::remove_all(dir);
  }
}

// A name that is a symbolic link: the file it names is written, the link stays a link.
TEST(PainterSaveTest, SavingThroughASymbolicLinkWritesTheFileItNames) {
  const fs::path dir = WorkDir("symlink");
  fs::create_directories(dir / "real");
  fs::copy_file(kLibraryWindow, dir / "real" / "target.win");
  fs::permissions(dir / "real" / "target.win", fs::perms(0640));
  fs::create_symlink("real/target.win", dir / "link.win");
  ASSERT_EQ(Paint(dir, "\"Q\" F2 AltX", dir / "link.win"), 0);
  EXPECT_TRUE(fs::is_symlink(dir / "link.win"));
  EXPECT_EQ(fs::read_symlink(dir / "link.win"), fs::path("real/target.win"));
  const WindowSource w = Saved(dir / "real" / "target.win");
  ASSERT_GT(w.Width(), 0);
  EXPECT_EQ(SavedCell(w, 0, 0).first, 'Q');
  EXPECT_EQ(fs::status(dir / "real" / "target.win").permissions() & fs::perms::all,
            fs::perms(0640));
  // Nothing left beside it: no temporary file, no recovery copy.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir / "real")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"target.win"});
  fs::remove_all(dir);
}

// Started without a file, the painter names the window at its first save; a name that is taken
// is asked about, and N keeps that file as it was. It never writes a file of its own choosing.
TEST(PainterSaveTest, AnUntitledWindowIsNamedAtItsFirstSaveAndReplacesNothingUnasked) {
  const fs::path dir = WorkDir("untitled");
  std::ofstream(dir / "taken.win") << "not a window of ours\n";
  // Waits counted in keys: a text is a key a character.
  const std::vector<std::string> keys = {"\"ab\"",
                                         "F2",
                                         "\"taken.win\"",
                                         "Enter",
                                         "\"n\"",  // 13: asked; 14: kept
                                         "F2",
                                         "Esc",  // 16: the name form left
                                         "F2",
                                         "\"fresh.win\"",
                                         "Enter",  // 27: saved as a new file
                                         "\"c\"",
                                         "F2",
                                         "AltX"};  // 29: saved to it, no questions
  std::ofstream(dir / "keys") << Script(keys);
  ASSERT_EQ(RunCommand("cd " + Quote(dir.string()) + " && " + QX_PAINT_BINARY +
                       " --frontend headless --keys keys --dump-dir dumps"),
            0);
  EXPECT_EQ(FileText(dir / "taken.win"), "not a window of ours\n");
  const paint_run::Dump asked = ScreenAfterKey(dir, 13);
  bool question = false;
  for (int row = 1; row <= 25; ++row)
    question = question || asked.Text(1, row, 80).find(U"taken.win exists") != std::u32string::npos;
  EXPECT_TRUE(question);
  EXPECT_NE(StatusLine(dir, 14).find(U"not saved"), std::u32string::npos);
  EXPECT_NE(StatusLine(dir, 16).find(U"not saved"), std::u32string::npos);
  EXPECT_NE(StatusLine(dir, 1).find(U" untitled* "), std::u32string::npos);
  const WindowSource w = Saved(dir / "fresh.win");
  ASSERT_GT(w.Width(), 2);
  EXPECT_EQ(SavedCell(w, 0, 0).first, 'a');
  EXPECT_EQ(SavedCell(w, 2, 0).first, 'c');
  EXPECT_NE(StatusLine(dir, 29).find(U" fresh.win 4,1 "), std::u32string::npos);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files.push_back(e.path().filename());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"fresh.win", "keys", "taken.win"}));
  fs::remove_all(dir);
}

// Save As writes the window under another name and goes on with that file; the old one stays.
TEST(PainterSaveTest, SaveAsWritesElsewhereAndGoesOnThere) {
  const fs::path dir = WorkDir("save-as");
  fs::copy_file(kLibraryWindow, dir / "w.win");
  const std::string other = (dir / "other.win").string();
  std::vector<std::string> keys = {"\"Z\"", "AltA", "\"" + other + "\"", "Enter", "\"Y\"",
                                   "F2",    "AltX"};
  ASSERT_EQ(Paint(dir, Script(keys), dir / "w.win"), 0);
  EXPECT_EQ(FileText(dir / "w.win"), FileText(kLibraryWindow));
  const WindowSource w = Saved(dir / "other.win");
  ASSERT_GT(w.Width(), 1);
  EXPECT_EQ(SavedCell(w, 0, 0).first, 'Z');
  EXPECT_EQ(SavedCell(w, 1, 0).first, 'Y');
  fs::remove_all(dir);
}

// A recovery copy newer than the file is offered at the start: Y takes its changes (not saved
// until a save), N keeps the file and removes the copy; an older copy is not offered.
TEST(PainterSaveTest, ARecoveryCopyNewerThanTheFileIsOffered) {
  struct Case {
    const char* keys;
    bool newer;
    char first_cell;  // in the file afterwards
    bool copy_left;
  };
  const std::vector<Case> cases = {
      {"\"y\" F2 AltX", true, 'R', false},
      {"\"n\" AltX", true, '\0', false},
      {"Esc AltX", true, '\0', true},
      {"AltX", false, '\0', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const fs::path dir = WorkDir("offer");
    const fs::path win = dir / "w.win", copy = dir / ".w.win.recover";
    // The file, an empty new window; the copy, a window with an R in its first cell.
    ASSERT_EQ(Paint(dir, "F2 AltX", win), 0);
    ASSERT_EQ(Paint(dir, "\"R\" F2 AltX", dir / "r.win"), 0);
    fs::rename(dir / "r.win", copy);
    const auto now = fs::last_write_time(win);
    fs::last_write_time(copy,
                        c.newer ? now + std::chrono::seconds(5) : now - std::chrono::seconds(5));
    const std::string copied = FileText(copy);
    ASSERT_EQ(Paint(dir, c.keys, win), 0);
    EXPECT_EQ(Saved(win).cells.at(0), static_cast<std::uint8_t>(c.first_cell));
    EXPECT_EQ(fs::exists(copy), c.copy_left);
    if (c.newer) {
      const paint_run::Dump offer = ScreenAfterKey(dir, 0);
      bool shown = false;
      for (int row = 1; row <= 25; ++row)
        shown = shown ||
                offer.Text(1, row, 80).find(U"Unsaved changes to w.win") != std::u32string::npos;
      EXPECT_TRUE(shown);
    }
    if (c.copy_left) {
      EXPECT_EQ(FileText(copy), copied);
    }
    fs::remove_all(dir);
  }
}

// A run that ends with unsaved changes (here its key script running out) leaves a recovery
// copy holding them, and says so; one that ends saved or with the changes given up leaves none.
TEST(PainterSaveTest, AnEndingWithUnsavedChangesLeavesARecoveryCopy) {
  const fs::path dir = WorkDir("ending");
  const fs::path win = dir / "w.win", copy = dir / ".w.win.recover";
  const std::string err = (dir / "err").string();
  std::ofstream(dir / "keys") << "\"ab\" F2 \"cd\"\n";
  EXPECT_EQ(RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                       (dir / "keys").string() + " " + win.string() + " 2> " + err),
            3);
  ASSERT_TRUE(fs::exists(copy));
  const WindowSource kept = Saved(copy);
  ASSERT_GT(kept.Width(), 4);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(SavedCell(kept, c, 0).first, "abcd"[c]) << c;
  EXPECT_EQ(SavedCell(Saved(win), 2, 0).first, 0);  // the file has only what was saved
  EXPECT_NE(FileText(err).find("the unsaved changes to " + win.string() + " are kept in " +
                               copy.string()),
            std::string::npos)
      << FileText(err);
  for (const char* keys : {"\"y\" F2 AltX", "\"y\" \"e\" AltX \"n\""}) {
    EXPECT_EQ(Paint(dir, keys, win), 0);
    EXPECT_FALSE(fs::exists(copy)) << keys;
    std::ofstream(dir / "keys") << "\"ab\" F2 \"cd\"\n";
    RunCommand(std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
               (dir / "keys").string() + " " + win.string() + " 2>/dev/null");
  }
  fs::remove_all(dir);
}

// An untitled window's changes are kept in the working folder, offered to the next untitled
// start, and go with the window to the name it is saved under.
TEST(PainterSaveTest, AnUntitledWindowsChangesAreKeptAndOfferedToo) {
  const fs::path dir = WorkDir("untitled-kept");
  const std::string painter = "cd " + Quote(dir.string()) + " && " + QX_PAINT_BINARY +
                              " --frontend headless --keys keys 2>/dev/null";
  std::ofstream(dir / "keys") << "\"ab\"\n";
  EXPECT_EQ(RunCommand(painter), 3);
  ASSERT_TRUE(fs::exists(dir / ".untitled.win.recover"));
  std::ofstream(dir / "keys") << "\"y\" F2 \"u.win\" Enter AltX\n";
  EXPECT_EQ(RunCommand(painter), 0);
  const WindowSource w = Saved(dir / "u.win");
  ASSERT_GT(w.Width(), 2);
  EXPECT_EQ(SavedCell(w, 0, 0).first, 'a');
  EXPECT_EQ(SavedCell(w, 1, 0).first, 'b');
  EXPECT_FALSE(fs::exists(dir / ".untitled.win.recover"));
  EXPECT_FALSE(fs::exists(dir / ".u.win.recover"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test

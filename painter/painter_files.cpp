// The painter and its file: saving (to a name asked for while the window is untitled, asking
// before a file that is not the one opened or that changed on disk is replaced), the quit
// question, and the recovery copy kept of unsaved changes and offered at the next start.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <quorvantix/fields/typed_entry.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/screen_globals.h>
#include <quorvantix/windows/window_source.h>

#include "painter.h"

namespace paint {

namespace {

namespace fs = std::filesystem;

constexpr int kCols = 80;
constexpr std::size_t kNameField = 60;

// Code page 437 bytes (what the field editor holds) as UTF-8, and back where every character
// has a glyph there.
std::string Utf8Of(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) qx::AppendUtf8(out, qx::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::optional<std::string> Cp437Of(const std::string& utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> glyph = qx::NextUtf8(utf8, pos);
    const std::optional<std::uint8_t> code = glyph ? qx::UnicodeToCp437(*glyph) : std::nullopt;
    if (!code || *code < 0x20) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

void WriteAt(int col, int row, std::string_view text, std::int16_t fg, std::int16_t bg) {
  qx::MoveCursorF(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
  qx::FastWrite(text, fg, bg, qx::kCursorStays);
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Painter::Painter(Canvas& canvas, std::filesystem::path file)
    : canvas_(canvas), file_(std::move(file)) {
  if (!file_.empty()) disk_ = StampOf(file_);
}

Painter::Answer Painter::Ask(std::string_view title, std::string_view question,
                             std::string_view answers) {
  const std::size_t inside = std::min<std::size_t>(
      kCols - 4, std::max({title.size(), question.size(), answers.size()}) + 2);
  const int width = static_cast<int>(inside) + 2;
  const int x1 = (kCols - width) / 2 + 1, y = qx::ScreenRows / 2 - 1;
  Box(x1, y, x1 + width - 1, y + 3, title);
  WriteAt(x1 + 2, y + 1, question.substr(0, inside - 2), 15, 1);
  WriteAt(x1 + 2, y + 2, answers.substr(0, inside - 2), 14, 1);
  qx::CursorOff();
  Answer answer = Answer::kCancel;
  for (;;) {
    std::uint8_t scan = 0, ch = 0;
    qx::ReadKb(scan, ch);
    if (ch == 'y' || ch == 'Y') answer = Answer::kYes;
    if (ch == 'n' || ch == 'N') answer = Answer::kNo;
    if (ch == 'y' || ch == 'Y' || ch == 'n' || ch == 'N' || scan == qx::kScanEsc) break;
  }
  qx::CursorOn();
  return answer;
}

// A file name in a field: Enter takes it, Esc leaves.
std::optional<fs::path> Painter::AskName(std::string_view title) {
  const int width = static_cast<int>(kNameField) + 6;
  const int x1 = (kCols - width) / 2 + 1, y = qx::ScreenRows / 2 - 2;
  Box(x1, y, x1 + width - 1, y + 4, title);
  WriteAt(x1 + 2, y + 1, "File name:", 15, 1);
  WriteAt(x1 + 2, y + 3, "Enter saves, Esc leaves", 7, 1);
  std::string value = Cp437Of(file_.string()).value_or("");
  value.resize(kNameField, ' ');
  const std::string mask(kNameField, '#');
  const auto fx = static_cast<std::int16_t>(x1 + 2), fy = static_cast<std::int16_t>(y + 2);
  constexpr std::uint16_t kExitEsc = 1, kExitEnter = 28;
  std::uint16_t exit_key = 0, position = 1;
  qx::MapString('W', fx, fy, 0, 14, 1, 15, 4, exit_key, position, value, mask);
  do {
    position = 1;
    qx::MapString('C', fx, fy, 0, 14, 1, 15, 4, exit_key, position, value, mask);
  } while (exit_key != kExitEsc && exit_key != kExitEnter);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  while (!value.empty() && value.front() == ' ') value.erase(value.begin());
  if (exit_key == kExitEsc || value.empty()) return std::nullopt;
  return fs::path(Utf8Of(value));
}

bool Painter::Save() {
  if (file_.empty()) return SaveAs();
  return SaveTo(file_);
}

bool Painter::SaveAs() {
  const std::optional<fs::path> name = AskName(" Save as ");
  if (!name) {
    Message("not saved");
    return false;
  }
  return SaveTo(*name);
}

bool Painter::SaveTo(const fs::path& file) {
  const std::optional<FileStamp> now = StampOf(file);
  const bool opened = !file_.empty() && file == file_;
  const bool same_file = now && disk_ && now->device == disk_->device && now->inode == disk_->inode;
  const std::string shown = Cp437Of(file.filename().string()).value_or("the file");
  if (opened && now != disk_) {
    if (Ask(" Changed on disk ", shown + " changed on disk since it was opened.",
            "Y replace it with this window  N or Esc: do not save") != Answer::kYes) {
      Message("not saved: " + shown + " changed on disk");
      return false;
    }
  } else if (!opened && now && !(same_file && now == disk_)) {
    if (Ask(" File exists ", shown + " exists already.", "Y replace it  N or Esc: do not save") !=
        Answer::kYes) {
      Message("not saved: " + shown + " kept");
      return false;
    }
  }
  const std::string error = WriteFileAtomically(file, qx::WriteWindowSource(canvas_.Source()));
  if (!error.empty()) {
    save_error_ = file.string() + " was not saved: " + error;
    Message("not saved: " + error);
    return false;
  }
  save_error_.clear();
  if (!opened) {
    file_ = file;
    if (keeper_ != nullptr) keeper_->Retarget(RecoveryPath(file_), file_.string());
  }
  disk_ = StampOf(file_);
  canvas_.MarkSaved();
  if (keeper_ != nullptr) keeper_->Clear();
  kept_revision_ = canvas_.Revision();
  Message("saved");
  return true;
}

void Painter::ConfirmQuit() {
  if (!canvas_.Modified()) {
    quit_ = true;
    return;
  }
  switch (Ask(" Unsaved changes ", "Save the changes before quitting?",
              "Y save and quit   N quit without saving   Esc stay")) {
    case Answer::kYes:
      quit_ = Save();
      break;
    case Answer::kNo:
      if (keeper_ != nullptr) keeper_->Clear();
      quit_ = true;
      break;
    case Answer::kCancel:
      break;
  }
}

// A recovery copy not older than the file (or of a file that is not there) holds changes that an
// ending kept: take them, or keep the file and remove the copy, or leave both for later. A copy
// as old as the file counts: a save removes the copy, and the file system's clock ticks coarsely
// enough that a save and the ending just after it can carry the same time.
void Painter::OfferRecovery() {
  const fs::path copy = RecoveryPath(file_);
  const std::optional<FileStamp> copy_stamp = StampOf(copy);
  if (!copy_stamp || (disk_ && copy_stamp->mtime_ns < disk_->mtime_ns)) return;
  qx::WindowSourceResult parsed = qx::ParseWindowSource(ReadAll(copy), copy.string());
  if (!parsed.source) {
    Message("the recovery copy " + copy.filename().string() + " has faults: not offered");
    return;
  }
  const std::string shown = file_.empty() ? "the untitled window" : FileLabel();
  switch (Ask(" Recovery copy ", "Unsaved changes to " + shown + " were kept from an ending.",
              "Y take them   N keep the file, remove them   Esc later")) {
    case Answer::kYes:
      canvas_ = Canvas(std::move(*parsed.source));
      canvas_.MarkUnsaved();
      if (keeper_ != nullptr) keeper_->Adopt();
      Message("changes recovered (not saved yet)");
      break;
    case Answer::kNo:
      fs::remove(copy);
      Message("recovery copy removed");
      break;
    case Answer::kCancel:
      Message("recovery copy left for later");
      break;
  }
}

// The keeper holds the source of every unsaved state, so that any ending can write it.
void Painter::KeepRecovery() {
  if (keeper_ == nullptr || canvas_.Revision() == kept_revision_) return;
  kept_revision_ = canvas_.Revision();
  if (canvas_.Modified()) {
    keeper_->Update(qx::WriteWindowSource(canvas_.Source()));
  } else {
    keeper_->Clear();
  }
}

}  // namespace paint

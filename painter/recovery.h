// The recovery copy: unsaved changes kept beside the window's file, so that no ending loses
// them. The copy is written a few seconds after a change (and again after later ones; at once
// where the system has no timer, as in a browser), at a SIGTERM, SIGHUP, SIGINT or SIGQUIT from
// the signal handler itself (system calls only, from a text kept ready), and at any other
// ending the program survives (a lost terminal, a closed window) when the keeper goes. Each
// time it goes to a temporary file renamed over the old copy, so a copy is always whole.
#pragma once

#include <filesystem>
#include <string>

namespace paint {

/// `.NAME.recover` in the folder of `file`; for an untitled window (no file)
/// `.untitled.win.recover` in the working folder.
std::filesystem::path RecoveryPath(const std::filesystem::path& file);

/// One at a time: it owns the signal handlers and the timer while it lives.
class RecoveryKeeper {
 public:
  /// Keeps the copy at `copy`; `shown` names the window's file in the words on standard error.
  RecoveryKeeper(const std::filesystem::path& copy, const std::string& shown);
  /// An ending with unsaved changes writes the copy and says so on standard error.
  ~RecoveryKeeper();
  RecoveryKeeper(const RecoveryKeeper&) = delete;
  RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

  /// The window's source with its unsaved changes: kept ready, written within seconds.
  void Update(std::string text);
  /// Nothing is unsaved: the copy this keeper wrote is removed and none is written.
  void Clear();
  /// The copy on disk holds this window's changes (taken from it): it goes when they do.
  void Adopt();
  /// Another file for the window (saved under another name): the copy moves with it.
  void Retarget(const std::filesystem::path& copy, const std::string& shown);
  /// Writes the copy now if there are unsaved changes; the words said when it was, else empty.
  std::string WriteNow();

 private:
  std::string text_;  // what the handlers write: changed only with them kept out
};

}  // namespace paint

// Files written whole or not at all: the bytes go to a temporary file in the target's folder,
// which is flushed to the disk and renamed over the target, so that any failure (a full disk,
// a read-only folder, a crash half way) leaves the old file as it was. A name that is a
// symbolic link keeps the link: the file it names is the one replaced.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paint {

/// What identifies the contents of a file on disk as the painter read or wrote them.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file `name` stands for (through links); nothing when there is none.
std::optional<FileStamp> StampOf(const std::filesystem::path& name);

/// The file a save to `name` replaces: `name` itself, or the file its chain of symbolic links
/// ends at.
std::filesystem::path SaveTarget(const std::filesystem::path& name);

/// Writes `bytes` to `name` as described above, keeping the mode of the file it replaces (a
/// new file gets 0666 less the umask). Empty on success, else the system's reason
/// ("No space left on device").
std::string WriteFileAtomically(const std::filesystem::path& name, std::string_view bytes);

/// The same with nothing but system calls, for a signal handler: `temp` (a name in the
/// target's folder) is created afresh with `mode`, filled, synced and renamed to `target`. 0
/// on success, else the errno of the step that failed (the temporary file is then removed).
int WriteFileAtomicallyRaw(const char* target, const char* temp, const char* data, std::size_t size,
                           mode_t mode);

}  // namespace paint

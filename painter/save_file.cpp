#include "save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace paint {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

// Syncs the folder of `target`, so that the rename itself is on the disk; best effort.
void SyncFolder(const char* target) {
  std::array<char, 4096> folder{};
  std::size_t slash = 0, n = 0;
  for (; target[n] != '\0' && n + 1 < folder.size(); ++n) {
    folder[n] = target[n];
    if (target[n] == '/') slash = n + 1;
  }
  if (slash == 0) {
    folder[0] = '.';
    slash = 1;
  }
  folder[slash] = '\0';
  const int fd = ::open(folder.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Fills the open temporary file, syncs it and renames it to `target`: 0, or the errno of the
// step that failed, the temporary file then removed.
int FillAndReplace(int fd, const char* temp, const char* target, const char* data,
                   std::size_t size) {
  int error = 0;
  while (size > 0 && error == 0) {
    const ssize_t w = ::write(fd, data, size);
    if (w < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    data += w;
    size -= static_cast<std::size_t>(w);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp, target) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp);
    return error;
  }
  SyncFolder(target);
  return 0;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{
      st.st_dev, st.st_ino, st.st_size,
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::filesystem::path SaveTarget(const std::filesystem::path& name) {
  std::filesystem::path p = name;
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(p, ec)) break;
    const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

int WriteFileAtomicallyRaw(const char* target, const char* temp, const char* data, std::size_t size,
                           mode_t mode) {
  const int fd = ::open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return errno;
  return FillAndReplace(fd, temp, target, data, size);
}

std::string WriteFileAtomically(const std::filesystem::path& name, std::string_view bytes) {
  const std::filesystem::path target = SaveTarget(name);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // The new file takes the place of the old one: its mode, and its owner where we may.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
    [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
  } else {
    ::fchmod(fd, NewFileMode());
  }
  const int error = FillAndReplace(fd, temp.c_str(), target.c_str(), bytes.data(), bytes.size());
  return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace paint

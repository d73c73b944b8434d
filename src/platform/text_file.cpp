#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qx {

namespace {

// What a file that is not a regular one is, in the words of a refusal.
std::string NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
  if (S_ISCHR(mode)) return "not a regular file (a character device)";
  if (S_ISBLK(mode)) return "not a regular file (a block device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

std::string TooLarge(unsigned long long size, std::size_t max_bytes) {
  return "the file is too large: " + DescribeSize(size) + " (" + std::to_string(size) +
         " bytes), more than " + DescribeSize(max_bytes);
}

std::string CannotRead(int error) {
  return std::string("cannot read the file: ") + std::strerror(error);
}

// Owns an open descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string DescribeSize(unsigned long long bytes) {
  constexpr unsigned long long kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  if (bytes >= kGiB) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

TextFileRead ReadTextFile(const std::string& path, std::size_t max_bytes) {
  // Not waiting for a writer (a FIFO), not becoming a controlling terminal (a tty).
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return {{}, CannotRead(errno)};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return {{}, CannotRead(errno)};
  if (!S_ISREG(st.st_mode)) return {{}, NotRegular(st.st_mode)};
  const auto size = static_cast<unsigned long long>(st.st_size);
  if (size > max_bytes) return {{}, TooLarge(size, max_bytes)};

  // The file may grow while it is read: one byte more than the bound tells.
  TextFileRead r;
  r.text.resize(static_cast<std::size_t>(size) + 1);
  std::size_t have = 0;
  while (true) {
    if (have == r.text.size()) {
      if (have > max_bytes) return {{}, TooLarge(have, max_bytes)};
      r.text.resize(std::min(max_bytes + 1, have * 2 + 4096));
    }
    const ssize_t n = ::read(fd.get(), r.text.data() + have, r.text.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {{}, CannotRead(errno)};
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > max_bytes) return {{}, TooLarge(have, max_bytes)};
  r.text.resize(have);
  return r;
}

}  // namespace qx

#include <quorvantix/platform/text_file.h>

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
  const std::string exact = size < 1024 ? "" : " (" + std::to_string(size) + " bytes)";
  return "the file is too large: " + DescribeSize(size) + exact + ", more than " +
         DescribeSize(max_bytes);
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

std::string WriteTextFile(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  // Named short and hidden, so that a long name cannot make it too long.
  const std::string stem = (slash == std::string::npos ? "" : folder) + ".quorvantix-";
  // A new name beside the file, created by this call alone; the umask applies to it as to
  // any new file, and a file that is there gives its own mode.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = stem + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return std::strerror(errno);
  }
  if (fd < 0) return std::strerror(EEXIST);
  const Descriptor owned(fd);
  auto fail = [&temp](int error) {
    ::unlink(temp.c_str());
    return std::string(std::strerror(error));
  };
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
    return fail(errno);
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself reaches the disk with the folder.
  const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return "";
}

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

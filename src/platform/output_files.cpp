#include <quorvantix/platform/output_files.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <quorvantix/platform/run_state.h>

namespace qx {

namespace {

// Made before main, so that a failure noted while the machine (made at the first boot) and its
// front end are torn down at the end of the process finds the list still there.
std::vector<WriteFailure> g_failures;

}  // namespace

void ResetWriteFailures() {
  g_failures.clear();
}

void NoteWriteFailure(const std::string& file, std::string reason) {
  const bool known = std::any_of(g_failures.begin(), g_failures.end(),
                                 [&](const WriteFailure& f) { return f.file == file; });
  if (!known) g_failures.push_back({file, std::move(reason)});
}

void NoteWriteFailure(const std::string& file, int error) {
  NoteWriteFailure(file, std::string(std::strerror(error)));
}

const std::vector<WriteFailure>& WriteFailures() {
  return g_failures;
}

StreamedFile::StreamedFile(const std::string& path, const char* mode)
    : file_(path == kStandardOutput ? stdout : std::fopen(path.c_str(), mode)),
      path_(path),
      standard_output_(path == kStandardOutput) {
  struct stat st {};
  seekable_ = file_ && !standard_output_ && fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
}

void StreamedFile::Fail(int error) {
  if (!file_) return;
  if (!standard_output_) std::fclose(file_);
  file_ = nullptr;
  NoteWriteFailure(path_, error);
}

bool StreamedFile::Flush() {
  if (!file_) return false;
  if (std::fflush(file_) == 0) return true;
  Fail(errno);
  return false;
}

bool StreamedFile::Close() {
  if (!file_) return false;
  int error = 0;
  if (std::fflush(file_) != 0 || std::ferror(file_) != 0) error = errno != 0 ? errno : EIO;
  // What a run recorded is on the disk when it says it has ended.
  if (error == 0 && seekable_ && fsync(fileno(file_)) != 0) error = errno;
  if (!standard_output_ && std::fclose(file_) != 0 && error == 0) error = errno;
  file_ = nullptr;
  if (error != 0) NoteWriteFailure(path_, error);
  return error == 0;
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  // The bytes go to a side file first, so an existing file keeps its old contents unless write,
  // close and rename succeed.
  const std::string part = file.string() + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wb");
  if (!out) {
    NoteWriteFailure(file.string(), errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  int error = errno;
  const bool closed = std::fclose(out) == 0;
  if (written && closed && std::rename(part.c_str(), file.c_str()) == 0) return true;
  // After a full write the failure came from fclose or rename, so errno is read afresh; otherwise
  // the value saved before fclose stands.
  if (written) error = errno;
  std::remove(part.c_str());
  NoteWriteFailure(file.string(), error);
  return false;
}

std::optional<std::string> CannotWrite(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) return std::string("it is a folder");
  // A pipe or a device is not opened to see: a reader at the other end would take the close
  // for the end of what is written.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (access(file.c_str(), W_OK) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
  }
  const bool existed = std::filesystem::exists(status);
  // "a" creates the file when it is not there, and leaves one that is there as it is.
  std::FILE* f = std::fopen(file.c_str(), "ab");
  if (!f) return std::string(std::strerror(errno));
  std::fclose(f);
  // Removes the empty file that the test open created.
  if (!existed) std::filesystem::remove(file, ec);
  return std::nullopt;
}

}  // namespace qx

#include <quorvantix/platform/output_files.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <quorvantix/platform/boot_hooks.h>

namespace qx {

namespace {

std::vector<WriteFailure>& Failures() {
  static std::vector<WriteFailure> failures;
  return failures;
}

const ResetOnBoot kReset{[] { Failures().clear(); }};

}  // namespace

void NoteWriteFailure(const std::string& file, std::string reason) {
  auto& failures = Failures();
  const bool known = std::any_of(failures.begin(), failures.end(),
                                 [&](const WriteFailure& f) { return f.file == file; });
  if (!known) failures.push_back({file, std::move(reason)});
}

void NoteWriteFailure(const std::string& file, int error) {
  NoteWriteFailure(file, std::string(std::strerror(error)));
}

const std::vector<WriteFailure>& WriteFailures() {
  return Failures();
}

StreamedFile::StreamedFile(const std::string& path, const char* mode)
    : file_(std::fopen(path.c_str(), mode)), path_(path) {}

void StreamedFile::Fail(int error) {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  NoteWriteFailure(path_, error);
}

void StreamedFile::Close() {
  if (!file_) return;
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  const int error = errno;
  file_ = nullptr;
  if (failed || !closed) NoteWriteFailure(path_, error);
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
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
  if (!existed) std::filesystem::remove(file, ec);
  return std::nullopt;
}

}  // namespace qx

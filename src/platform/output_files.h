// The files a run writes as it goes: screen dumps, screenshots, the sound trace, the WAV file.
// A failure to write one does not stop the program (the run still ends the way it would, and
// the other files are still written); it is noted here, and the program says so at its end
// and ends with a non-zero exit code, so that a run with a lost output never looks good.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct WriteFailure {
  std::string file;
  std::string reason;  // as the system gives it: "No space left on device"
};

// Notes that `file` could not be written, and why.
void NoteWriteFailure(const std::string& file, std::string reason);
// The same with the errno value of the failure.
void NoteWriteFailure(const std::string& file, int error);
// The failures noted since the machine booted, the first first, one per file.
const std::vector<WriteFailure>& WriteFailures();

// Writes `bytes` to `file` whole: into FILE.part beside it, renamed when complete, so that a
// reader never sees half a file. false, with the failure noted, when that did not work.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The name that stands for standard output where an output file is named.
inline constexpr std::string_view kStandardOutput = "-";

// A file written piece by piece as the run goes (the sound trace, the WAV file, the cast). It is
// given up at its first failed write, and a failed write or close is noted as a write failure.
class StreamedFile {
 public:
  // Opens `path` with fopen's `mode` ("-": standard output, which is flushed but not closed);
  // an empty StreamedFile when it cannot be opened.
  StreamedFile(const std::string& path, const char* mode);
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;
  ~StreamedFile() { Close(); }

  explicit operator bool() const { return file_ != nullptr; }
  // The open file, nullptr once it is closed or given up.
  std::FILE* get() const { return file_; }
  // Whether the file can be written again where it was written before (a regular file, not
  // a pipe or standard output).
  bool Seekable() const { return seekable_; }
  // Gives the file up after a failed write, noting `error`.
  void Fail(int error);
  // Hands what is buffered to the system, so that a reader finds it; false (noted) when that
  // failed.
  bool Flush();
  // Closes the file, noting a write error not yet seen or a failed close; false then, or when
  // the file was given up before.
  bool Close();

 private:
  std::FILE* file_;
  std::string path_;
  bool standard_output_ = false;
  bool seekable_ = false;
};

// Why `file` cannot be created or written, if it cannot; checked before a run starts, so that a
// path that cannot work is refused at once. The file is left as it was found.
std::optional<std::string> CannotWrite(const std::filesystem::path& file);

}  // namespace qx

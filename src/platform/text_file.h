// Whole files a user names. Reading one (a window source, say) does not trust it: only a
// regular file is read, and only up to a bound, so that a folder, a FIFO, a device such as
// /dev/zero or a file of gigabytes is refused with its reason instead of blocking or filling
// memory. Writing one is all or nothing: the old file stays as it was after any failure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

struct TextFileRead {
  std::string text;  ///< the file's bytes, when it was read
  /// Why it was not, as a message ends ("is a folder, not a file", "cannot read the file: No
  /// such file or directory"); empty when it was.
  std::string reason;
};

/// The bytes of the regular file `path`, at most `max_bytes` of them. A FIFO or device is
/// refused without being read (it is opened without waiting, so a FIFO with no writer does not
/// block), a larger file with its size, and a file that cannot be opened with the system's reason.
TextFileRead ReadTextFile(const std::string& path, std::size_t max_bytes);

/// Writes `bytes` to `path` whole: into a new file beside it, flushed to the disk and renamed
/// over the old one (whose mode it keeps). The system's reason when that failed ("No space left
/// on device"), and then the old file is untouched and no new one is left; empty when it worked.
std::string WriteTextFile(const std::string& path, std::string_view bytes);

/// "4 MiB", "300 KiB", "12 bytes": a size as a message gives it.
std::string DescribeSize(unsigned long long bytes);

}  // namespace qx

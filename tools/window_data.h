// The C++ source that quorvantix-windows writes: the compiled windows as data, in one of two
// forms. A program's windows add themselves to the program's own set (program_windows.h) and
// link beside the library's; the demo library's own windows are the library's stored windows
// (stored_windows.h), which only the library's build compiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <quorvantix/windows/window_source.h>

namespace qx {

struct CompiledWindow {
  WindowSource source;
  std::vector<std::uint8_t> entry;  ///< mark, name, header, packed data
  std::size_t packed_bytes = 0;
};

/// Packs the cells of `source` with the toolkit's packer, adds the surplus it asks for, and
/// makes its WindowEntry.
CompiledWindow CompileWindow(WindowSource source);

/// The generated source for a program's windows; `sources` are the files as given.
std::string ProgramWindowData(const std::vector<CompiledWindow>& windows,
                              const std::vector<std::string>& sources);
/// The generated source for the demo library's own windows.
std::string LibraryWindowData(const std::vector<CompiledWindow>& windows,
                              const std::vector<std::string>& sources);

/// The macro that the library's build defines for the file LibraryWindowData writes, and
/// without which the file does not compile.
inline constexpr const char* kLibraryWindowsMacro = "QX_LIBRARY_STORED_WINDOWS";

}  // namespace qx

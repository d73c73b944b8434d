// The files a run reads and writes, checked before anything starts: an output that is an input
// or another output (the same file by device and inode where it is there, the same path where
// it is not yet) would destroy what it overwrites, or leave only one of two recordings. "-" is
// standard input for an input and standard output for an output, compared as the files those
// are; devices (/dev/null) are written by any number of outputs.
#pragma once

#include <span>
#include <string>

namespace qx {

struct RunFile {
  std::string option;  // "--wav"
  std::string path;
  enum class Kind {
    kInput,
    kStream,      // written piece by piece
    kWholeFile,   // rewritten whole through PATH.part beside it
    kDumpFolder,  // the screen dumps' folder: its NNNN.txt, NNNN.png, final.txt, final.png
  } kind = Kind::kStream;
};

// Why two of `files` are the same file, or empty when none are.
std::string FindCollision(std::span<const RunFile> files);

}  // namespace qx

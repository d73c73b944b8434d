// How Halt and run-time errors leave the program: an exception that only the runtime catches
// (it is not a std::exception, so no handler of the program takes it by mistake).
#pragma once

namespace qx {

struct ProgramEnd {
  int code;
  bool runtime_error;
};

}  // namespace qx

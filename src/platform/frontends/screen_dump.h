// The text dump of the screen that headless runs write at every key wait: a header line with
// the mode, size and cursor, the characters as UTF-8, an empty line, the attributes in hex.
#pragma once

#include <string>

namespace qx {

class Machine;

std::string ScreenDump(const Machine& m);

}  // namespace qx

// Where the BIOS's text screen lies, as the BIOS data area describes it: the page memory for
// the current mode, the column and row counts, the cursor of a page.
#pragma once

#include <cstdint>

namespace qx {

class Machine;

struct TextGeometry {
  std::uint32_t base;  // linear address of page 0 (B0000h for mode 7, else B8000h)
  std::uint16_t page_size;
  unsigned cols, rows;
};

TextGeometry CurrentTextGeometry(const Machine& m);
// The linear address of page `page`.
std::uint32_t PageAddress(const Machine& m, unsigned page);
unsigned TextRows(const Machine& m);

}  // namespace qx

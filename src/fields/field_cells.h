// The cells of one field on the screen: where they lie (from the console window, wrapping at
// the BIOS row width), which are input positions, and reading and writing them in video memory
// at VideoBase, waiting for the retrace on a snow-prone colour adapter.
#pragma once

#include <quorvantix/export.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QUORVANTIX_API qx {
namespace field {

inline constexpr std::size_t kMaxMask = 80;

class FieldCells {
 public:
  /// The field whose first mask character stands at (x, y) of the console window. Only the
  /// first 80 mask characters, and only the cells up to the end of the screen, belong to it.
  FieldCells(std::int16_t x, std::int16_t y, std::string_view mask, char value_type,
             bool wait_on_writes);

  std::size_t size() const { return mask_.size(); }
  const std::string& mask() const { return mask_; }
  bool numeric() const { return numeric_; }
  char value_type() const { return type_; }
  bool IsInput(std::size_t i) const;

  std::uint8_t Char(std::size_t i) const;
  std::uint8_t Attr(std::size_t i) const;
  void SetChar(std::size_t i, std::uint8_t ch) const;
  void SetAttr(std::size_t i, std::uint8_t attr) const;

  /// Input positions; the optional is empty when there is none (before, after) the cell.
  std::optional<std::size_t> First() const;
  std::optional<std::size_t> Last() const;
  std::optional<std::size_t> Next(std::size_t i) const;
  std::optional<std::size_t> Prev(std::size_t i) const;
  /// The run of consecutive input positions holding cell i: [first, last].
  std::pair<std::size_t, std::size_t> Group(std::size_t i) const;
  /// 1-based count of input positions up to and including cell i.
  std::uint16_t InputNumber(std::size_t i) const;
  /// The cell a Position value names: n > 0 the n-th input position (or the last), 0 the first
  /// blank input position (or the first); the first cell when the mask has no input position.
  std::size_t CellOfPosition(std::uint16_t n) const;

  /// The BIOS cursor of the active page, when it stands on the field.
  std::optional<std::size_t> CursorCell() const;
  void PutCursor(std::size_t i) const;

 private:
  std::uint32_t Address(std::size_t i) const;

  std::string mask_;
  char type_;
  bool numeric_;
  bool snow_;
  bool snow_on_writes_;
  std::uint32_t start_ = 0;  ///< row * columns + column of the first cell, from 0
  std::uint32_t columns_ = 80;
  std::uint32_t row_cells_ = 80;
};

/// Writes `text` as characters only (attributes stay) at absolute (col, row), from 1, clipped to
/// the screen; used for the status line.
void WriteStatusText(int col, int row, std::string_view text);

}  // namespace field
}  // namespace qx

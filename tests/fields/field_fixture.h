// A booted machine with the screen services started, and helpers to run one field with a key
// script and read back what the user sees: the field's cells, the status line, the cursor.
#pragma once

#include <string>
#include <string_view>

#include <quorvantix/fields/field_editor.h>
#include <quorvantix/screen/video_state.h>
#include "support/machine_fixture.h"

namespace qx::test {

struct FieldRun {
  std::uint16_t exit_key = 0xFFFF;
  std::uint16_t position = 0;
  std::string value;
};

class FieldTest : public MachineTest {
 public:
  // The field stands at column 5 of row 3; its status line is row 25.
  static constexpr int kCol = 5;
  static constexpr int kRow = 3;
  static constexpr std::int16_t kStatusRow = 25;
  static constexpr std::uint8_t kDispAttr = 0x0E;  // yellow on black
  static constexpr std::uint8_t kEditAttr = 0x4F;  // white on red

 protected:
  void Start(std::string_view keys = "", const MachineConfig& config = {}) {
    Boot(config, keys);
    InitScreenServices();
  }

  static FieldRun Call(char mode, char type, std::string_view mask, std::string value,
                       std::uint16_t position = 1) {
    FieldRun run;
    run.position = position;
    run.value = std::move(value);
    MapField(mode, type, kCol, kRow, kStatusRow, 14, 0, 15, 4, run.exit_key, run.position,
             run.value, mask);
    return run;
  }
  // Shows `value` with mode W, then runs `mode` on what the screen shows.
  static FieldRun ShowThen(char mode, char type, std::string_view mask, const std::string& value,
                           std::uint16_t position = 1) {
    FieldRun shown = Call('W', type, mask, value);
    EXPECT_EQ(shown.exit_key, 0);
    return Call(mode, type, mask, shown.value, position);
  }

  // `n` screen cells from (col, row) of the visible page, wrapping at the row's end.
  static std::string Cells(int col, int row, std::size_t n) {
    std::string s;
    const std::uint32_t base = VideoBase.Linear();
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t cell = (row - 1) * 80u + (col - 1) + static_cast<std::uint32_t>(k);
      s += static_cast<char>(Mem().Read8(base + cell * 2));
    }
    return s;
  }
  static std::uint8_t AttrOf(int col, int row) {
    return Mem().Read8(VideoBase.Linear() + ((row - 1) * 80u + (col - 1)) * 2 + 1);
  }
  static std::string Field(std::size_t n) { return Cells(kCol, kRow, n); }
};

}  // namespace qx::test

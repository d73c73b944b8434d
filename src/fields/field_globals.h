// The field editor's globals in one record, which every machine boot gives back the values
// written here. FieldKeyHook, which InitScreenServices clears, is kept with the screen layer's
// globals (screen/screen_globals.h). The code uses each global by its own name, declared after
// the record.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>

namespace QUORVANTIX_API qx {

/// The hook interface: FieldKeyHook is called after every key MapField reads, with the key in
/// FieldKeyScan/FieldKeyChar and the input position number in FieldHookPosition, all of which
/// it may change; setting FieldHookExit ends the field with the (possibly changed) key.
struct FieldState {
  std::uint8_t FieldKeyScan = 0;
  std::uint8_t FieldKeyChar = 0;
  std::uint16_t FieldHookPosition = 0;
  bool FieldHookExit = false;
};

extern FieldState g_fields;

inline std::uint8_t& FieldKeyScan = g_fields.FieldKeyScan;
inline std::uint8_t& FieldKeyChar = g_fields.FieldKeyChar;
inline std::uint16_t& FieldHookPosition = g_fields.FieldHookPosition;
inline bool& FieldHookExit = g_fields.FieldHookExit;

}  // namespace qx

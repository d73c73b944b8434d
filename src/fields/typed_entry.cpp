// MapString and MapReal: the typed entry points of the field editor.
#include <quorvantix/fields/typed_entry.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <quorvantix/fields/field_editor.h>
#include <quorvantix/platform/runtime.h>

namespace qx {

namespace {

constexpr std::size_t kMaxText = 80;

std::string_view CutMask(std::string_view mask) {
  return mask.substr(0, std::min(mask.size(), kMaxText));
}

}  // namespace

void MapString(char mode, std::int16_t x, std::int16_t y, std::int16_t status_row,
               std::int16_t disp_fg, std::int16_t disp_bg, std::int16_t edit_fg,
               std::int16_t edit_bg, std::uint16_t& exit_key, std::uint16_t& position,
               std::string& value, std::string_view mask) {
  MapField(mode, 'S', x, y, status_row, disp_fg, disp_bg, edit_fg, edit_bg, exit_key, position,
           value, CutMask(mask));
}

void MapReal(char mode, std::int16_t x, std::int16_t y, std::int16_t status_row,
             std::int16_t disp_fg, std::int16_t disp_bg, std::int16_t edit_fg, std::int16_t edit_bg,
             std::uint16_t& exit_key, std::uint16_t& position, double& value,
             std::string_view mask) {
  const std::string_view m = CutMask(mask);
  const std::size_t point = m.find('.');
  const int decimals =
      static_cast<int>(m.size() - (point == std::string_view::npos ? 0 : point + 1));
  std::string text = RealToText(value, decimals);
  // A value whose text does not fit the buffer (or is not a number at all) cannot be shown;
  // it is kept unless the user types a new one.
  const bool representable = std::isfinite(value) && text.size() <= kMaxText;
  if (text.size() > kMaxText) text.resize(kMaxText);
  const std::string shown = text;

  MapField(mode, 'R', x, y, status_row, disp_fg, disp_bg, edit_fg, edit_bg, exit_key, position,
           text, m);
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
  if (upper == 'W' || upper == 'V' || exit_key == kFieldExitUnknownMode || m.empty()) return;
  if (!representable && text == shown) return;

  if (text.front() == '.') text.insert(text.begin(), '0');
  if (const std::size_t at = text.find("-."); at != std::string::npos) text.insert(at + 1, 1, '0');
  if (text.size() > kMaxText) text.resize(kMaxText);
  double v = 0;
  TextToReal(text, v);  // a lone "-" is no number: 0
  value = v == 0 ? 0.0 : v;
  if (v == 0 && text.find('-') != std::string::npos) {
    // A minus sign on zero: the field shows the 0 that was stored.
    std::uint16_t key = 0, pos = position;
    std::string zero = RealToText(0, decimals);
    MapField('W', 'R', x, y, 0, disp_fg, disp_bg, 0, 0, key, pos, zero, m);
  }
}

}  // namespace qx

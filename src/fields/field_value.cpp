// The mask rules of string and numeric fields, the number layout and the read-back.
#include <quorvantix/fields/field_value.h>

#include <algorithm>

namespace qx::field {

namespace {

bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}
bool IsPrintable(std::uint8_t c) {
  return c >= 0x20 && c <= 0x7E;
}

// The fill and lead characters come from the mask left of its first "."; the last "*" or "@"
// there sets the fill, a "$" the lead.
struct NumericMarks {
  std::size_t point;  // the first "." of the mask, or its length
  bool has_point;
  std::uint8_t fill;
  std::uint8_t lead;
};

NumericMarks FindMarks(const std::string& mask) {
  NumericMarks m{};
  const std::size_t p = mask.find('.');
  m.has_point = p != std::string::npos;
  m.point = m.has_point ? p : mask.size();
  m.fill = ' ';
  bool dollar = false;
  for (std::size_t i = 0; i < m.point; ++i) {
    if (mask[i] == '*') m.fill = '*';
    if (mask[i] == '@') m.fill = '0';
    if (mask[i] == '$') dollar = true;
  }
  m.lead = dollar ? '$' : m.fill;
  return m;
}

std::optional<std::uint8_t> AcceptString(char rule, std::uint8_t ch) {
  switch (rule) {
    case '|':
      if (ch != 0 && ch != 0xFD) return ch;
      break;
    case '#':
      if (IsPrintable(ch)) return ch;
      break;
    case '&':
      if (IsDigit(ch)) return ch;
      break;
    case '~':
      if (IsDigit(ch) || (ch >= 'A' && ch <= 'F')) return ch;
      if (ch >= 'a' && ch <= 'f') return static_cast<std::uint8_t>(ch - 'a' + 'A');
      break;
    case '>':
      if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
      if (IsPrintable(ch)) return ch;
      break;
    case '<':
      if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint8_t>(ch - 'A' + 'a');
      if (IsPrintable(ch)) return ch;
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> AcceptChar(const FieldCells& f, std::size_t i, std::uint8_t ch) {
  if (!f.IsInput(i)) return std::nullopt;  // a mask without input positions takes nothing
  if (!f.numeric()) return AcceptString(f.mask()[i], ch);
  if (IsDigit(ch) || ch == ' ' || ch == ',' || ch == '$' || ch == '-' || ch == '+') return ch;
  if (ch == '.' && f.value_type() == 'R' && f.mask().find('.') != std::string::npos) return ch;
  return std::nullopt;
}

void BlankInputs(const FieldCells& f) {
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.IsInput(i)) f.SetChar(i, ' ');
  }
}

void LayOutNumber(const FieldCells& f, std::string_view text) {
  const std::string& mask = f.mask();
  NumericMarks m = FindMarks(mask);
  BlankInputs(f);
  const std::size_t q = std::min(text.find('.'), text.size());

  // Right of the point: the fraction digits, "0" when the text has no more.
  if (m.has_point) {
    f.SetChar(m.point, '.');
    std::size_t k = q + 1;
    for (std::size_t j = m.point + 1; j < mask.size(); ++j) {
      if (!f.IsInput(j)) {
        f.SetChar(j, static_cast<std::uint8_t>(mask[j]));
      } else {
        f.SetChar(j, k < text.size() ? static_cast<std::uint8_t>(text[k++]) : '0');
      }
    }
  }

  // Left of the point, leftwards from the last character before the text's point.
  std::size_t j = m.point;
  std::size_t k = q;
  while (j > 0 && k > 0) {
    --j;
    if (!f.IsInput(j)) {
      f.SetChar(j, static_cast<std::uint8_t>(mask[j]));
      continue;
    }
    const auto c = static_cast<std::uint8_t>(text[k - 1]);
    if (mask[j] == ',' && c != '-') {
      f.SetChar(j, ',');  // a comma position shows itself and takes no digit
      continue;
    }
    --k;
    f.SetChar(j, c);
    if (c == '-' && m.fill == '0') m.fill = m.lead = ' ';
  }
  // The text is used up (or the mask is): the lead character, then fill.
  bool lead_written = m.fill == '0';
  while (j > 0) {
    --j;
    if (!f.IsInput(j)) {
      f.SetChar(j, static_cast<std::uint8_t>(mask[j]));
    } else if (!lead_written) {
      f.SetChar(j, m.lead);
      lead_written = true;
    } else {
      f.SetChar(j, m.fill);
    }
  }
}

void ShowValue(const FieldCells& f, std::string_view value) {
  if (f.numeric()) {
    LayOutNumber(f, value);
    return;
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!f.IsInput(i)) {
      f.SetChar(i, static_cast<std::uint8_t>(f.mask()[i]));
    } else {
      f.SetChar(i, k < value.size() ? static_cast<std::uint8_t>(value[k++]) : ' ');
    }
  }
}

std::string ReadBack(const FieldCells& f) {
  std::string out;
  if (!f.numeric()) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (f.IsInput(i)) out += static_cast<char>(f.Char(i));
    }
    return out;
  }
  const std::string& mask = f.mask();
  const std::size_t mask_point = mask.find('.');
  const bool has_point = mask_point != std::string::npos;
  // After the point only as many cells are looked at as the mask has after its own point.
  const std::size_t places = has_point ? mask.size() - 1 - mask_point : 0;
  bool point = false;
  std::size_t left = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (point) {
      if (left == 0) break;
      --left;
    }
    if (!f.IsInput(i)) continue;
    const std::uint8_t c = f.Char(i);
    if (IsDigit(c)) {
      out += static_cast<char>(c);
    } else if (c == '-' && out.empty()) {
      out += '-';
    } else if (c == '.' && !point) {
      // An integer ends at the point: the digits after it are a fraction, not more units.
      if (f.value_type() != 'R') break;
      out += '.';
      point = true;
      left = places;
    }
  }
  if (f.value_type() == 'R' && has_point && !point) out += '.';
  if (out.empty()) out.push_back('0');
  return out;
}

}  // namespace qx::field

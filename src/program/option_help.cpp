// The usage, the help and the words on each option, all written from a table of options.
#include <quorvantix/program/option_help.h>

#include <algorithm>

#include <quorvantix/platform/adapters.h>

namespace qx {

namespace {

// The words in lines before `width` columns: the first line starts with `lead`, the others with
// as many spaces as `lead` is long.
std::string Wrapped(std::string_view lead, const std::vector<std::string>& words,
                    std::size_t width) {
  // `column` is the length of the line so far. The 1 in the test is the joining space, so a line
  // may fill `width` exactly: at column 14 a word of 5 still fits in 20, one of 6 moves down. A
  // word too long for any line is never split and runs past the width.
  std::string out(lead);
  const std::string indent(lead.size(), ' ');
  std::size_t column = lead.size();
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && column + 1 + words[i].size() > width) {
      out += "\n" + indent;
      column = indent.size();
    } else if (i > 0) {
      out += ' ';
      ++column;
    }
    out += words[i];
    column += words[i].size();
  }
  return out + "\n";
}

// Splits at runs of spaces, so repeated, leading and trailing spaces vanish. Callers whose words
// contain spaces, such as usage items, use the other overload to keep them unbroken.
std::string Wrapped(std::string_view lead, std::string_view text, std::size_t width) {
  std::vector<std::string> words;
  for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;) {
    // After the last word `find` gives npos; capping it at the size makes the next search fail and
    // end the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = text.find_first_not_of(' ', end);
  }
  return Wrapped(lead, words, width);
}

// The placeholder in `value` wins over the list of names. An option that takes a value but has no
// placeholder must have `values`, which is called here unchecked.
std::string ValuePart(const CommandLineOption& option) {
  if (!option.TakesValue()) return "";
  if (!option.value.empty()) return " " + std::string(option.value);
  std::string names;
  for (const OptionValue& v : option.values()) names += (names.empty() ? "" : "|") + v.name;
  return " " + names;
}

// Entries are compared by address, so `option` must be an element of `table` itself; a copy would
// be checked against the whole table.
bool ExcludedByAnEarlier(std::span<const CommandLineOption> table,
                         const CommandLineOption& option) {
  for (const CommandLineOption& other : table) {
    if (&other == &option) return false;
    if (other.excludes == option.name) return true;
  }
  return false;
}

}  // namespace

// An option and the one it excludes share an item: if -a excludes -b, the result is "[-a | -b]"
// and -b is skipped later. This needs -a to come before -b in the table.
std::vector<std::string> UsageItems(std::span<const CommandLineOption> table) {
  std::vector<std::string> items;
  for (const CommandLineOption& option : table) {
    if (ExcludedByAnEarlier(table, option)) continue;
    std::string item = "[" + std::string(option.name) + ValuePart(option);
    for (const CommandLineOption& other : table) {
      if (!option.excludes.empty() && other.name == option.excludes) {
        item += " | " + std::string(other.name) + ValuePart(other);
      }
    }
    items.push_back(item + "]");
  }
  return items;
}

std::string OptionSynopsis(const CommandLineOption& option) {
  std::string s;
  if (!option.short_name.empty()) s = std::string(option.short_name) + ", ";
  return s + std::string(option.name) + ValuePart(option);
}

std::string OptionDescription(const CommandLineOption& option) {
  std::string s(option.help);
  if (option.values) {
    // Only values without help of their own are named in the sentence; the others get lines of
    // their own through DescribedValues.
    std::string named;
    for (const OptionValue& v : option.values()) {
      if (v.help.empty()) named += (named.empty() ? "" : ", ") + v.name;
    }
    if (!named.empty()) s += " " + std::string(option.value) + " is one of " + named + ".";
  }
  if (option.note) s += " " + option.note();
  // When there are described values, the default is marked in their list instead.
  if (option.default_value && DescribedValues(option).empty()) {
    s += " The default is " + option.default_value() + ".";
  }
  return s;
}

std::vector<OptionValue> DescribedValues(const CommandLineOption& option) {
  std::vector<OptionValue> values;
  if (!option.values) return values;
  const std::string fallback = option.default_value ? option.default_value() : "";
  // Taken by value, because the help text may be extended before the value is moved into the
  // result.
  for (OptionValue v : option.values()) {
    if (v.help.empty()) continue;
    if (v.name == fallback) v.help += " (the default)";
    values.push_back(std::move(v));
  }
  return values;
}

std::string Synopsis(std::span<const CommandLineOption> table, std::string_view program,
                     std::string_view before, std::size_t width) {
  // The lead ends in a space, so continuation lines align under the first item.
  return Wrapped(std::string(before) + std::string(program) + " ", UsageItems(table), width);
}

std::string Usage(std::span<const CommandLineOption> table, std::string_view program) {
  return Synopsis(table, program, "usage: ", kHelpWidth) +
         "adapters: " + std::string(AdapterNames()) + "\n";
}

std::string Help(std::span<const CommandLineOption> table, std::string_view program,
                 std::string_view about, std::string_view closing) {
  std::string s(about);
  s += "\n" + Synopsis(table, program, "usage: ", kHelpWidth) + "\nOptions:\n";
  for (const CommandLineOption& option : table) {
    s += "  " + OptionSynopsis(option) + "\n";
    s += Wrapped("      ", OptionDescription(option), kHelpWidth);
    const std::vector<OptionValue> values = DescribedValues(option);
    std::size_t name_width = 0;
    for (const OptionValue& v : values) name_width = std::max(name_width, v.name.size());
    for (const OptionValue& v : values) {
      std::string lead = "        " + v.name;
      // Pads each name to the longest plus two spaces: with names of 3 and 8 letters both leads
      // are 18 columns, and wrapped help lines up beneath.
      lead.resize(8 + name_width + 2, ' ');
      s += Wrapped(lead, v.help, kHelpWidth);
    }
  }
  if (!closing.empty()) s += "\n" + std::string(closing);
  return s;
}

}  // namespace qx

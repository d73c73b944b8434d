// The usage, the help and the words on each option, written from a table of options.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/program/run_options.h>

namespace QUORVANTIX_API qx {

// The option as the usage and the help write it: "--rows 25|43|50", "-h, --help".
std::string OptionSynopsis(const CommandLineOption& option);
// The option's help with its default and its run-time note, as one paragraph; values that
// have no words of their own are named in it.
std::string OptionDescription(const CommandLineOption& option);
// The values to list under the option, each with its words, the default one marked; empty when
// the option has none, or when its values are only named in the description.
std::vector<OptionValue> DescribedValues(const CommandLineOption& option);
// The synopsis's words, one bracket for each option ("[--rows 25|43|50]"), an option that
// excludes another bracketed with it.
std::vector<std::string> UsageItems(std::span<const CommandLineOption> table);
// `before`, `program` and the usage items, wrapped before `width` columns under the first one.
std::string Synopsis(std::span<const CommandLineOption> table, std::string_view program,
                     std::string_view before, std::size_t width);
// The short usage shown with a bad command line: the synopsis and the adapters' names.
std::string Usage(std::span<const CommandLineOption> table, std::string_view program);
// The full help of --help: `about` (a paragraph, ending in a newline), the synopsis, every option
// with its words and values, then `closing` (may be empty).
std::string Help(std::span<const CommandLineOption> table, std::string_view program,
                 std::string_view about, std::string_view closing);

inline constexpr std::size_t kHelpWidth = 79;

}  // namespace qx

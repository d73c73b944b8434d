// A row of a command line's table of options: what the option is called, what it does, the
// values it takes and how a value is taken in. The parser, the usage, --help and a manual page
// all read the rows; the front ends describe their own options in rows of the same kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>

namespace QUORVANTIX_API qx {

// One value an option takes, with a word on what it gives.
struct OptionValue {
  std::string name;
  std::string help;  // empty when the name says it all (a sound effect's name)
};

struct FrontendOptions;

// `take` turns the value (an empty one for a flag) into the record the rows fill, `Options`, and
// returns the reason it is refused, or an empty string.
template <class Options>
struct OptionRow {
  std::string_view name = {};        // "--adapter"
  std::string_view short_name = {};  // "-h", or empty
  // What the value is called in the usage ("NAME", "FILE|-"); empty for a flag, and for an
  // option whose few values the usage lists instead.
  std::string_view value = {};
  std::string_view help = {};                      // what the option does, in a sentence or two
  std::vector<OptionValue> (*values)() = nullptr;  // the values it takes, when they are few
  std::string (*note)() = nullptr;                 // help known only at run time
  std::string (*default_value)() = nullptr;        // what a run has without the option
  std::string_view excludes = {};                  // an option that cannot be given with it
  std::string (*take)(Options& options, const std::string& value) = nullptr;
  // In place of `take`, for a front end's own row among the rows of a record that holds front-end
  // options (the run's): takes the value into those.
  std::string (*take_frontend)(FrontendOptions& options, const std::string& value) = nullptr;

  bool TakesValue() const { return !value.empty() || values != nullptr; }
};

// "a, b or c": the names of values, as a message lists them.
std::string NamesOr(const std::vector<OptionValue>& values);

// The whole of `s` as a decimal number (with an optional sign); nullopt when it is not one or
// does not fit.
std::optional<long long> OptionNumber(const std::string& s);

}  // namespace qx

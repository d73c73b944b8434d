// What a run asks of its front end: which one, what every front end is given, and each front
// end's own choices, which its option rows fill (frontend_entry.h).
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/frontends/color_mode.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/record/recording_options.h>

namespace QUORVANTIX_API qx {

// The front end's name that leaves the choice to the registry (frontend_factory.h).
inline constexpr std::string_view kAutoFrontend = "auto";

// The choices of the front ends' own option rows, each front end's in a record of its own type
// (TerminalChoices, WindowChoices), which a row makes when it is first given.
class FrontendChoices {
 public:
  template <class Choices>
  Choices& Of() {
    if (Choices* c = Find<Choices>()) return *c;
    return std::any_cast<Choices&>(held_.emplace_back(std::in_place_type<Choices>));
  }
  // As the rows left them; the record's defaults when none of them was given.
  template <class Choices>
  Choices Get() const {
    for (const std::any& a : held_) {
      if (const auto* c = std::any_cast<Choices>(&a)) return *c;
    }
    return Choices{};
  }

 private:
  template <class Choices>
  Choices* Find() {
    for (std::any& a : held_) {
      if (auto* c = std::any_cast<Choices>(&a)) return c;
    }
    return nullptr;
  }

  std::vector<std::any> held_;
};

struct FrontendOptions {
  std::string name = std::string(kAutoFrontend);  ///< a registered front end's, or auto
  std::optional<std::vector<ScriptKey>> keys;     ///< a key script, when one was given
  /// The run's screen dumps are written here, whatever the front end (ScreenDumps).
  std::optional<std::filesystem::path> dump_dir;
  /// The colours of the screen drawn as terminal text: the terminal front end's and the cast
  /// recording's. Unset: as the terminal says (the cast: 24-bit).
  std::optional<ColorMode> colors;
  /// Told of what the user should know before the screen opens (a TERM taken as xterm).
  std::function<void(const std::string&)> warn;
  /// At every key wait the screen is written to this file: a PNG of the window's raster when
  /// the name ends in .png (any front end), else the front end's own picture as BMP (one whose
  /// registration says it writes them).
  std::optional<std::filesystem::path> screenshot;
  /// The run's recordings, whatever the front end (RecordingWatcher).
  RecordingOptions recording;
  /// The keys typed on the keyboard of a front end a person types on are written to this key
  /// script.
  std::optional<std::filesystem::path> record_keys;
  FrontendChoices own;
};

}  // namespace qx

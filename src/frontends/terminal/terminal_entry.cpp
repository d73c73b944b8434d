// The terminal front end's entry: auto's first choice when the program has a terminal, and its
// options (--colors, --graphics, --esc-timeout).
#include <quorvantix/frontends/terminal/terminal_entry.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/frontends/terminal/key_decoder.h>
#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/printable_text.h>

namespace qx {

namespace {

// The terminal front end reads and writes the process's terminal, whatever the standard
// streams are.
bool HaveTerminal() {
  // The open fails where the process has no controlling terminal, and O_NOCTTY keeps it from
  // acquiring one.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  termios modes{};
  // The answer is kept until after the close, so the descriptor is given back on either outcome.
  const bool ok = tcgetattr(fd, &modes) == 0;
  ::close(fd);
  return ok;
}

// The colours travel in the shared options, while the Esc timeout and the graphics choice come
// from TerminalChoices, which the take functions below fill in. On failure the reason comes back
// in error.
std::unique_ptr<Frontend> Make(const FrontendOptions& options, std::string& error) {
  const auto own = options.own.Get<TerminalChoices>();
  return MakeTerminalFrontend(options.colors, own.esc_timeout_ms, own.graphics, options.warn,
                              error);
}

// Serves both as the list of values for --colors and as the names in its error message, so the two
// stay in step. ParseColorChoice does the parsing, so a name added here must be one it accepts.
std::vector<OptionValue> ColourValues() {
  return {{"auto", "as the terminal says it can"},
          {"truecolor", "the PC palette exactly, as 24-bit colour"},
          {"256", "the nearest colours of the 256-colour palette"},
          {"16", "the sixteen ANSI colours, loaded with the PC palette for the run"},
          {"terminal", "the terminal's own sixteen colours, left as they are"},
          {"none", "no colours: bold, underline and reverse video, as a VT100 shows text"}};
}

// ParseGraphicsChoice must accept each name listed here, since this list only describes the
// values.
std::vector<OptionValue> GraphicsValues() {
  return {{"auto",
           "images where the terminal shows them (kitty, then sixel), else quadrant blocks (half "
           "blocks on the Linux console)"},
          {"kitty", "images of the kitty graphics protocol"},
          {"sixel", "sixel images, scaled to the terminal's cells"},
          {"blocks", "half blocks: two dots a cell, in any terminal"},
          {"quadrants", "quadrant blocks: four dots a cell, in most terminals' fonts"},
          {"sextants", "the sextants of Unicode 13: six dots a cell, where the font has them"}};
}

// Each take function returns an empty string once it has stored the choice, or a message for the
// user, and then the options stay unchanged. The array's length is written out, so a further
// option means raising the 3.
const std::array<FrontendOption, 3> kOptions{{
    {{.name = "--colors",
      .help = "The colours the terminal front end uses; where this is not given, NO_COLOR set "
              "(and not empty) in the environment means none.",
      .values = ColourValues,
      .default_value = [] { return std::string("auto"); },
      .take = [](FrontendOptions& o, const std::string& v) -> std::string {
        const ColorChoice c = ParseColorChoice(v);
        if (!c.ok) return "unknown colours " + Quoted(v) + " (" + NamesOr(ColourValues()) + ")";
        o.colors = c.mode;
        return "";
      }}},
    {{.name = "--graphics",
      .help = "How the terminal front end shows the graphics modes' pictures; text modes stay "
              "text.",
      .values = GraphicsValues,
      .default_value = [] { return std::string("auto"); },
      .take = [](FrontendOptions& o, const std::string& v) -> std::string {
        const auto g = ParseGraphicsChoice(v);
        if (!g) return "unknown graphics " + Quoted(v) + " (" + NamesOr(GraphicsValues()) + ")";
        // Both of the front end's own options write into TerminalChoices, which Make reads back
        // later.
        o.own.Of<TerminalChoices>().graphics = *g;
        return "";
      }}},
    {{.name = "--esc-timeout",
      .value = "MS",
      .help = "How long the terminal front end waits after a lone Esc byte for the rest of a "
              "key's sequence before it takes it as the Esc key, 0 to 5000 milliseconds; a slow "
              "remote link may want more.",
      .default_value = [] { return std::to_string(KeyDecoder::kDefaultEscTimeout / 1000); },
      .take = [](FrontendOptions& o, const std::string& v) -> std::string {
        const auto n = OptionNumber(v);
        // The range is tested before the cast to unsigned, so a negative number is refused instead
        // of becoming a huge wait; 0 and 5000 themselves pass.
        if (!n || *n < 0 || *n > 5000) return "--esc-timeout needs milliseconds (0 to 5000)";
        // Kept in milliseconds as typed; MakeTerminalFrontend multiplies by 1000 to get
        // microseconds. When the option is not given the field stays empty and the default of
        // TerminalOptions holds.
        o.own.Of<TerminalChoices>().esc_timeout_ms = static_cast<unsigned>(*n);
        return "";
      }}},
}};

// Nothing is opened when the entry is built; the terminal is touched only when Make or
// HaveTerminal is called.
const FrontendEntry kEntry{
    .name = "terminal",
    .help = "the screen drawn in this terminal, the keys typed on its keyboard",
    .options = kOptions,
    .make = Make,
    .auto_takes = HaveTerminal,
    .auto_help =
        "the terminal whenever the program has one (/dev/tty opens) and no key script "
        "is given",
};

}  // namespace

const FrontendEntry& TerminalEntry() {
  return kEntry;
}

}  // namespace qx

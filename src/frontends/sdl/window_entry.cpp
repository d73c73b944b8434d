// The window front end's entry: never auto's choice, its option --fullscreen, and its pictures
// as BMP screenshots.
#include <quorvantix/frontends/sdl/window_entry.h>

#include <array>

namespace qx {

namespace {

const std::array<FrontendOption, 1> kOptions{{
    {.row = {.name = "--fullscreen",
             .help =
                 "Starts the window in full screen (Alt+Enter switches back and forth). For the "
                 "window front end.",
             .take = [](FrontendOptions& o, const std::string&) -> std::string {
               o.own.Of<WindowChoices>().fullscreen = true;
               return "";
             }},
     .only_for_it = true},
}};

const FrontendEntry kEntry{
    .name = "window",
    .help = "a window of its own (SDL2), drawn with the PC's fonts, the speaker heard",
    .options = kOptions,
    .make = OpenWindowFrontend,
    .dumps = false,
    .bmp_screenshots = true,
};

}  // namespace

const FrontendEntry& WindowEntry() {
  return kEntry;
}

}  // namespace qx

// The web front end's entry: auto's choice in the page, heard through the page's own audio
// (WebFrontend::OpenAudio). The page's options name no front end; the entry is what the shared
// command line settles auto on.
#include <quorvantix/frontends/web/web_entry.h>

#include <quorvantix/frontends/web/web_frontend.h>

namespace qx {

namespace {

std::unique_ptr<Frontend> Make(const FrontendOptions&, std::string&) {
  return std::make_unique<WebFrontend>();
}

constexpr FrontendEntry kEntry{
    .name = "web",
    .help = "the page's canvas, the keys typed in the page, the speaker heard through its audio",
    .make = Make,
    .auto_takes = [] { return true; },
    .auto_help = "the page",
    .dumps = false,
};

}  // namespace

const FrontendEntry& WebEntry() {
  return kEntry;
}

}  // namespace qx

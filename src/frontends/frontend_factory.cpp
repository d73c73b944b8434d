/*
 * Picks a registered front end by name or by auto's rules, then builds it with its extras.
 * MakeFrontend resolves the registration, lets its entry create the object, sets the audio, and
 * adds the optional key recorder and watchers. The searches take the first match, so the
 * registry's order decides between candidates.
 */
#include <quorvantix/frontends/frontend_factory.h>

#include <quorvantix/frontends/record/key_recording_frontend.h>
#include <quorvantix/frontends/record/recording_watcher.h>
#include <quorvantix/frontends/record/screenshot_watcher.h>
#include <quorvantix/frontends/screen_dumps.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/platform/runtime.h>

namespace qx {

const FrontendRegistration* FindFrontend(std::string_view name) {
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    if (r.entry().name == name) return &r;
  }
  return nullptr;
}

const FrontendRegistration* ResolveFrontend(const FrontendOptions& options, bool key_script) {
  if (options.name != kAutoFrontend) return FindFrontend(options.name);
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    const FrontendEntry& e = r.entry();
    // With a key script auto_takes is not asked, and the entry must have keyboard false; without
    // one, an entry whose auto_takes is null is passed over.
    if (key_script ? !e.keyboard : e.auto_takes && e.auto_takes()) return &r;
  }
  return nullptr;
}

std::string AutoFrontendHelp() {
  std::string words;
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    const FrontendEntry& e = r.entry();
    if (e.auto_help.empty()) continue;
    words += (words.empty() ? "" : ", else ") + std::string(e.auto_help);
  }
  return words;
}

std::unique_ptr<Frontend> MakeFrontend(const FrontendOptions& options, std::string& error) {
  const FrontendRegistration* r = ResolveFrontend(options, options.keys.has_value());
  if (r == nullptr) {
    error = "unknown front end " + Quoted(options.name);
    return nullptr;
  }
  std::unique_ptr<Frontend> front = r->entry().make(options, error);
  if (!front) return front;
  front->HearThrough(r->audio);
  // The recorder takes ownership and replaces front, so the Watch calls below go to it when there
  // is one.
  if (options.record_keys) {
    front = std::make_unique<KeyRecordingFrontend>(
        std::move(front), *options.record_keys,
        []() -> const std::vector<std::uint32_t>& { return RandomizeSeeds(); });
  }
  if (options.dump_dir) front->Watch(std::make_unique<ScreenDumps>(*options.dump_dir));
  // A name that is not PNG gets no watcher here.
  if (options.screenshot && IsPngName(*options.screenshot)) {
    front->Watch(std::make_unique<ScreenshotWatcher>(*options.screenshot));
  }
  if (options.recording.Any()) front->Watch(std::make_unique<RecordingWatcher>(options.recording));
  return front;
}

}  // namespace qx

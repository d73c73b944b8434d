/*
 * Stands between the program and another front end, writing down the input that passes through.
 * TakeInput records new seeds first, then stamps what the inner front end returns with one clock
 * time, hands it to the recorder and returns it unaltered. Start, Stop and each addition rewrite
 * the script file whole from the recorder's text.
 */
#include <quorvantix/frontends/record/key_recording_frontend.h>

#include <utility>

#include <quorvantix/platform/output_files.h>

namespace qx {

KeyRecordingFrontend::KeyRecordingFrontend(std::unique_ptr<Frontend> inner,
                                           std::filesystem::path script,
                                           std::function<const std::vector<std::uint32_t>&()> seeds)
    : inner_(std::move(inner)), script_(std::move(script)), seeds_(std::move(seeds)) {
  for (auto& watcher : inner_->TakeWatchers()) Watch(std::move(watcher));
}

void KeyRecordingFrontend::Start(const DisplayView& view) {
  inner_->Start(view);
  WriteWholeFile(script_, recorder_.Script());
}

void KeyRecordingFrontend::Stop(const DisplayView& view, int exit_code) {
  inner_->Stop(view, exit_code);
  TakeSeeds();
  WriteWholeFile(script_, recorder_.Script());
}

// seeds_recorded_ is the index of the first seed not yet taken: with 3 seeds and a count of 1,
// seeds 1 and 2 are added.
bool KeyRecordingFrontend::TakeSeeds() {
  const std::vector<std::uint32_t>& seeds = seeds_();
  const bool any = seeds_recorded_ < seeds.size();
  for (; seeds_recorded_ < seeds.size(); ++seeds_recorded_) {
    recorder_.AddSeed(seeds[seeds_recorded_]);
  }
  return any;
}

FrontendInput KeyRecordingFrontend::TakeInput(const InputRequest& request) {
  // A seed drawn before this wait is written before the keys that answer it.
  if (TakeSeeds()) WriteWholeFile(script_, recorder_.Script());
  FrontendInput in = inner_->TakeInput(request);
  if (in.keys.empty() && in.mouse.empty()) return in;
  const Micros now = request.clock ? request.clock->Now() : request.now;
  // Only the first input answers the wait: the rest comes while the program has some to read.
  bool first = request.key_wait != 0;
  for (const TypedKey& k : in.keys) {
    // The exchange passes true once, so a mouse report answers the wait only when no key came with
    // it.
    recorder_.Add(k.key, k.num_lock, now, std::exchange(first, false));
  }
  for (const MouseReport& r : in.mouse) recorder_.AddMouse(r, now, std::exchange(first, false));
  WriteWholeFile(script_, recorder_.Script());
  return in;
}

}  // namespace qx

// The counting front end: it types a key script as the headless one does, and when the run ends
// it writes how many pictures it was given and the last key wait one was for (--count-file).
#include "counting_entry.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/frontends/headless.h>

namespace qx {

namespace {

// Offers a front end with no display that tallies the pictures it is given. The option's handler
// stores the path in CountingChoices, and Make copies it into a CountingFrontend, so options have
// to be read before Make runs. Input requests pass straight to a HeadlessFrontend that holds the
// keys, while Present updates the counters and Stop writes them out.
struct CountingChoices {
  std::filesystem::path count_file = "presents.txt";
};

class CountingFrontend final : public Frontend {
 public:
  CountingFrontend(std::vector<ScriptKey> keys, std::filesystem::path count_file)
      : keys_(std::move(keys)), count_file_(std::move(count_file)) {}
  void Present(const DisplayView&, int key_wait) override {
    ++presents_;
    // A picture with a key wait of 0 is counted but leaves the last wait's number as it was; 0 is
    // written if no wait came.
    if (key_wait > 0) last_key_wait_ = key_wait;
  }
  FrontendInput TakeInput(const InputRequest& request) override { return keys_.TakeInput(request); }
  std::optional<Micros> InputDueAt() const override { return keys_.InputDueAt(); }
  std::optional<FrontendEnd> Ended() const override { return keys_.Ended(); }
  void Stop(const DisplayView&, int) override {
    // The stream is a temporary that replaces an existing file and closes at the end of the
    // statement.
    std::ofstream(count_file_) << presents_ << " presents, the last for key wait " << last_key_wait_
                               << "\n";
  }

 private:
  HeadlessFrontend keys_;
  std::filesystem::path count_file_;
  long presents_ = 0;
  int last_key_wait_ = 0;
};

std::unique_ptr<Frontend> Make(const FrontendOptions& options, std::string&) {
  // Without a key script the front end starts with an empty list of keys.
  return std::make_unique<CountingFrontend>(options.keys.value_or(std::vector<ScriptKey>{}),
                                            options.own.Get<CountingChoices>().count_file);
}

const FrontendOption kOptions[] = {
    {.row = {.name = "--count-file",
             .value = "FILE",
             .help = "Where the counting front end writes its count (presents.txt).",
             .take =
                 [](FrontendOptions& o, const std::string& v) {
                   o.own.Of<CountingChoices>().count_file = v;
                   return std::string();
                 }},
     .only_for_it = true},
};

const FrontendEntry kEntry{
    .name = "counting",
    .help = "no display: the keys of a key script, the pictures counted (--count-file)",
    .options = kOptions,
    .make = Make,
    .keyboard = false,
    .virtual_time = true,
};

}  // namespace

const FrontendEntry& CountingEntry() {
  return kEntry;
}

}  // namespace qx

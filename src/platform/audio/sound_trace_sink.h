// `--sound-trace FILE`: the speaker's timeline as text, one line per change,
// "<ms with three decimals> <Hz>" or "<ms> off", in clock time from start-up.
#pragma once

#include <memory>
#include <string>

#include <quorvantix/platform/speaker.h>

namespace qx {

// nullptr when the file cannot be opened. A write that fails later is noted as a write failure
// of the file, and nothing more is written to it.
std::unique_ptr<SpeakerSink> MakeSoundTraceSink(const std::string& path);

}  // namespace qx

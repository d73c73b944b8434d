// `--wav FILE`: the speaker's timeline rendered to a 16-bit mono PCM WAV file at 44.1 kHz,
// covering the whole run in clock time (sample n is clock time n / 44100 s), so a run in
// virtual time records the same file every time.
#pragma once

#include <memory>
#include <string>

#include <quorvantix/platform/speaker.h>

namespace qx {

// nullptr when the file cannot be opened. A write that fails later is noted as a write failure
// of the file, and nothing more is written to it.
std::unique_ptr<SpeakerSink> MakeWavSink(const std::string& path);

}  // namespace qx

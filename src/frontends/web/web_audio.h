// The speaker through Web Audio: the page's audio callback asks for samples, rendered by the
// speaker synthesiser a fixed lag behind the program's clock, which it follows by nudging the
// time its samples stand for (as the window front end's live audio does).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/speaker.h>

namespace qx {

// The speaker sink that the page's audio takes its samples from, following `clock` (the
// machine's, which outlives the sink). Until the page starts its audio (on the user's first
// gesture, as browsers require) the speaker's changes are let go.
std::unique_ptr<SpeakerSink> MakeWebAudioSink(const Clock& clock);

// The page's audio: starts (or stops) taking samples at `sample_rate`, and the next
// `count` samples, valid until the next call.
void StartWebAudio(int sample_rate, int buffer_samples);
void StopWebAudio();
std::span<const float> RenderWebAudio(int count);
// The page stopped asking for samples while the speaker is silent, so as to take no CPU: the
// speaker's next change wakes it (the page's qxAudioWake).
void SleepWebAudio();

}  // namespace qx

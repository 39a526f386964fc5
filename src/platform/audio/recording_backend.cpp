/*
 * Stands in for a sound device by keeping each voice as a start time and a length on the unscaled
 * clock, so whether it plays is worked out on demand. Play also appends a record, which TagLast
 * completes and must therefore follow directly. While capturing, voices are mirrored in a
 * SoftMixer, and Update renders as many frames as the clock has advanced.
 */
#include "hop/platform/audio/recording_backend.h"

#include <algorithm>

#include "hop/platform/audio/audio_clip.h"
#include "hop/platform/base/time.h"

namespace hop {

RecordingAudioBackend::RecordingAudioBackend() {
    voices_.reserve(64);
    records_.reserve(256);
    if (captureFromStart) StartCapture();
}

double RecordingAudioBackend::Now() { return Time::preciseUnscaledTime(); }

const RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId v) const {
    for (const Voice& x : voices_)
        if (x.id == v) return &x;
    return nullptr;
}
RecordingAudioBackend::Voice* RecordingAudioBackend::Find(VoiceId v) {
    for (Voice& x : voices_)
        if (x.id == v) return &x;
    return nullptr;
}

VoiceId RecordingAudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    // Drop voices that have ended, so the list stays as long as what is sounding.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return !IsPlaying(v.id); }),
                  voices_.end());
    Voice v;
    v.id = next_++;
    v.start = Now();
    v.length = clip.length();
    v.volume = volume;
    v.loop = loop;
    // Only what is captured is mixed: the mixer's voices advance as the capture does.
    if (capturing_) v.mixed = mixer_.Play(clip, volume, loop);
    voices_.push_back(v);
    ++playCount_;
    // The oldest record makes room once the list is full; playCount_ goes on counting, so it can
    // exceed the number of records.
    if (records_.size() >= kMaxRecords) records_.erase(records_.begin());
    records_.push_back(PlayRecord{clip.name, "", static_cast<float>(v.start), volume, loop, false});
    return v.id;
}

void RecordingAudioBackend::TagLast(const std::string& source, bool oneShot) {
    if (records_.empty()) return;
    records_.back().source = source;
    records_.back().oneShot = oneShot;
}

void RecordingAudioBackend::Stop(VoiceId v) {
    // A voice started outside a capture has mixed 0, which the mixer ignores. One that is mirrored
    // still fades out there, although its entry here goes at once.
    if (Voice* x = Find(v)) mixer_.Stop(x->mixed);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& x) { return x.id == v; }),
        voices_.end());
}

void RecordingAudioBackend::SetPaused(VoiceId v, bool paused) {
    Voice* x = Find(v);
    if (!x) return;
    mixer_.SetPaused(x->mixed, paused);
    // Only the first of repeated pauses sets the time; a later one would move the voice's held
    // position forward.
    if (paused && x->pausedAt < 0) x->pausedAt = Now();
    if (!paused && x->pausedAt >= 0) {
        // Shifting the start by the pause keeps the elapsed time: started at 10, paused at 12 and
        // resumed at 15, the voice gets start 13 and is still 2 seconds in.
        x->start += Now() - x->pausedAt;
        x->pausedAt = -1;
    }
}

void RecordingAudioBackend::SetVolume(VoiceId v, float volume) {
    if (Voice* x = Find(v)) {
        x->volume = volume;
        mixer_.SetVolume(x->mixed, volume);
    }
}

void RecordingAudioBackend::SetBusGains(float music, float effects) {
    mixer_.SetBusGain(SoftMixer::Bus::Music, music);
    mixer_.SetBusGain(SoftMixer::Bus::Effects, effects);
}

void RecordingAudioBackend::StartCapture() {
    capturing_ = true;
    captureStart_ = Now();
    capturedFrames_ = 0;
    captured_.clear();
}

void RecordingAudioBackend::Update() {
    if (!capturing_) return;
    // Counted from the start of the capture, not from the last call, so rounding does not add up:
    // if 735.5 frames are due, 735 are rendered now and the half counts towards the next call.
    const auto due = static_cast<int64_t>((Now() - captureStart_) * SoftMixer::kRate);
    const int n = static_cast<int>(due - capturedFrames_);
    // A clock that has not moved by a whole frame renders nothing, and the time stays due.
    if (n <= 0) return;
    const std::size_t at = captured_.size();
    captured_.resize(at + 2 * static_cast<std::size_t>(n));
    mixer_.Render(captured_.data() + at, n);
    capturedFrames_ = due;
}

float RecordingAudioBackend::VolumeOf(VoiceId v) const {
    const Voice* x = Find(v);
    return x ? x->volume : 0;
}

bool RecordingAudioBackend::IsPlaying(VoiceId v) const {
    const Voice* x = Find(v);
    if (!x) return false;
    if (x->loop) return true;
    // A paused voice is measured at the moment it was paused, so it counts as playing however long
    // the pause lasts.
    const double now = x->pausedAt >= 0 ? x->pausedAt : Now();
    return now - x->start < x->length;
}

int RecordingAudioBackend::activeVoices() const {
    int n = 0;
    for (const Voice& v : voices_)
        if (IsPlaying(v.id)) ++n;
    return n;
}

std::size_t RecordingAudioBackend::CountOf(const std::string& clipName) const {
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(), [&](const PlayRecord& r) { return r.clip == clipName; }));
}

void RecordingAudioBackend::ClearRecords() {
    records_.clear();
    playCount_ = 0;
}

}  // namespace hop

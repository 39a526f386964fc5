#pragma once
/// \file
/// The silent backend of headless and muted runs: voices last their clip's length on the unscaled
/// game clock (a looping voice until stopped; a paused one holds its place), and every play is
/// recorded for tests.
#include <cstddef>
#include <vector>

#include "hop/platform/audio/audio_backend.h"

namespace hop {

class RecordingAudioBackend : public AudioBackend {
  public:
    static constexpr std::size_t kMaxRecords = 4096;

    RecordingAudioBackend();
    VoiceId Play(AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId v) override;
    void SetPaused(VoiceId v, bool paused) override;
    void SetVolume(VoiceId v, float volume) override;
    bool IsPlaying(VoiceId v) const override;

    /// Plays since the start (or the last ClearRecords), oldest first; at most kMaxRecords are
    /// kept, `playCount` counts all.
    const std::vector<PlayRecord>& records() const { return records_; }
    std::size_t playCount() const { return playCount_; }
    std::size_t CountOf(const std::string& clipName) const;
    void ClearRecords();
    /// Fills in who played the last record (set by AudioSource).
    void TagLast(const std::string& source, bool oneShot);
    /// Voices alive now.
    int activeVoices() const;
    float VolumeOf(VoiceId v) const;

  private:
    struct Voice {
        VoiceId id = 0;
        double start = 0;
        double length = 0;
        double pausedAt = -1;
        float volume = 1;
        bool loop = false;
    };
    const Voice* Find(VoiceId v) const;
    Voice* Find(VoiceId v);
    static double Now();

    std::vector<Voice> voices_;
    std::vector<PlayRecord> records_;
    std::size_t playCount_ = 0;
    VoiceId next_ = 1;
};

}  // namespace hop

#pragma once
/// \file
/// The silent backend of headless and muted runs: voices last their clip's length on the unscaled
/// game clock (a looping voice until stopped; a paused one holds its place), and every play is
/// recorded for tests. Between StartCapture and StopCapture it also mixes what would be heard
/// with the game's mixer, as much as the unscaled clock has advanced each frame, and keeps the
/// samples (what the device would play, for tests of fades and levels).
#include <cstddef>
#include <vector>

#include "hop/platform/audio/audio_backend.h"
#include "hop/platform/audio/soft_mixer.h"

namespace hop {

/// The silent backend of headless and muted runs: keeps each voice's length on the game clock
/// and records what was played (tests read it through AudioSystem::Recorder()).
class RecordingAudioBackend : public AudioBackend {
  public:
    static constexpr std::size_t kMaxRecords = 4096;  ///< records kept, at most

    RecordingAudioBackend();
    VoiceId Play(AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId v) override;
    void SetPaused(VoiceId v, bool paused) override;
    void SetVolume(VoiceId v, float volume) override;
    bool IsPlaying(VoiceId v) const override;
    void SetBusGains(float music, float effects) override;
    void Update() override;

    /// Starts keeping the mixed output (interleaved 16-bit stereo at SoftMixer::kRate) from now;
    /// only sounds started from then on are mixed.
    void StartCapture();
    /// Backends made while this is set capture from their start (tests set it before an engine
    /// starts, to hear a scene's sounds from its first frame).
    static inline bool captureFromStart = false;
    /// Stops keeping the output.
    void StopCapture() { capturing_ = false; }
    /// The output kept so far.
    const std::vector<int16_t>& captured() const { return captured_; }

    /// Plays since the start (or the last ClearRecords), oldest first; at most kMaxRecords are
    /// kept, `playCount` counts all.
    const std::vector<PlayRecord>& records() const { return records_; }
    /// Plays since the start (or the last ClearRecords), all of them.
    std::size_t playCount() const { return playCount_; }
    /// Kept records of the clip `clipName`.
    std::size_t CountOf(const std::string& clipName) const;
    /// Forgets the records and the count.
    void ClearRecords();
    /// Fills in who played the last record (set by AudioSource).
    void TagLast(const std::string& source, bool oneShot);
    /// Voices alive now.
    int activeVoices() const;
    /// The voice's volume now (0 for an unknown voice).
    float VolumeOf(VoiceId v) const;

  private:
    struct Voice {
        VoiceId id = 0;
        double start = 0;
        double length = 0;
        double pausedAt = -1;
        float volume = 1;
        bool loop = false;
        VoiceId mixed = 0;  ///< the voice in the mixer
    };
    const Voice* Find(VoiceId v) const;
    Voice* Find(VoiceId v);
    static double Now();

    std::vector<Voice> voices_;
    std::vector<PlayRecord> records_;
    std::size_t playCount_ = 0;
    VoiceId next_ = 1;
    SoftMixer mixer_;
    bool capturing_ = false;
    double captureStart_ = 0;
    int64_t capturedFrames_ = 0;
    std::vector<int16_t> captured_;
};

}  // namespace hop

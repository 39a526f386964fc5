#pragma once
/// \file
/// The game's own mixer: every voice is mixed in floating point (44.1 kHz stereo unless the device
/// asks for another rate), each with a
/// gain that never jumps (every change of volume, and every start, stop, pause and resume, ramps
/// over kFadeSeconds), through two buses (music: looping voices; effects: the others) and a master
/// limiter that keeps the output at or under kLimit, so sounds that overlap never clip.
///
/// Levels: a music clip plays at kMusicRms (its RMS brought there), an effect at most at
/// kEffectPeak (louder ones brought down), before the source's volume and the bus gain.
///
/// Control calls come from the main thread and Render from the audio device's thread; a mutex keeps
/// them apart. Render allocates nothing; a clip's samples are converted once, at its first play,
/// and stay alive while a voice fades out after the clip has gone.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "hop/platform/audio/audio_backend.h"

namespace hop {

class AudioClip;

/// The game's own mixer (see the file's description).
class SoftMixer {
  public:
    static constexpr int kRate = 44100;            ///< the default rate, frames a second
    static constexpr int kVoices = 32;             ///< voices at once
    static constexpr float kFadeSeconds = 0.015f;  ///< length of every gain ramp
    static constexpr float kLimit = 0.891f;        ///< -1 dBFS
    static constexpr float kMusicRms = 0.126f;     ///< -18 dBFS
    static constexpr float kEffectPeak = 0.501f;   ///< -6 dBFS
    /// The two buses: looping voices, the others.
    enum class Bus { Music = 0, Effects = 1 };

    /// Mixes at `rate` frames a second (the device's).
    explicit SoftMixer(int rate = kRate);
    ~SoftMixer();
    SoftMixer(const SoftMixer&) = delete;
    SoftMixer& operator=(const SoftMixer&) = delete;

    /// Starts `clip` on the music bus when it loops, else on the effects bus; 0 when no voice is
    /// free or the clip has no samples. The voice fades in.
    VoiceId Play(AudioClip& clip, float volume, bool loop);
    /// Fades the voice out and frees it; it stops counting as playing at once.
    void Stop(VoiceId v);
    /// Fades out and holds its place; resuming fades in from there.
    void SetPaused(VoiceId v, bool paused);
    /// Ramps the voice to `volume`.
    void SetVolume(VoiceId v, float volume);
    /// Whether the voice plays (a paused one counts).
    bool IsPlaying(VoiceId v) const;
    /// The bus's gain (a player's volume setting, silence while the window has no focus).
    void SetBusGain(Bus bus, float gain);

    /// Frames a second it mixes at.
    int rate() const { return rate_; }
    /// Mixes the next `frames` stereo frames into `out` (interleaved, 16-bit).
    void Render(int16_t* out, int frames);
    /// As Render, as floats (for tests).
    void RenderFloat(float* out, int frames);

  private:
    struct Samples;
    struct Ramp {
        float value = 0, target = 0, step = 0;
        void To(float t, float from, float frames);
        float Next();
    };
    enum class State { Free, Playing, Pausing, Paused, Stopping };
    struct Voice {
        std::shared_ptr<const Samples> samples;
        VoiceId id = 0;
        State state = State::Free;
        Bus bus = Bus::Effects;
        bool loop = false;
        double pos = 0;   ///< in the clip's frames at kRate
        float level = 1;  ///< the clip's level gain and the source's volume
        Ramp gain;
    };
    Voice* Find(VoiceId v);
    const Voice* Find(VoiceId v) const;
    static std::shared_ptr<const Samples> SamplesOf(AudioClip& clip, int rate);
    /// The gain that brings the clip to its bus's level.
    static float LevelOf(const Samples& s, bool music);
    void Mix(float* out, int frames);

    int rate_;
    float fadeFrames_, releaseFrames_;
    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_;
    std::array<Ramp, 2> buses_;
    float limiterGain_ = 1;
    VoiceId serial_ = 0;
    std::vector<float> scratch_;
};

}  // namespace hop

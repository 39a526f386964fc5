#pragma once
/// \file
/// Where sounds go. The engine installs one backend: SDL2_mixer when there is sound, or the silent
/// recording backend for headless and muted runs, which plays nothing but keeps every voice's
/// duration on the game clock (unscaled time) and records what was played.
#include <cstdint>
#include <string>
#include <vector>

namespace hop {

class AudioClip;

/// A playing sound. 0 is no voice.
using VoiceId = uint64_t;

/// Where sounds are played: the device's mixer, or a recorder in headless runs and tests.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts `clip`; returns 0 when it cannot be played.
    virtual VoiceId Play(AudioClip& clip, float volume, bool loop) = 0;
    /// Stops the voice (nothing for an unknown one).
    virtual void Stop(VoiceId v) = 0;
    /// Pauses or resumes the voice.
    virtual void SetPaused(VoiceId v, bool paused) = 0;
    /// Sets the voice's volume (0 to 1).
    virtual void SetVolume(VoiceId v, float volume) = 0;
    /// Whether the voice is playing (a paused one counts).
    virtual bool IsPlaying(VoiceId v) const = 0;
    /// The gains of the music bus (looping voices) and the effects bus, each 0 to 1; changes
    /// fade in and out.
    virtual void SetBusGains(float music, float effects) = 0;
    /// Once per frame, from the audio system.
    virtual void Update() {}

    /// The running engine's backend (made on first use); null outside an engine.
    static AudioBackend* current();
};

/// One play, as the recording backend saw it.
struct PlayRecord {
    std::string clip;      ///< the clip's name
    std::string source;    ///< the name of the playing source's object ("" when unknown)
    float time = 0;        ///< unscaled game time of the start
    float volume = 1;      ///< the volume it started at
    bool loop = false;     ///< it loops
    bool oneShot = false;  ///< played by PlayOneShot
};

}  // namespace hop

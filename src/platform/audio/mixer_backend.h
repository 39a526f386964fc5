#pragma once
/// \file
/// The SDL2_mixer backend: the library opens the device and the game's mixer (SoftMixer) fills its
/// buffer through the library's music hook, with every voice, its fades and the limiter.
#include <memory>

#include "hop/platform/audio/audio_backend.h"

namespace hop {

class SoftMixer;

/// The device's backend: SDL2_mixer's device, loaded when it opens, fed by SoftMixer.
class MixerAudioBackend : public AudioBackend {
  public:
    /// Opens the audio device; null (with an error line) when there is none.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    VoiceId Play(AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId v) override;
    void SetPaused(VoiceId v, bool paused) override;
    void SetVolume(VoiceId v, float volume) override;
    bool IsPlaying(VoiceId v) const override;
    void SetBusGains(float music, float effects) override;

  private:
    MixerAudioBackend() = default;
    std::unique_ptr<SoftMixer> mixer_;
};

}  // namespace hop

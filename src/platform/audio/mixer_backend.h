#pragma once
/// \file
/// The SDL2_mixer backend: each voice is a mixer channel playing the clip's samples.
#include <memory>
#include <vector>

#include "hop/platform/audio/audio_backend.h"

namespace hop {

class MixerAudioBackend : public AudioBackend {
  public:
    static constexpr int kChannels = 32;

    /// Opens the audio device; null (with an error line) when there is none.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    VoiceId Play(AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId v) override;
    void SetPaused(VoiceId v, bool paused) override;
    void SetVolume(VoiceId v, float volume) override;
    bool IsPlaying(VoiceId v) const override;

  private:
    MixerAudioBackend() = default;
    /// Voice ids carry the channel in their low byte and a use count above it.
    int ChannelOf(VoiceId v) const;
    std::vector<VoiceId> owner_;
    VoiceId serial_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    uint16_t format_ = 0;
};

}  // namespace hop

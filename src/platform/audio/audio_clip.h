#pragma once
/// \class hop::AudioClip
/// AudioClip: a sound loaded from a WAV file under assets/ ("sounds/jump"; the build makes these
/// from the recipes in assets/sounds/), or made in code from samples. `name` is the file's name
/// without the extension ("jump").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/core/asset.h"

namespace hop {

class AudioClip : public Asset {
  public:
    AudioClip() = default;
    ~AudioClip() override;

    /// Length in seconds.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0;
    }
    /// Sample frames (one sample per channel each).
    int samples() const { return samples_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// 1 mono, 2 stereo.
    int channels() const { return channels_; }

    /// A clip of 16-bit samples (interleaved when channels > 1).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency);
    /// A silent clip of `seconds` (tests use it for timing).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds,
                                             int frequency = 22050);
    /// Reads a WAV file; throws AssetError naming the file when it cannot.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);

    /// 16-bit signed samples, interleaved.
    const std::vector<int16_t>& data() const { return data_; }

    // --- used by the audio backend ---------------------------------------------------------------
    void* backendData = nullptr;               ///< the backend's converted copy
    void (*freeBackendData)(void*) = nullptr;  ///< frees backendData with the clip

  private:
    std::vector<int16_t> data_;
    int samples_ = 0, frequency_ = 0, channels_ = 1;
};

}  // namespace hop

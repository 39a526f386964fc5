#pragma once
// The audio engine system: owns the backend (SDL2_mixer, or the silent recording one when the
// engine is headless or muted, or when no audio device opens) and keeps sources' volumes in step.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/recording_backend.h"
#include "platform/runtime/engine_system.h"

namespace hop {

class AudioSource;

class AudioSystem : public EngineSystem {
  public:
    ~AudioSystem() override;
    int order() const override { return 50; }
    void OnLateUpdate() override;

    // Made on first use, from the engine's options.
    AudioBackend* backend();
    // The recording backend when that is the one in use; null otherwise.
    RecordingAudioBackend* recorder();
    // The running engine's recorder (tests); null when there is none.
    static RecordingAudioBackend* Recorder();

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
};

}  // namespace hop

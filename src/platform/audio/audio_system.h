#pragma once
/// \file
/// The audio engine system: owns the backend (SDL2_mixer, or the silent recording one when the
/// engine is headless or muted, or when no audio device opens) and keeps sources' volumes in step.
/// Sources register themselves from Awake to OnDestroy; each frame after the LateUpdates the
/// system syncs those on active objects.
#include <memory>
#include <vector>

#include "hop/platform/audio/audio_backend.h"
#include "hop/platform/audio/recording_backend.h"
#include "hop/platform/core/slot_list.h"
#include "hop/platform/runtime/engine_system.h"

namespace hop {

class AudioSource;

/// The engine system of sound: owns the backend, keeps the sources' voices in step every frame.
class AudioSystem : public EngineSystem {
  public:
    ~AudioSystem() override;
    int order() const override { return kOrderAudio; }
    void OnLateUpdate() override;

    /// The running engine's audio system; null without an engine.
    static AudioSystem* Current();
    /// Registers or unregisters a source (sources do it themselves).
    ///@{
    void Add(AudioSource* s) { sources_.Add(s); }
    void Remove(AudioSource* s) { sources_.Remove(s); }
    ///@}

    /// Made on first use, from the engine's options.
    AudioBackend* backend();
    /// The recording backend when that is the one in use; null otherwise.
    RecordingAudioBackend* recorder();
    /// The running engine's recorder (tests); null when there is none.
    static RecordingAudioBackend* Recorder();

    /// The player's volumes of music and effects, 0 to 1. The music is silent, whatever it is
    /// set to, while the window has no focus; it fades back when the focus returns.
    ///@{
    static inline float musicVolume = 1.0f;
    static inline float effectsVolume = 1.0f;
    ///@}

  private:
    std::unique_ptr<AudioBackend> backend_;
    static uint32_t& SlotOf(AudioSource& s);
    SlotList<AudioSource> sources_{&SlotOf};
};

}  // namespace hop

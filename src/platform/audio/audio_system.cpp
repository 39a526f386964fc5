/*
 * Chooses the sound backend on first request and drives it once a frame. Sources reach it through
 * AudioBackend::current(), which is null without a running audio system. OnLateUpdate first lets
 * sources push their volumes, then sets the bus gains, then calls Update; the recording backend
 * renders in Update, so this order puts the frame's changes into its output.
 */
#include "hop/platform/audio/audio_system.h"

#include <vector>

#include "hop/platform/audio/audio_source.h"
#include "hop/platform/audio/mixer_backend.h"
#include "hop/platform/base/application.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/runtime/engine.h"

namespace hop {

HOP_REGISTER_SYSTEM(AudioSystem)

AudioBackend* AudioBackend::current() {
    AudioSystem* sys = AudioSystem::Current();
    return sys ? sys->backend() : nullptr;
}

AudioSystem::~AudioSystem() = default;

AudioBackend* AudioSystem::backend() {
    if (!backend_) {
        const EngineOptions& o = engine().options();
        if (!o.headless && !o.mute) backend_ = MixerAudioBackend::Open();
        // Reached when sound is off or Open failed, so backend() does not return null.
        if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
    }
    return backend_.get();
}

RecordingAudioBackend* AudioSystem::recorder() {
    return dynamic_cast<RecordingAudioBackend*>(backend());
}

RecordingAudioBackend* AudioSystem::Recorder() {
    AudioSystem* sys = AudioSystem::Current();
    return sys ? sys->recorder() : nullptr;
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

uint32_t& AudioSystem::SlotOf(AudioSource& s) { return s.systemSlot_; }

void AudioSystem::OnLateUpdate() {
    sources_.Compact();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* a = sources_[i];
        if (a && a->gameObject()->activeInHierarchy()) a->SyncVoices();
    }
    // Tests the member instead of calling backend(), so this step does not itself open a device.
    if (backend_) {
        backend_->SetBusGains(Application::isFocused() ? musicVolume : 0.0f, effectsVolume);
        backend_->Update();
    }
}

}  // namespace hop

#include "platform/audio/audio_system.h"

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_backend.h"
#include "platform/runtime/engine.h"

namespace hop {

HOP_REGISTER_SYSTEM(AudioSystem)

AudioBackend* AudioBackend::current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto* sys = e->GetSystem<AudioSystem>();
    return sys ? sys->backend() : nullptr;
}

AudioSystem::~AudioSystem() = default;

AudioBackend* AudioSystem::backend() {
    if (!backend_) {
        const EngineOptions& o = engine().options();
        if (!o.headless && !o.mute) backend_ = MixerAudioBackend::Open();
        if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
    }
    return backend_.get();
}

RecordingAudioBackend* AudioSystem::recorder() {
    return dynamic_cast<RecordingAudioBackend*>(backend());
}

RecordingAudioBackend* AudioSystem::Recorder() {
    Engine* e = Engine::Current();
    auto* sys = e ? e->GetSystem<AudioSystem>() : nullptr;
    return sys ? sys->recorder() : nullptr;
}

void AudioSystem::OnLateUpdate() {
    sources_.clear();
    Engine& e = engine();
    if (Scene* s = e.activeScene()) s->FindObjectsOfType<AudioSource>(sources_);
    e.persistentScene().FindObjectsOfType<AudioSource>(sources_);
    for (AudioSource* a : sources_) a->SyncVoices();
    if (backend_) backend_->Update();
}

}  // namespace hop

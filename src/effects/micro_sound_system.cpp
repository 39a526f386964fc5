/*
 * Plays sounds by clip name on whichever listed audio source is idle. Initialize files the scene's
 * AudioClips under their names in Clips, and Play looks names up there. It runs from Start and
 * also from Instance when that has to search for the component, so a caller that comes before
 * Start already finds the clips.
 */
#include "hop/effects/micro_sound_system.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(MicroSoundSystem)

void MicroSoundSystem::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("AudioSources", AudioSources);
    v("AudioClips", AudioClips);
}

MicroSoundSystem* MicroSoundSystem::Instance() {
    if (!instance) {
        instance = FindObjectOfType<MicroSoundSystem>();
        if (instance)
            instance->Initialize();
        else
            ReportMissingSingleton("MicroSoundSystem",
                                   "Could not locate an MicroSoundSystem object. You have to "
                                   "have exactly one MicroSoundSystem in the scene.",
                                   LogLevel::Info);
    }
    return instance.get();
}

void MicroSoundSystem::Start() {
    instance = this;
    // May repeat the work Instance has done; AddClips leaves names already registered as they are.
    Initialize();
}

void MicroSoundSystem::Initialize() {
    Debug::Log("INITIALIZATION");
    AddClips(AudioClips);
}

void MicroSoundSystem::AddClips(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::shared_ptr<AudioClip>& clip = clips[i];
        if (!clip) {
            // An unset entry (a missing asset in the scene): nothing to register under a name.
            Debug::LogWarning("MicroSoundSystem on \"" + gameObject()->name + "\": clip " +
                              std::to_string(i) + " is not set");
            continue;
        }
        Debug::Log("Adding " + clip->name);
        // The first clip with a name wins; a later one with the same name is ignored.
        Clips.try_emplace(clip->name, clip);
    }
}

AudioSource* MicroSoundSystem::GetAudioSource() const {
    // Earlier sources are preferred, and unset references are skipped.
    for (const Ref<AudioSource>& source : AudioSources)
        if (source && !source->isPlaying()) return source.get();
    return nullptr;
}

bool MicroSoundSystem::Play(std::string_view clipName) {
    AudioSource* source = GetAudioSource();
    // With every source busy the sound is dropped, not queued; the caller gets the same false as
    // for an unknown name.
    if (!source) return false;
    auto it = Clips.find(clipName);
    if (it == Clips.end() || !it->second) return false;
    source->PlayOneShot(it->second);
    return true;
}

}  // namespace hop

/*
 * Turns a component's play, pause and stop calls into voices of the current AudioBackend, keeping
 * only voice ids: main_ for the clip, shots_ for the one-shots. Awake registers the source with
 * the audio system, whose per-frame SyncVoices call then carries volume and mute changes to those
 * voices. An id of 0 means no voice, so a play that yields none leaves nothing to stop. Disabling
 * or destroying the source goes through StopAll, which clears the ids.
 */
#include "hop/platform/audio/audio_source.h"

#include "hop/platform/audio/audio_system.h"
#include "hop/platform/audio/recording_backend.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(AudioSource)

namespace {
void Tag(AudioBackend* b, const AudioSource& s, bool oneShot) {
    if (auto* rec = dynamic_cast<RecordingAudioBackend*>(b))
        rec->TagLast(s.gameObject() ? s.gameObject()->name : std::string(), oneShot);
}
}  // namespace

void AudioSource::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("clip", clip);
    v("volume", volume);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
}

void AudioSource::Awake() {
    system_ = AudioSystem::Current();
    if (system_) system_->Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    AudioBackend* b = AudioBackend::current();
    if (!b || !clip) return;
    // Overwriting main_ without this stop would leave a looping voice sounding with no id left to
    // stop it by.
    if (main_) b->Stop(main_);
    main_ = b->Play(*clip, EffectiveVolume(1), loop);
    paused_ = false;
    if (main_) Tag(b, *this, false);
    syncedVolume_ = volume;
    syncedMute_ = Muted();
}

void AudioSource::Stop() { StopAll(); }

void AudioSource::StopAll() {
    AudioBackend* b = AudioBackend::current();
    if (b) {
        if (main_) b->Stop(main_);
        for (OneShot& s : shots_)
            if (s.id) b->Stop(s.id);
    }
    // Cleared even without a backend, so a second StopAll, as when OnDestroy follows OnDisable,
    // finds only zero ids.
    main_ = 0;
    paused_ = false;
    for (OneShot& s : shots_) s = OneShot{};
}

void AudioSource::Pause() {
    AudioBackend* b = AudioBackend::current();
    if (b && main_ && !paused_) b->SetPaused(main_, true);
    paused_ = main_ != 0;
}

void AudioSource::UnPause() {
    AudioBackend* b = AudioBackend::current();
    if (b && main_ && paused_) b->SetPaused(main_, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    AudioBackend* b = AudioBackend::current();
    if (!b || !c) return;
    // Reuse a finished slot; when all are sounding, cut the oldest.
    int slot = -1;
    for (int i = 0; i < kMaxOneShots; ++i)
        if (!shots_[static_cast<std::size_t>(i)].id ||
            !b->IsPlaying(shots_[static_cast<std::size_t>(i)].id)) {
            slot = i;
            break;
        }
    if (slot < 0) {
        slot = nextShot_;
        b->Stop(shots_[static_cast<std::size_t>(slot)].id);
    }
    // If the next play finds no free slot it takes the one after this, wrapping from 7 to 0.
    nextShot_ = (slot + 1) % kMaxOneShots;
    VoiceId id = b->Play(*c, EffectiveVolume(volumeScale), false);
    // The scale is kept for SyncVoices: if volume becomes 0.5, a shot with scale 0.8 is set to
    // 0.4.
    shots_[static_cast<std::size_t>(slot)] = OneShot{id, volumeScale};
    if (id) Tag(b, *this, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    PlayOneShot(c.get(), volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioBackend* b = AudioBackend::current();
    if (!b) return false;
    // Pause leaves one-shots running, so a paused clip falls through to them instead of deciding
    // the answer.
    if (main_ && !paused_ && b->IsPlaying(main_)) return true;
    for (const OneShot& s : shots_)
        if (s.id && b->IsPlaying(s.id)) return true;
    return false;
}

void AudioSource::SyncVoices() {
    // Muted() includes the static muteAll, so flipping that switch is noticed here just like the
    // source's own mute.
    if (volume == syncedVolume_ && Muted() == syncedMute_) return;
    syncedVolume_ = volume;
    syncedMute_ = Muted();
    AudioBackend* b = AudioBackend::current();
    if (!b) return;
    if (main_) b->SetVolume(main_, EffectiveVolume(1));
    for (const OneShot& s : shots_)
        if (s.id) b->SetVolume(s.id, EffectiveVolume(s.scale));
}

void AudioSource::OnDisable() { StopAll(); }
void AudioSource::OnDestroy() {
    StopAll();
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace hop

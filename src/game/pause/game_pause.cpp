/*
 * Connects the pause panel's colliders to its actions. Start() fills the labels, looks up the
 * sounds and subscribes one pair of handlers to the listed colliders; the handlers then tell the
 * buttons apart by object name. A press only makes the sound, and the action waits for the
 * release. OnDestroy() takes the same handlers off again.
 */
#include "game/pause/game_pause.h"

#include "game/pause/pause_control.h"
#include "game/scene_sound.h"
#include "game/sound_setting.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/text/text_mesh.h"

namespace hop {

HOP_REGISTER_COMPONENT(gamePause)

void gamePause::ShowSoundLabel() {
    // Each label is optional, and its text is read back from SoundSetting, so this has to run
    // after a setting changes, not before.
    if (TextMesh* t = soundLabel.get()) t->text = SoundSetting::Label();
    if (TextMesh* t = musicLabel.get())
        t->text = SoundSetting::VolumeLabel(SoundSetting::Volume::Music);
    if (TextMesh* t = effectsLabel.get())
        t->text = SoundSetting::VolumeLabel(SoundSetting::Volume::Effects);
}

void gamePause::Start() {
    ShowSoundLabel();
    auHeli = SourceAt("Sound/heli");
    auTouch = SourceAt("Sound/touch");
    auBgs = SourceAt("Sound/bgsound");
    for (const Ref<ObserverCollider>& c : allColliders) {
        if (!c) continue;
        c->TouchDown.Subscribe({this, &gamePause::processButtonsDown});
        c->TouchUp.Subscribe({this, &gamePause::processButtonsUp});
    }
}

void gamePause::OnDestroy() {
    // The colliders may outlive the panel (a panel removed on its own): leave no handler behind.
    for (const Ref<ObserverCollider>& c : allColliders) {
        if (!c) continue;
        // Object and method together name the handler, so these pairs have to match the ones
        // Start() subscribed.
        c->TouchDown.Unsubscribe({this, &gamePause::processButtonsDown});
        c->TouchUp.Unsubscribe({this, &gamePause::processButtonsUp});
    }
}

bool gamePause::IsButton(const ObserverTouch& source, const char* name) {
    // A touch with no collider matches no name, so both handlers ignore it.
    const ObserverCollider* c = source.TouchCollider.get();
    return c && c->gameObject()->name == name;
}

void gamePause::processButtonsDown(ObserverTouch& source) {
    if (IsButton(source, "tmResume") || IsButton(source, "tmMenu") ||
        IsButton(source, "tmPlayagain") || IsButton(source, "tmSound") ||
        IsButton(source, "tmMusic") || IsButton(source, "tmEffects"))
        if (AudioSource* a = auTouch.get()) a->Play();
}

void gamePause::processButtonsUp(ObserverTouch& source) {
    if (IsButton(source, "tmResume")) {
        // PauseControl is looked for on this object; without one the release does nothing.
        if (auto* pause = GetComponent<PauseControl>()) pause->Close();
    } else if (IsButton(source, "tmSound")) {
        SoundSetting::Set(!SoundSetting::on());
        ShowSoundLabel();
    } else if (IsButton(source, "tmMusic") || IsButton(source, "tmEffects")) {
        const auto which = IsButton(source, "tmMusic") ? SoundSetting::Volume::Music
                                                       : SoundSetting::Volume::Effects;
        // The next step is computed from the volume's current percentage, so repeated taps walk
        // through the steps of that volume alone.
        SoundSetting::SetPercent(which, SoundSetting::NextStep(SoundSetting::percent(which)));
        ShowSoundLabel();
    } else if (IsButton(source, "tmPlayagain")) {
        SceneManager::LoadScene("gamePlay");
    } else if (IsButton(source, "tmMenu"))
        SceneManager::LoadScene("Menu");
}

void gamePause::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("allColliders", allColliders);
    v("trScroll", trScroll);
    v("soundLabel", soundLabel);
    v("musicLabel", musicLabel);
    v("effectsLabel", effectsLabel);
}

}  // namespace hop

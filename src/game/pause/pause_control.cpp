/*
 * Halts and resumes a run around one piece of state, the panel's own active flag, which Open(),
 * Close() and paused() all read. The button, keys, lost focus and an unplugged pad lead to Open(),
 * which freezes time, copies the HUD texts and pauses the sounds it finds playing. Close() undoes
 * this from the list Open() left, so the two have to come in pairs. The time scale is global, not
 * the panel's.
 */
#include "game/pause/pause_control.h"

#include "game/gamescene.h"
#include "game/scene_sound.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/ui_text.h"

namespace hop {

HOP_REGISTER_COMPONENT(PauseControl)

void PauseControl::Start() {
    // The panel's flag is the paused state, so a panel left visible in the scene would otherwise
    // count as a pause already begun.
    if (GameObject* p = panel.get()) p->SetActive(false);
    if (ObserverCollider* b = pauseButton.get()) {
        b->TouchDown.Subscribe({this, &PauseControl::onPauseButtonDown});
        b->TouchUp.Subscribe({this, &PauseControl::onPauseButtonUp});
    }
    auTouch_ = SourceAt("Sound/touch");
    pausedSounds_.reserve(16);
    found_.reserve(32);
}

void PauseControl::OnDestroy() {
    if (ObserverCollider* b = pauseButton.get()) {
        b->TouchDown.Unsubscribe({this, &PauseControl::onPauseButtonDown});
        b->TouchUp.Unsubscribe({this, &PauseControl::onPauseButtonUp});
    }
}

bool PauseControl::paused() const {
    const GameObject* p = panel.get();
    return p && p->activeSelf();
}

bool PauseControl::Open() {
    GameObject* p = panel.get();
    // Refusing a second opening protects pausedSounds_: the sources are paused by then, so a new
    // search would leave them out and Close() could not resume them.
    if (!p || p->activeSelf() || gamescene::isGameOver) return false;
    p->SetActive(true);
    if (ObserverCollider* b = pauseButton.get()) b->gameObject()->SetActive(false);
    Time::SetTimeScale(0);
    ShowRun();
    ShowOverlays(false);
    pausedSounds_.clear();
    found_.clear();
    // Both scenes are searched, as sounds may live in either; found_ holds plain pointers and is
    // emptied before each search.
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        if (s) s->FindObjectsOfType<AudioSource>(found_);
    // The button click that opened the panel is left to finish.
    for (AudioSource* a : found_)
        if (a != auTouch_.get() && a->isPlaying()) {
            // Only sources that were playing are kept, so Close() starts none that was silent
            // before the pause.
            a->Pause();
            pausedSounds_.emplace_back(a);
        }
    return true;
}

bool PauseControl::Close() {
    GameObject* p = panel.get();
    if (!p || !p->activeSelf()) return false;
    p->SetActive(false);
    if (ObserverCollider* b = pauseButton.get()) b->gameObject()->SetActive(true);
    Time::SetTimeScale(1);
    ShowOverlays(true);
    // A source that is gone by now yields null and is skipped.
    for (const Ref<AudioSource>& a : pausedSounds_)
        if (AudioSource* s = a.get()) s->UnPause();
    pausedSounds_.clear();
    return true;
}

void PauseControl::ShowRun() {
    if (TextMesh* t = runScore.get())
        t->text = "SCORE " + (hudScore ? hudScore->text : std::string("0"));
    if (TextMesh* t = runWorld.get()) {
        // Assigned, not appended, so reopening starts afresh: "A" with progress "B" gives "A   B".
        t->text = hudWorld ? hudWorld->text : std::string();
        // The last world has no next one: its progress line is empty.
        if (hudProgress && !hudProgress->text.empty()) t->text += "   " + hudProgress->text;
    }
}

void PauseControl::ShowOverlays(bool on) {
    for (const Ref<GameObject>& g : hideWhilePaused)
        if (GameObject* go = g.get()) go->SetActive(on);
}

void PauseControl::onPauseButtonDown(ObserverTouch&) {
    if (AudioSource* a = auTouch_.get()) a->Play();
}

void PauseControl::onPauseButtonUp(ObserverTouch&) { Open(); }

void PauseControl::Update() {
    // Once the run is over the panel cannot open: its button goes with the run.
    if (gamescene::isGameOver)
        if (ObserverCollider* b = pauseButton.get(); b && b->gameObject()->activeSelf())
            b->gameObject()->SetActive(false);
    // A game controller unplugged mid-run pauses it, as losing the window's focus does.
    if (Input::GetKeyDown(KeyCode::GamepadUnplugged) && gamescene::isGameStart) Open();
    // A pad's Start toggles the panel as the back key does.
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::GamepadStart)) return;
    // Close() returns false when the panel is down, so one press either closes it or tries to open
    // it, never both.
    if (!Close()) Open();
}

void PauseControl::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && gamescene::isGameStart) Open();
}

void PauseControl::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("panel", panel);
    v("pauseButton", pauseButton);
    v("hideWhilePaused", hideWhilePaused);
    v("hudScore", hudScore);
    v("hudWorld", hudWorld);
    v("hudProgress", hudProgress);
    v("runScore", runScore);
    v("runWorld", runWorld);
}

}  // namespace hop

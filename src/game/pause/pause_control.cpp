#include "game/pause/pause_control.h"

#include "game/gamescene.h"
#include "platform/core/game_object.h"
#include "platform/data/reflect.h"
#include "platform/data/registry.h"
#include "platform/input/input.h"
#include "platform/runtime/time.h"

namespace hop {

HOP_REGISTER_COMPONENT(PauseControl)

void PauseControl::Start() {
    if (GameObject* p = panel.get()) p->SetActive(false);
    if (ObserverCollider* b = pauseButton.get())
        b->TouchUp.Subscribe({this, &PauseControl::onPauseButtonUp});
}

void PauseControl::OnDestroy() {
    if (ObserverCollider* b = pauseButton.get())
        b->TouchUp.Unsubscribe({this, &PauseControl::onPauseButtonUp});
}

bool PauseControl::paused() const {
    const GameObject* p = panel.get();
    return p && p->activeSelf();
}

bool PauseControl::Open() {
    GameObject* p = panel.get();
    if (!p || p->activeSelf() || gamescene::isGameOver) return false;
    p->SetActive(true);
    if (ObserverCollider* b = pauseButton.get()) b->gameObject()->SetActive(false);
    Time::SetTimeScale(0);
    return true;
}

void PauseControl::onPauseButtonUp(ObserverTouch&) { Open(); }

void PauseControl::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Open();
}

void PauseControl::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && gamescene::isGameStart) Open();
}

void PauseControl::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("panel", panel);
    v("pauseButton", pauseButton);
}

}  // namespace hop

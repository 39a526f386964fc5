/*
 * Runs the game scene from the first press to the choice on the popup. Touches on the listed
 * colliders, and the string forms for callers without a touch, lead to Press and Release, which
 * act by object name: touchPlay starts the run and then hops the ball, the popup's buttons load a
 * scene. Update scrolls the view until isGameOver turns true, then measures the wait for the popup
 * from overAt_. A button press and its release are tied together by popupPressed_.
 */
#include "game/gamescene.h"

#include <utility>

#include "game/board_name_card.h"
#include "game/enemy_base.h"
#include "game/run_start.h"
#include "game/scene_sound.h"
#include "game/sound_setting.h"
#include "game/tuning.h"
#include "game/watching.h"
#include "hop/input/observer_collider.h"
#include "hop/input/observer_touch.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/runtime/random.h"
#include "hop/platform/services/services.h"
#include "hop/platform/tween/tween.h"

namespace hop {
namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void gamescene::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("titlefalse", titlefalse);
    v("tapiconfalse", tapiconfalse);
    v("ball", ball);
    v("allColliders", allColliders);
    v("cameraGo", cameraGo);
    v("tapStart", tapStart);
    v("matBg", matBg);
    v("gameBg", gameBg);
    v("popupReadyAfter", popupReadyAfter);
    v("nameCard", nameCard);
}

void gamescene::Awake() {
    // The flag is static and can still be true from the run before; left so, this scene would
    // begin as over and not scroll.
    isGameOver = false;
    StartRun();
    SoundSetting::Apply();
    Transform* base = transform()->Find("EnemyBase");
    enBase = base ? base->gameObject()->GetComponent<enemyBase>() : nullptr;
    auJump = SourceAt("Sound/jump");
    auTouch = SourceAt("Sound/touch");
    auBgs = SourceAt("Sound/bgsound");
}

void gamescene::Start() {
    Physics::SetGravity({0, tuning::kGravity, 0});
    if (gameBg && !matBg.empty())
        if (auto* r = gameBg->GetComponent<Renderer>())
            r->SetSharedMaterial(
                matBg[static_cast<std::size_t>(Random::Range(0, static_cast<int>(matBg.size())))]);
    // isGameStart still set from an earlier scene load means that play begins at once, without the
    // start press.
    if (isGameStart) {
        if (enBase) enBase->activate = true;
        Show(tapStart, false);
    }
    Subscribe(true);
}

void gamescene::OnDestroy() { Subscribe(false); }

// Guarded by subscribed_, so a repeated call, or OnDestroy without a Start before it, changes
// nothing.
void gamescene::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    using H = ObserverColliderTouchEventHandler;
    // The cast picks the touch overload. Handlers are built anew on each call, so unsubscribing
    // relies on handlers of the same object and method comparing equal.
    const H down(this,
                 static_cast<void (gamescene::*)(ObserverTouch&)>(&gamescene::processButtonsDown));
    const H up(this,
               static_cast<void (gamescene::*)(ObserverTouch&)>(&gamescene::processButtonsUp));
    for (const auto& c : allColliders) {
        if (!c) continue;
        if (on) {
            c->TouchDown.Subscribe(down);
            c->TouchUp.Subscribe(up);
        } else {
            c->TouchDown.Unsubscribe(down);
            c->TouchUp.Unsubscribe(up);
        }
    }
}

void gamescene::Update() {
    if (!isGameOver) {
        MoveCamera();
        return;
    }
    if (overAt_ < 0) overAt_ = Time::time();
    // The first run that goes to a board without the player's name asks for it (a run being
    // watched goes nowhere).
    if (nameCard && !nameAsked_ && Time::time() - overAt_ >= popupReadyAfter &&
        !Watching::active() && Services::board().NeedsPlayerName()) {
        // Set before the card shows, so closing it without a name does not bring it back in this
        // scene.
        nameAsked_ = true;
        nameCard->Show();
    }
}

// overAt_ is still -1 between the game over and the next Update; without the test for it,
// Time::time() + 1 would count as the wait and the buttons could act at once.
bool gamescene::popupReady() const {
    return isGameOver && overAt_ >= 0 && Time::time() - overAt_ >= popupReadyAfter &&
           !(nameCard && nameCard->shown());
}

void gamescene::MoveCamera() {
    translation = Time::deltaTime() * cameraSpeed;
    const float h = cameraGo ? cameraGo->transform()->position().y : 0.0f;
    transform()->Translate(translation, h, 0);
}

void gamescene::processButtonsDown(ObserverTouch& source) {
    if (!source.TouchCollider) return;
    const std::string& name = source.TouchCollider->gameObject()->name;
    // The play area takes every finger: a second thumb hops while the first one rests.
    if (name == "touchPlay") source.AllowManyTouches = true;
    Press(name, false);
}

void gamescene::processButtonsUp(ObserverTouch& source) {
    if (!source.TouchCollider) return;
    Release(source.TouchCollider->gameObject()->name);
}

void gamescene::processButtonsDown(const std::string& source) { Press(source, true); }
void gamescene::processButtonsUp(const std::string& source) { Release(source); }

void gamescene::Press(const std::string& name, bool hideTitle) {
    const bool play = name == "touchPlay";
    if (name == "btnMenu" || name == "btnPlayagain") {
        // Kept for Release, which loads a scene only after a press accepted here. A refused press
        // returns before the sound.
        popupPressed_ = popupReady();
        if (!popupPressed_) return;  // the popup is not fully shown: the press is not a choice
    }
    if (AudioSource* s = (play ? auJump : auTouch).get()) s->Play();
    if (!play) return;
    if (!isGameStart) {
        isGameStart = true;
        if (enBase) enBase->activate = true;
        Show(tapStart, false);
        // The first press only starts the run; hopping begins with the next.
        return;
    }
    if (hideTitle) {
        Show(tapiconfalse, false);
        Show(titlefalse, false);
    }
    if (!ball) return;
    // The velocity is set, not added to, so a hop is equally strong out of a fall or a climb.
    if (auto* body = ball->GetComponent<Rigidbody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetVelocity({0, tuning::kHopSpeed, 0});
    }
    // The present x and y are passed as the target too, so the tween turns the ball about z alone.
    const Vector3 e = ball->transform()->eulerAngles();
    Tween::RotateTo(ball.get(), {e.x, e.y, tuning::kTiltOnTap}, tuning::kTiltOnTapTime,
                    {.ease = TweenEase::Linear, .space = Space::World});
}

void gamescene::Release(const std::string& name) {
    if (name == "btnMenu" || name == "btnPlayagain") {
        // Reading the mark also clears it, so one press allows one release. With popupReadyAfter
        // at 1.5, a press 1.0 s after the game over and its release at 2.0 s do nothing.
        if (!std::exchange(popupPressed_, false)) return;
    }
    if (name == "btnMenu") {
        SceneManager::LoadScene("menu");
    } else if (name == "btnPlayagain") {
        SceneManager::LoadScene("gamePlay");
    } else if (name == "touchPlay" && ball) {
        const Vector3 e = ball->transform()->eulerAngles();
        Tween::RotateTo(ball.get(), {e.x, e.y, tuning::kTiltOnRelease}, tuning::kTiltOnReleaseTime,
                        {.ease = TweenEase::Linear, .space = Space::World});
    }
}

HOP_REGISTER_COMPONENT(gamescene)

}  // namespace hop

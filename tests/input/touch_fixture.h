#pragma once
// A scene for driving the touch tracker through the real input path: a 256x256 screen, an
// orthographic camera at (10, 5, -10) with half-height 8, so one pixel is 1/16 world unit and
// screen (sx, sy) maps exactly to world (sx / 16 + 2, sy / 16 - 3); a tracker; helpers to add
// buttons, press fingers at world points and record the events raised.
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "hop/input/drag_observer.h"
#include "hop/input/observer_collider.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/render/camera.h"

namespace hop::test {

class TouchTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(256, 256);
        GameObject* camGo = Make("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({10, 5, -10});
        cam = camGo->AddComponent<Camera>();
        cam->orthographicSize = 8;
        observer = MakeObserver();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::SetSize(540, 960);
        Application::SetIsEditor(false);
    }

    // The tracker's fields are set before it wakes, as a scene file would.
    DragObserver* MakeObserver(bool emulateMouse = false, const char* name = "DragObserver") {
        GameObject* go = Make(name);
        go->SetActive(false);
        auto* o = go->AddComponent<DragObserver>();
        o->Cam = cam;
        o->EmulateMouse = emulateMouse;
        go->SetActive(true);
        return o;
    }

    ObserverCollider* Button(const char* name, Vector3 pos, Vector3 size = {2, 1, 0}) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<ObserverCollider>();
        c->SetColliderSize(size);
        return c;
    }

    static Vector2 At(float wx, float wy) { return {(wx - 2) * 16, (wy + 3) * 16}; }
    void Down(int id, float wx, float wy) { engine->input().FingerDown(id, At(wx, wy)); }
    void MoveTo(int id, float wx, float wy) { engine->input().FingerMove(id, At(wx, wy)); }
    void Up(int id) { engine->input().FingerUp(id); }
    void Frame() { engine->Frame(); }
    // Presses and releases one finger at world (x, y); the name of the collider it began on, or
    // "" for none.
    std::string PressAt(float x, float y) {
        Down(99, x, y);
        Frame();
        const int k = observer->GetFirstTouch();
        const ObserverTouch* r =
            k >= 0 ? &observer->Touches()[static_cast<std::size_t>(k)] : nullptr;
        std::string hit = r && r->TouchCollider ? r->TouchCollider->gameObject()->name : "";
        Up(99);
        Frame();
        return hit;
    }

    // Records "<label>:<kind>#<TouchId>" for every event of the collider (label: its name).
    void Watch(ObserverCollider* c) {
        const std::string& n = c->gameObject()->name;
        Record(c->TouchDown, n + ":Down");
        Record(c->BeginMove, n + ":BeginMove");
        Record(c->Moving, n + ":Moving");
        Record(c->EndMove, n + ":EndMove");
        Record(c->TouchUp, n + ":Up");
    }
    void WatchNC(DragObserver* o) {
        Record(o->NCTouchDown, "NC:Down");
        Record(o->NCBeginMove, "NC:BeginMove");
        Record(o->NCMoving, "NC:Moving");
        Record(o->NCEndMove, "NC:EndMove");
        Record(o->NCTouchUp, "NC:Up");
    }
    void Record(ObserverColliderTouchEvent& e, std::string label) {
        e += ObserverColliderTouchEventHandler::FromCallable([this, label](ObserverTouch& t) {
            events.push_back(label + "#" + std::to_string(t.TouchId));
        });
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    Camera* cam = nullptr;
    DragObserver* observer = nullptr;
    std::vector<std::string> events;
};

}  // namespace hop::test

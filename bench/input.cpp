// Cost of the touch tracker's per-frame update: 8 touches down (half of them moving each frame)
// over 50 registered colliders, with the registry test alone and with the physics ray as well,
// the colliders at the root or under a two-level parent, against the same scene with no touches;
// and hit tests over 50 to 5,000 colliders, still or some of them moving.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "hop/input/drag_observer.h"
#include "hop/input/observer_collider.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/runtime/engine.h"

namespace {

struct TouchScene {
    hop::Engine engine;
    hop::DragObserver* observer = nullptr;
    int raised = 0;

    TouchScene(int colliders, bool physics, bool nested = false) {
        hop::Debug::SetQuiet(true);
        hop::Screen::SetSize(540, 960);
        hop::Scene& scene = engine.CreateScene("bench");
        hop::GameObject* camGo = scene.CreateGameObject("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<hop::Camera>();
        hop::GameObject* go = scene.CreateGameObject("DragObserver");
        go->SetActive(false);
        observer = go->AddComponent<hop::DragObserver>();
        observer->Cam = cam;
        observer->UsePhysics = physics;
        go->SetActive(true);
        // Nested: the buttons sit in a group inside a panel, offsets that cancel out.
        hop::Transform* group = nullptr;
        if (nested) {
            hop::Transform* panel = scene.CreateGameObject("panel")->transform();
            panel->SetPosition({1, 0.5f, 0});
            group = scene.CreateGameObject("group")->transform();
            group->SetParent(panel, false);
            group->SetLocalPosition({-1, -0.5f, 0});
        }
        // A 10 x 5 grid of buttons over the view, at varied depths.
        for (int i = 0; i < colliders; ++i) {
            hop::GameObject* b = scene.CreateGameObject("button");
            if (group) b->transform()->SetParent(group, false);
            b->transform()->SetPosition({-2.5f + static_cast<float>(i % 10) * 0.55f,
                                         -4.0f + static_cast<float>(i / 10) * 1.8f,
                                         static_cast<float>(i % 7) * 0.1f});
            auto* c = b->AddComponent<hop::ObserverCollider>();
            c->SetColliderSize({0.5f, 1.5f, 0});
            if (physics) b->AddComponent<hop::BoxCollider>()->size = {0.5f, 1.5f, 1};
            c->TouchDown += hop::ObserverColliderTouchEventHandler(this, &TouchScene::Count);
            c->Moving += hop::ObserverColliderTouchEventHandler(this, &TouchScene::Count);
        }
        engine.Frame();
    }
    void Count(hop::ObserverTouch&) { ++raised; }
    hop::Vector2 FingerPos(int f, int frame) const {
        return {40.0f + 60.0f * static_cast<float>(f),
                200.0f + 80.0f * static_cast<float>(f % 4) + static_cast<float>(frame % 8)};
    }
};

void BM_TrackerFrame8Touches50Colliders(benchmark::State& state) {
    TouchScene s(50, state.range(0) != 0, state.range(1) != 0);
    for (int f = 0; f < 8; ++f) s.engine.input().FingerDown(f, s.FingerPos(f, 0));
    s.engine.Frame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int f = frame % 2; f < 8; f += 2)
            s.engine.input().FingerMove(f, s.FingerPos(f, frame));
        s.engine.Frame();
    }
    benchmark::DoNotOptimize(s.raised);
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_TrackerFrame8Touches50Colliders)
    ->ArgNames({"physics", "nested"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1});

void BM_TrackerFrameNoTouches50Colliders(benchmark::State& state) {
    TouchScene s(50, false, state.range(0) != 0);
    for (auto _ : state) s.engine.Frame();
}
BENCHMARK(BM_TrackerFrameNoTouches50Colliders)->ArgName("nested")->Arg(0)->Arg(1);

// Hit tests against many colliders: `n` buttons tiling the view (a square grid of them, each
// nine tenths of its cell, at varied depths), with 8 touches moving each frame or none. A hit
// test's cost is (frame with touches - frame without) / 8.
struct TiledButtons {
    hop::Engine engine;
    hop::DragObserver* observer = nullptr;
    std::vector<hop::Transform*> buttons;
    explicit TiledButtons(int n) {
        hop::Debug::SetQuiet(true);
        hop::Screen::SetSize(540, 960);
        hop::Scene& scene = engine.CreateScene("bench");
        hop::GameObject* camGo = scene.CreateGameObject("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<hop::Camera>();
        hop::GameObject* go = scene.CreateGameObject("DragObserver");
        go->SetActive(false);
        observer = go->AddComponent<hop::DragObserver>();
        observer->Cam = cam;
        observer->UsePhysics = false;
        go->SetActive(true);
        const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n) * 0.5625f)));
        const int rows = (n + cols - 1) / cols;
        const float w = 5.625f / static_cast<float>(cols), h = 10.0f / static_cast<float>(rows);
        for (int i = 0; i < n; ++i) {
            hop::GameObject* b = scene.CreateGameObject("button");
            b->transform()->SetPosition({-2.8125f + (static_cast<float>(i % cols) + 0.5f) * w,
                                         -5.0f + (static_cast<float>(i / cols) + 0.5f) * h,
                                         static_cast<float>(i % 7) * 0.1f});
            b->AddComponent<hop::ObserverCollider>()->SetColliderSize({0.9f * w, 0.9f * h, 0});
            buttons.push_back(b->transform());
        }
        engine.Frame();
    }
};

void BM_HitTestFrame(benchmark::State& state) {
    TiledButtons s(static_cast<int>(state.range(0)));
    const bool touches = state.range(1) != 0;
    auto at = [](int f, int frame) {
        return hop::Vector2{40.0f + 60.0f * static_cast<float>(f),
                            100.0f + 97.0f * static_cast<float>(f) + static_cast<float>(frame % 8)};
    };
    if (touches)
        for (int f = 0; f < 8; ++f) s.engine.input().FingerDown(f, at(f, 0));
    s.engine.Frame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (touches)
            for (int f = 0; f < 8; ++f) s.engine.input().FingerMove(f, at(f, frame));
        s.engine.Frame();
    }
}
BENCHMARK(BM_HitTestFrame)
    ->ArgNames({"colliders", "touches"})
    ->ArgsProduct({{50, 500, 5000}, {0, 1}});

// The same 8 moving touches while 16 of the buttons (spread over the registry) move a little each
// frame, up and back: the registry re-reads and re-files only those. Against BM_HitTestFrame's
// frame with touches, the difference is the cost of 16 moves.
void BM_HitTestFrameMovingColliders(benchmark::State& state) {
    TiledButtons s(static_cast<int>(state.range(0)));
    auto at = [](int f, int frame) {
        return hop::Vector2{40.0f + 60.0f * static_cast<float>(f),
                            100.0f + 97.0f * static_cast<float>(f) + static_cast<float>(frame % 8)};
    };
    for (int f = 0; f < 8; ++f) s.engine.input().FingerDown(f, at(f, 0));
    s.engine.Frame();
    const std::size_t stride = s.buttons.size() / 16;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const float step = (frame % 2) ? 0.01f : -0.01f;
        for (std::size_t i = 0; i < 16; ++i) s.buttons[i * stride]->Translate(step, 0, 0);
        for (int f = 0; f < 8; ++f) s.engine.input().FingerMove(f, at(f, frame));
        s.engine.Frame();
    }
}
BENCHMARK(BM_HitTestFrameMovingColliders)->ArgName("colliders")->Arg(50)->Arg(500)->Arg(5000);

// The same 8 moving touches while one button in the middle of the registry comes to the front
// (z -1) and goes back each frame: the order changes over half the registry, so the grid is
// built afresh; a change of depth among neighbours files only the places that changed.
void BM_HitTestFrameDepthChange(benchmark::State& state) {
    TiledButtons s(static_cast<int>(state.range(0)));
    auto at = [](int f, int frame) {
        return hop::Vector2{40.0f + 60.0f * static_cast<float>(f),
                            100.0f + 97.0f * static_cast<float>(f) + static_cast<float>(frame % 8)};
    };
    for (int f = 0; f < 8; ++f) s.engine.input().FingerDown(f, at(f, 0));
    s.engine.Frame();
    hop::Transform* t = s.buttons[s.buttons.size() / 2];
    const hop::Vector3 home = t->position();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        t->SetPosition((frame % 2) ? hop::Vector3{home.x, home.y, -1} : home);
        for (int f = 0; f < 8; ++f) s.engine.input().FingerMove(f, at(f, frame));
        s.engine.Frame();
    }
}
BENCHMARK(BM_HitTestFrameDepthChange)->ArgName("colliders")->Arg(50)->Arg(500)->Arg(5000);

}  // namespace

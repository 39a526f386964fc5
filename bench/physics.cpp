// Physics steps and queries on a headless engine.
#include "hop/platform/physics/physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/runtime/engine.h"

namespace {

using namespace hop;

// Times physics work by calling PhysicsWorld::Step or a Physics query directly, not through whole
// engine frames, so other systems stay out of the figures. Each benchmark builds its own World,
// fills it with colliders and bodies, and only then enters the timed loop. Steps have a fixed
// length of 1/60 s, so the simulated motion doesn't depend on how fast the machine runs.
constexpr float kDt = 1.0f / 60.0f;

struct World {
    std::unique_ptr<Engine> engine;
    Scene* scene;
    PhysicsWorld* physics;
    World() {
        Debug::SetQuiet(true);
        engine = std::make_unique<Engine>();
        scene = &engine->CreateScene("bench");
        physics = engine->GetSystem<PhysicsWorld>();
        Physics::SetGravity({0, -25, 0});
    }
    // Adds no Rigidbody, so the box stays put as scenery. The scene keeps the object; the returned
    // pointer is only for further set-up.
    GameObject* Box(Vector3 at, Vector3 size, bool trigger = false, Transform* parent = nullptr) {
        GameObject* go = scene->CreateGameObject("Box", parent);
        go->transform()->SetPosition(at);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return go;
    }
};

// The game's case: one ball, parented to a scrolling object, among 50 static obstacles (each a
// pair of solid posts and a score gate between them).
void BM_StepBallAmongObstacles(benchmark::State& state) {
    World w;
    GameObject* scroller = w.scene->CreateGameObject("Scroller");
    for (int i = 0; i < 50; ++i) {
        // Obstacles stand at x = 3, 7, ... 199. The posts cover y from -4.5 to -1.5 and from 1.5
        // to 4.5, and the trigger fills the gap.
        const float x = 3.0f + i * 4.0f;
        w.Box({x, -3, 0}, {1, 3, 1});
        w.Box({x, 3, 0}, {1, 3, 1});
        w.Box({x, 0, 0}, {0.2f, 3, 1}, true);
    }
    GameObject* ball = w.scene->CreateGameObject("Ball", scroller->transform());
    auto* rb = ball->AddComponent<Rigidbody>();
    // With x frozen, the solver moves the ball only vertically; its sideways travel comes from the
    // parent's Translate.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezeRotation);
    ball->AddComponent<CircleCollider>()->radius = 0.3f;
    int n = 0;
    for (auto _ : state) {
        scroller->transform()->Translate(7 * kDt, 0, 0);
        if (++n % 20 == 0) rb->SetVelocity({0, 10, 0});
        // Just past the last obstacle at 199 the run starts over, so long runs keep meeting
        // obstacles. At 7/60 unit a step that is about every 1,715 steps.
        if (scroller->transform()->position().x > 200)
            scroller->transform()->SetPosition({0, 0, 0});
        w.physics->Step(kDt);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepBallAmongObstacles);

// 500 dynamic bodies piled in a container, kept awake so that every step solves the pile.
void BM_Step500DynamicBodies(benchmark::State& state) {
    World w;
    w.physics->world().SetAllowSleeping(false);
    w.Box({0, -1, 0}, {40, 1, 1});
    w.Box({-20, 10, 0}, {1, 24, 1});
    w.Box({20, 10, 0}, {1, 24, 1});
    for (int i = 0; i < 500; ++i) {
        GameObject* go = w.scene->CreateGameObject("Body");
        // Rows of 36 from x = -18 to 17, inside walls whose inner faces are at -19.5 and 19.5.
        // Shapes 0.9 wide on a spacing of 1 by 1.1 start without overlap; the 14th and last row is
        // at y = 15.3, below the wall tops at 22.
        go->transform()->SetPosition({-18.0f + (i % 36), 1.0f + (i / 36) * 1.1f, 0});
        go->AddComponent<Rigidbody>();
        if (i % 2)
            go->AddComponent<CircleCollider>()->radius = 0.45f;
        else
            go->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 1};
    }
    for (int i = 0; i < 120; ++i) w.physics->Step(kDt);  // let the pile form
    for (auto _ : state) w.physics->Step(kDt);
    state.SetItemsProcessed(state.iterations());
    // Read once after the loop, so it is the final step's count; Box2D includes pairs whose
    // bounding boxes overlap without touching.
    state.counters["contacts"] = static_cast<double>(w.physics->world().GetContactCount());
}
BENCHMARK(BM_Step500DynamicBodies)->Unit(benchmark::kMicrosecond);

// The touch tracker's query: a view-axis ray under a point, among 150 colliders.
void BM_ViewAxisRaycastNonAlloc(benchmark::State& state) {
    World w;
    // Boxes 2 wide on a spacing of 1 overlap, so the ray at (5.2, 4.7) passes through four:
    // columns 5 and 6 in rows 4 and 5. That fits the 16-entry buffer.
    for (int i = 0; i < 150; ++i) w.Box({(i % 15) * 1.0f, (i / 15) * 1.0f, i * 0.01f}, {2, 2, 1});
    w.physics->Step(kDt);
    RaycastHit hits[16];
    const Ray ray({5.2f, 4.7f, -10}, {0, 0, 1});
    int found = 0;
    for (auto _ : state) {
        found = Physics::RaycastNonAlloc(ray, hits, 16, 300, -1);
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = found;
}
BENCHMARK(BM_ViewAxisRaycastNonAlloc);

}  // namespace

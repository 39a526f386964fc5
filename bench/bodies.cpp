// Awake kinematic bodies at 1,000 to 100,000: the engine's frame (a Rigidbody and a BoxCollider on
// each object, placed as bench/scale.cpp places them) beside Box2D alone stepping the same bodies
// (one kinematic body with one box fixture each, at the same places). Sleeping is off in both
// worlds, so every step moves every body through the solver and the broad-phase as an awake one;
// "per_object" is the frame's (or the step's) time divided by the count.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/runtime/engine.h"

namespace {

hop::Vector3 Place(int i) {
    return {static_cast<float>(i % 316) * 2.0f, static_cast<float>(i / 316) * 2.0f, 0};
}

void PerObject(benchmark::State& state, int n) {
    state.counters["per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_KinematicAwakeEngine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    hop::Debug::SetQuiet(true);
    hop::Engine engine;
    hop::Scene& scene = engine.CreateScene("bench");
    hop::PhysicsWorld::Current()->world().SetAllowSleeping(false);
    for (int i = 0; i < n; ++i) {
        hop::GameObject* go = scene.CreateGameObject("o");
        go->transform()->SetPosition(Place(i));
        go->AddComponent<hop::Rigidbody>()->isKinematic = true;
        go->AddComponent<hop::BoxCollider>();
    }
    engine.Frame();
    engine.Frame();
    for (auto _ : state) engine.Frame();
    PerObject(state, n);
}

void BM_KinematicAwakeBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world({0, -9.81f});
    world.SetAllowSleeping(false);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);  // a BoxCollider's default unit size
    for (int i = 0; i < n; ++i) {
        b2BodyDef d;
        d.type = b2_kinematicBody;
        const hop::Vector3 p = Place(i);
        d.position = {p.x, p.y};
        world.CreateBody(&d)->CreateFixture(&box, 1.0f);
    }
    const float dt = hop::Time::fixedDeltaTime();
    world.Step(dt, 8, 3);  // the engine's iterations
    for (auto _ : state) world.Step(dt, 8, 3);
    PerObject(state, n);
}

#define HOP_BODIES(fn) \
    BENCHMARK(fn)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)
HOP_BODIES(BM_KinematicAwakeEngine);
HOP_BODIES(BM_KinematicAwakeBox2D);

}  // namespace

// How the engine's frame and its set-up and tear-down grow with the number of objects: moving
// sprites (a quad renderer and a behaviour that moves it each Update), resting box colliders and
// resting kinematic bodies, at 100 to 100,000 of each. The per-object counter ("per_object") is
// the frame time divided by the count; it should stay flat as the count grows. Headless: the
// render system has no target, so the frame measures the engine's bookkeeping, not drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/runtime/engine.h"

namespace {

using namespace hop;

class Mover : public Behaviour {
  public:
    float phase = 0;
    void Update() override {
        phase += 0.01f;
        Vector3 p = transform()->localPosition();
        p.y = phase;
        transform()->SetLocalPosition(p);
    }
};

enum class Kind { Sprite, Collider, Body };

// Objects on a grid, one unit apart, so that no two shapes touch.
GameObject* Make(Scene& scene, Kind kind, int i, const std::shared_ptr<Mesh>& quad) {
    GameObject* go = scene.CreateGameObject("o");
    go->transform()->SetPosition(
        {static_cast<float>(i % 316) * 2.0f, static_cast<float>(i / 316) * 2.0f, 0});
    switch (kind) {
        case Kind::Sprite:
            go->AddComponent<MeshFilter>()->mesh = quad;
            go->AddComponent<MeshRenderer>();
            go->AddComponent<Mover>();
            break;
        case Kind::Collider:
            go->AddComponent<BoxCollider>();
            break;
        case Kind::Body:
            go->AddComponent<Rigidbody>()->isKinematic = true;
            go->AddComponent<BoxCollider>();
            break;
    }
    return go;
}

struct Fixture {
    std::unique_ptr<Engine> engine;
    Scene* scene;
    std::shared_ptr<Mesh> quad = Mesh::Quad();
    Fixture() {
        Debug::SetQuiet(true);
        engine = std::make_unique<Engine>();
        scene = &engine->CreateScene("bench");
    }
};

void Frame(benchmark::State& state, Kind kind) {
    const int n = static_cast<int>(state.range(0));
    Fixture f;
    for (int i = 0; i < n; ++i) Make(*f.scene, kind, i, f.quad);
    f.engine->Frame();
    f.engine->Frame();
    for (auto _ : state) f.engine->Frame();
    state.counters["per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Creating `n` objects in a live scene (Awake, OnEnable, physics registration), then, untimed,
// destroying them.
void Setup(benchmark::State& state, Kind kind) {
    const int n = static_cast<int>(state.range(0));
    Fixture f;
    std::vector<GameObject*> made(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            made[static_cast<std::size_t>(i)] = Make(*f.scene, kind, i, f.quad);
        state.PauseTiming();
        for (GameObject* go : made) Destroy(go);
        f.engine->Frame();
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Destroying `n` objects (Destroy on each, then the frame that carries it out).
void Teardown(benchmark::State& state, Kind kind) {
    const int n = static_cast<int>(state.range(0));
    Fixture f;
    std::vector<GameObject*> made(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            made[static_cast<std::size_t>(i)] = Make(*f.scene, kind, i, f.quad);
        f.engine->Frame();
        state.ResumeTiming();
        for (GameObject* go : made) Destroy(go);
        f.engine->Frame();
    }
    state.counters["per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameMovingSprites(benchmark::State& s) { Frame(s, Kind::Sprite); }
void BM_FrameBoxColliders(benchmark::State& s) { Frame(s, Kind::Collider); }
void BM_FrameKinematicBodies(benchmark::State& s) { Frame(s, Kind::Body); }
void BM_SetupSprites(benchmark::State& s) { Setup(s, Kind::Sprite); }
void BM_SetupBoxColliders(benchmark::State& s) { Setup(s, Kind::Collider); }
void BM_SetupKinematicBodies(benchmark::State& s) { Setup(s, Kind::Body); }
void BM_TeardownSprites(benchmark::State& s) { Teardown(s, Kind::Sprite); }
void BM_TeardownBoxColliders(benchmark::State& s) { Teardown(s, Kind::Collider); }
void BM_TeardownKinematicBodies(benchmark::State& s) { Teardown(s, Kind::Body); }

#define HOP_SCALE(fn) \
    BENCHMARK(fn)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond)
HOP_SCALE(BM_FrameMovingSprites);
HOP_SCALE(BM_FrameBoxColliders);
HOP_SCALE(BM_FrameKinematicBodies);
HOP_SCALE(BM_SetupSprites);
HOP_SCALE(BM_SetupBoxColliders);
HOP_SCALE(BM_SetupKinematicBodies);
HOP_SCALE(BM_TeardownSprites);
HOP_SCALE(BM_TeardownBoxColliders);
HOP_SCALE(BM_TeardownKinematicBodies);

}  // namespace

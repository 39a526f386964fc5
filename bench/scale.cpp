// How the engine's frame and its set-up and tear-down grow with the number of objects: moving
// sprites (a quad renderer and a behaviour that moves it each Update), resting box colliders,
// resting (asleep) kinematic bodies and moving (awake) ones, at 100 to 100,000 of each; beside
// them Box2D alone stepping the same awake bodies, the peer of the awake rows. The per-object
// counter ("per_object") is the frame time divided by the count; it should stay flat as the count
// grows. Headless: the render system has no target, so the frame measures the engine's bookkeeping,
// not drawing.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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

enum class Kind { Sprite, Collider, Body, MovingBody };

// Where object `i` stands: a grid, two units apart, so that no two shapes touch.
Vector3 GridPoint(int i) {
    return {static_cast<float>(i % 316) * 2.0f, static_cast<float>(i / 316) * 2.0f, 0};
}
// The velocity of moving body `i` (units a second): all alike, so that the grid keeps its gaps.
const b2Vec2 kBodyVelocity{0.5f, 0.25f};

GameObject* Make(Scene& scene, Kind kind, int i, const std::shared_ptr<Mesh>& quad,
                 Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject("o", parent);
    go->transform()->SetPosition(GridPoint(i));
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
        case Kind::MovingBody: {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = true;
            rb->SetVelocity({kBodyVelocity.x, kBodyVelocity.y, 0});
            go->AddComponent<BoxCollider>();
            break;
        }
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

// Box2D by itself stepping what BM_FrameMovingKinematicBodies steps: `n` kinematic bodies with a
// unit box each (the fixture the engine makes for a BoxCollider), at the same places and
// velocities, one 1/60 s step an iteration with the engine's iteration counts.
void BM_Box2DMovingKinematicBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, -9.81f));
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    for (int i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        const Vector3 p = GridPoint(i);
        def.position = {p.x, p.y};
        def.linearVelocity = kBodyVelocity;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    world.Step(1.0f / 60.0f, 8, 3);
    world.Step(1.0f / 60.0f, 8, 3);
    for (auto _ : state) world.Step(1.0f / 60.0f, 8, 3);
    state.counters["per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Creating `n` objects in a live scene (Awake, OnEnable, physics registration), then, untimed,
// destroying them. With `parented`, all of them are children of one object.
void Setup(benchmark::State& state, Kind kind, bool parented = false) {
    const int n = static_cast<int>(state.range(0));
    Fixture f;
    Transform* parent = parented ? f.scene->CreateGameObject("parent")->transform() : nullptr;
    std::vector<GameObject*> made(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            made[static_cast<std::size_t>(i)] = Make(*f.scene, kind, i, f.quad, parent);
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
void BM_FrameMovingKinematicBodies(benchmark::State& s) { Frame(s, Kind::MovingBody); }
void BM_SetupSprites(benchmark::State& s) { Setup(s, Kind::Sprite); }
void BM_SetupBoxColliders(benchmark::State& s) { Setup(s, Kind::Collider); }
void BM_SetupKinematicBodies(benchmark::State& s) { Setup(s, Kind::Body); }
void BM_SetupKinematicBodiesUnderParent(benchmark::State& s) { Setup(s, Kind::Body, true); }
void BM_TeardownSprites(benchmark::State& s) { Teardown(s, Kind::Sprite); }
void BM_TeardownBoxColliders(benchmark::State& s) { Teardown(s, Kind::Collider); }
void BM_TeardownKinematicBodies(benchmark::State& s) { Teardown(s, Kind::Body); }

#define HOP_SCALE(fn) \
    BENCHMARK(fn)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond)
HOP_SCALE(BM_FrameMovingSprites);
HOP_SCALE(BM_FrameBoxColliders);
HOP_SCALE(BM_FrameKinematicBodies);
HOP_SCALE(BM_FrameMovingKinematicBodies);
HOP_SCALE(BM_Box2DMovingKinematicBodies);
HOP_SCALE(BM_SetupSprites);
HOP_SCALE(BM_SetupBoxColliders);
HOP_SCALE(BM_SetupKinematicBodies);
HOP_SCALE(BM_SetupKinematicBodiesUnderParent);
HOP_SCALE(BM_TeardownSprites);
HOP_SCALE(BM_TeardownBoxColliders);
HOP_SCALE(BM_TeardownKinematicBodies);

}  // namespace

// Lifecycle order, active/enabled semantics and deferred destruction.
#include <algorithm>
#include <string>
#include <vector>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/platform/core/scene_manager.h"

namespace hop::test {
namespace {

// Runs small behaviours that append each hook call to this shared log, then compares the log with
// the expected order. Hooks fire from AddComponent, SetActive, SetEnabled, the destroy calls and
// engine frames, so a test clears the log between steps to see what one step caused. Refs show
// whether an object still exists without keeping it alive. Later tests destroy objects or replace
// the scene from inside a hook, where the engine is still walking its lists.
std::vector<std::string> gLog;

// Logs each hook under its id. On an active object in the live scene, Awake and OnEnable run
// inside AddComponent, so they are logged as "p" even if the caller renames the probe straight
// afterwards.
class Probe : public Behaviour {
  public:
    std::string id = "p";
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

class Spawner : public Behaviour {
  public:
    Probe* spawned = nullptr;
    void Update() override {
        // The check limits this to one probe; otherwise every update would add another.
        if (!spawned) {
            spawned = gameObject()->AddComponent<Probe>();
            spawned->id = "s";
        }
    }
};

class LifecycleTest : public EngineTest {
  protected:
    // The log is global and would carry entries over from an earlier test in the same process.
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
    }
};

TEST_F(LifecycleTest, OrderAcrossFramesAndEndOfFrameDestroy) {
    auto* p = Make("A")->AddComponent<Probe>();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine->Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                              "p.LateUpdate"}));
    gLog.clear();
    Ref<Probe> ref(p);
    // The object still gets Update and LateUpdate in the coming frame; OnDisable and OnDestroy
    // follow when that frame ends.
    Destroy(p->gameObject());
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    engine->Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent->transform());
    parent->SetActive(false);
    child->AddComponent<Probe>();
    engine->RunFrames(2);
    EXPECT_TRUE(gLog.empty()) << "no Awake, Start or Update under an inactive parent";
    // Activating the parent wakes the child at once, but Start waits for the next frame. That
    // makes Start the third entry, index 2, after Awake and OnEnable.
    parent->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine->Frame();
    EXPECT_EQ(gLog.back(), "p.LateUpdate");
    EXPECT_EQ(gLog[2], "p.Start");
    gLog.clear();
    parent->SetActive(false);
    engine->Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotStarted) {
    auto* p = Make("A")->AddComponent<Probe>();
    // AddComponent has already run Awake and OnEnable, so disabling adds OnDisable, and the frame
    // then adds no Start.
    p->SetEnabled(false);
    engine->Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    gLog.clear();
    // Enabling again repeats OnEnable but not Awake, and the Start held back until now runs before
    // the first Update.
    p->SetEnabled(true);
    engine->Frame();
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    auto* s = Make("A")->AddComponent<Spawner>();
    // The probe is added during this frame's Update and gets neither Start nor LateUpdate in it.
    engine->Frame();
    // Awake and OnEnable run inside AddComponent, before the caller names the probe.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine->Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable", "s.Start", "s.Update",
                                              "s.LateUpdate"}));
    ASSERT_NE(s->spawned, nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateAndDelayedDestroy) {
    GameObject* a = Make("A");
    Ref<GameObject> ra(a), rb(Make("B", a->transform()));
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb) << "children go with their parent";

    engine->SetFrameTime(0.1f);
    Ref<GameObject> late(Make("Late"));
    // At 0.1 s a frame, two frames reach 0.2 s and the object lives; the third reaches 0.3 s, past
    // the 0.25 s delay.
    Destroy(late.get(), 0.25f);
    engine->RunFrames(2);
    EXPECT_TRUE(late);
    engine->Frame();
    EXPECT_FALSE(late);
}

// Its hooks only count, so they allocate nothing themselves; a Probe would build strings and grow
// the log.
class Quiet : public Behaviour {
  public:
    int n = 0;
    void Update() override { ++n; }
    void LateUpdate() override { ++n; }
};

TEST_F(LifecycleTest, SteadyFrameOfPlainBehavioursAllocatesNothing) {
    for (int i = 0; i < 100; ++i) Make("A")->AddComponent<Quiet>();
    Destroy(Make("Gone"));
    // These frames let the pending Starts and the destruction of "Gone" finish before counting
    // begins.
    engine->RunFrames(3);
    AllocCounter count;
    engine->RunFrames(5);
    EXPECT_EQ(count.allocations(), 0u);
}

// Destroys itself at once from inside one of its own hooks.
class SelfDestroyer : public Behaviour {
  public:
    std::string in;
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void OnDisable() override { Hook("OnDisable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void OnDestroy() override { Hook("OnDestroy"); }

  private:
    void Hook(const char* name) {
        // The entry is written before the destroy call, after which no member may be touched
        // because the object may be gone.
        gLog.push_back(name);
        if (in == name) DestroyImmediate(this);
    }
};

TEST_F(LifecycleTest, ComponentDestroyingItselfInsideItsOwnHookIsSafe) {
    for (const char* hook : {"Awake", "OnEnable", "OnDisable", "Start", "Update", "OnDestroy"}) {
        gLog.clear();
        GameObject* go = Make("Self");
        // The object stays inactive until the hook name is set; otherwise Awake and OnEnable would
        // run inside AddComponent, before the component knew which hook to act in.
        go->SetActive(false);
        auto* s = go->AddComponent<SelfDestroyer>();
        s->in = hook;
        Ref<SelfDestroyer> ref(s);
        go->SetActive(true);
        engine->Frame();
        // Each further step runs only if the component has survived so far. The "OnDisable" case
        // ends here and the "OnDestroy" case on the next line, where the hook asks for destruction
        // while already being destroyed; OnDestroy must still be logged just once.
        if (ref) go->SetActive(false);  // OnDisable
        if (ref) DestroyImmediate(ref.get());
        EXPECT_FALSE(ref) << hook;
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "OnDestroy"), 1) << hook;
        EXPECT_TRUE(go->GetComponent<SelfDestroyer>() == nullptr) << hook;
        // Only the component destroyed itself, so its object remains and is removed before the
        // next round.
        DestroyImmediate(go);
        engine->Frame();
    }
}

// A behaviour that replaces the running scene from one of its hooks, as a handler may.
class SceneSwapper : public Behaviour {
  public:
    // Static, so the hooks can reach the engine; the test must set it before the frame that runs
    // them.
    static inline Engine* engine = nullptr;
    std::string in;
    void Start() override { Swap("Start"); }
    void Update() override { Swap("Update"); }

  private:
    void Swap(const char* hook) {
        gLog.push_back(hook);
        // The swap happens while the engine is still in the middle of the old scene's pass.
        if (in == hook) engine->CreateScene("next");
    }
};

TEST_F(LifecycleTest, SceneReplacedFromAHookEndsTheOldScenesPassAndGoesAtTheFrameEnd) {
    for (const char* hook : {"Start", "Update"}) {
        gLog.clear();
        engine->CreateScene("old");
        Scene* old = engine->activeScene();
        SceneSwapper::engine = engine.get();
        GameObject* a = old->CreateGameObject("A");
        a->AddComponent<SceneSwapper>()->in = hook;
        // Created after the swapper, so its turn in a pass comes later and shows whether the pass
        // went on after the swap.
        auto* later = old->CreateGameObject("B")->AddComponent<Probe>();
        later->id = "b";
        Ref<GameObject> ref(a);
        engine->Frame();
        EXPECT_EQ(engine->activeScene()->name(), "next") << hook;
        // The behaviour after the swapper ran no hook of the pass that the swap ended.
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.Update"), 0) << hook;
        EXPECT_FALSE(ref) << hook;  // the old scene was destroyed when the frame ended
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.OnDestroy"), 1) << hook;
        // One more frame checks that the engine can carry on with the replacement scene.
        engine->Frame();
    }
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

// Moves its object out of the scene it wakes in, as a kept-across-scenes controller does.
class Keeper : public Behaviour {
  public:
    // Read in Awake, so it has to be set before the object wakes.
    bool destroyNow = false;
    void Awake() override {
        if (destroyNow)
            DestroyImmediate(gameObject());
        else
            DontDestroyOnLoad(gameObject());
    }
};

// A loaded scene goes live object by object; an Awake that takes its object out of the scene
// (kept across scenes, or destroyed at once) must not keep the next object from waking.
TEST_F(LifecycleTest, AnObjectTakenOutOfItsSceneOnWakingSkipsNoOther) {
    for (const bool destroyNow : {false, true}) {
        SCOPED_TRACE(destroyNow ? "destroyed at once" : "kept across scenes");
        // Replacing the previous round's scene may log hooks of its probes, so this comes before
        // the log is cleared.
        engine->SetScene(std::make_unique<Scene>("empty"));
        gLog.clear();
        // Components added to a scene that is not yet live do not wake, so the flag and ids below
        // are in place before any hook runs. That is why even Awake is logged as "next" and
        // "last".
        auto loaded = std::make_unique<Scene>("loaded");
        loaded->CreateGameObject("Keeper")->AddComponent<Keeper>()->destroyNow = destroyNow;
        loaded->CreateGameObject("Next")->AddComponent<Probe>()->id = "next";
        loaded->CreateGameObject("Last")->AddComponent<Probe>()->id = "last";
        engine->SetScene(std::move(loaded));
        engine->Frame();
        // Awake and OnEnable run object by object; Start, Update and LateUpdate then each pass
        // over both probes before the following hook begins.
        EXPECT_EQ(gLog, (std::vector<std::string>{"next.Awake", "next.OnEnable", "last.Awake",
                                                  "last.OnEnable", "next.Start", "last.Start",
                                                  "next.Update", "last.Update", "next.LateUpdate",
                                                  "last.LateUpdate"}));
    }
}

}  // namespace
}  // namespace hop::test

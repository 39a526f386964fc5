// The registry's hit test finds what a scan of every registered collider, read afresh, finds:
// after moves through every path that changes a box or the order (the object's own transform,
// a parent's, re-parenting, scale, the box settings, the depth, colliders switched off, added and
// destroyed), made between frames, from handlers between the tests of one frame, and checked
// by the touch loop's tests and by tests from outside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "hop/platform/core/scene_manager.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {

class RegistryScanTest : public TouchTest, public IDragObserverHitTest {
  protected:
    // The test in use: the tracker's own, compared with the scan at every call.
    ObserverCollider* HitTest(Vector3& position) override {
        ObserverCollider* got = observer->DefaultHitTest(position);
        ObserverCollider* want = Scan(position);
        EXPECT_EQ(Name(got), Name(want))
            << "at " << position.x << "," << position.y << " after " << lastMove;
        ++tests;
        hits += got ? 1 : 0;
        return got;
    }
    // The registered collider with the smallest z whose box, computed now, holds the point.
    ObserverCollider* Scan(Vector3 p) const {
        ObserverCollider* best = nullptr;
        float bestZ = 0;
        for (const Ref<ObserverCollider>& ref : observer->ObserverClients()) {
            ObserverCollider* c = ref.get();
            if (!c || !c->HitTest(p)) continue;
            const float z = c->transform()->position().z;
            if (!best || z < bestZ) best = c, bestZ = z;
        }
        return best;
    }
    static std::string Name(const ObserverCollider* c) { return c ? c->gameObject()->name : "-"; }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Depths are never reused, so that the nearest collider under a point is unique.
    float FreshZ() { return static_cast<float>(++depths % 97) * 0.01f + Uniform(-3, 3) * 1e-3f; }
    Vector3 Somewhere() { return {Uniform(2, 18), Uniform(-3, 13), FreshZ()}; }

    ObserverCollider* AddButton() {
        char name[16];
        std::snprintf(name, sizeof name, "b%d", made++);
        GameObject* go = Make(name, Below(3) == 0 ? panels[Below(3)] : nullptr);
        go->transform()->SetPosition(Somewhere());
        auto* c = go->AddComponent<ObserverCollider>();
        c->SetColliderSize({Uniform(0.5f, 3), Uniform(0.5f, 3), 0});
        c->TouchDown += Mover();
        c->Moving += Mover();
        buttons.push_back(c);
        return c;
    }
    ObserverColliderTouchEventHandler Mover() {
        return ObserverColliderTouchEventHandler::FromCallable([this](ObserverTouch&) { Move(); });
    }

    // One change through a path picked at random.
    void Move() {
        struct Path {
            const char* name;
            std::function<void(ObserverCollider&)> apply;
        };
        const Path paths[] = {
            {"SetPosition", [&](ObserverCollider& c) { c.transform()->SetPosition(Somewhere()); }},
            {"SetLocalPosition",
             [&](ObserverCollider& c) {
                 c.transform()->SetLocalPosition({Uniform(-3, 3), Uniform(-3, 3), FreshZ()});
             }},
            {"Translate",
             [&](ObserverCollider& c) { c.transform()->Translate(Uniform(-1, 1), 0, 0); }},
            {"SetLocalScale",
             [&](ObserverCollider& c) {
                 c.transform()->SetLocalScale({Uniform(0.5f, 2), 1, 1});
             }},
            {"parent moves",
             [&](ObserverCollider&) {
                 panels[Below(3)]->SetLocalPosition({Uniform(-2, 2), Uniform(-2, 2), FreshZ()});
             }},
            {"parent scales",
             [&](ObserverCollider&) {
                 panels[Below(3)]->SetLocalScale({Uniform(0.5f, 1.5f), 1, 1});
             }},
            {"SetParent",
             [&](ObserverCollider& c) {
                 c.transform()->SetParent(Below(4) == 0 ? nullptr : panels[Below(3)],
                                          Below(2) == 0);
             }},
            {"SetColliderSize",
             [&](ObserverCollider& c) {
                 c.SetColliderSize({Uniform(0.2f, 4), Uniform(0.2f, 4), 0});
             }},
            {"SetColliderPos",
             [&](ObserverCollider& c) {
                 c.SetColliderPos({Uniform(-1, 1), Uniform(-1, 1), 0});
             }},
            {"SetEnabled", [&](ObserverCollider& c) { c.SetEnabled(!c.enabled()); }},
            {"added", [&](ObserverCollider&) { AddButton(); }},
            {"destroyed",
             [&](ObserverCollider& c) {
                 std::erase(buttons, &c);
                 DestroyImmediate(c.gameObject());
             }},
        };
        if (buttons.size() < 8) AddButton();
        const Path& path = paths[Below(static_cast<int>(std::size(paths)))];
        lastMove = path.name;
        path.apply(*buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))]);
    }

    void SetUpScene() {
        observer->HitTestDelegate = this;
        observer->NCTouchDown += Mover();
        observer->NCMoving += Mover();
        panels[0] = Make("panel0")->transform();
        panels[1] = Make("panel1")->transform();
        panels[2] = Make("panel2", panels[1])->transform();  // nested
        for (int i = 0; i < 60; ++i) AddButton();
        Frame();
    }

    std::mt19937 rng{11};
    Transform* panels[3] = {};
    std::vector<ObserverCollider*> buttons;
    int made = 0, depths = 0, tests = 0, hits = 0;
    std::string lastMove = "set-up";
};

TEST_F(RegistryScanTest, SameHitsAsAFullScanAfterMovesThroughEveryPath) {
    SetUpScene();
    bool down[4] = {};
    for (int frame = 0; frame < 300; ++frame) {
        for (int k = Below(4); k > 0; --k) Move();  // between frames
        // Tests from outside the touch loop see the moves at once.
        Vector3 probe{Uniform(0, 256), Uniform(0, 256), 0};
        HitTest(probe);
        // Fingers go down, move and go up; every test they cause runs after the handlers of
        // the touches before it, which move colliders too.
        for (int f = 0; f < 4; ++f) {
            const Vector3 p = Somewhere();
            if (!down[f]) {
                Down(f, p.x, p.y);
                down[f] = true;
            } else if (Below(5) == 0) {
                Up(f);
                down[f] = false;
            } else {
                MoveTo(f, p.x, p.y);
            }
        }
        Frame();
    }
    EXPECT_GT(tests, 1000);
    EXPECT_GT(hits, tests / 4) << "the points should often land on a collider";
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

using RegistryLifetimeTest = TouchTest;

// A collider added by hand to a second tracker reports its moves only to the first; the second
// re-reads it at every test and drops it once destroyed. Colliders outlive a destroyed tracker.
TEST_F(RegistryLifetimeTest, SecondTrackerAndTrackerDestroyedFirst) {
    ObserverCollider* c = Button("c", {10, 5, 0});
    ObserverCollider* d = Button("d", {14, 5, 0});
    Frame();  // both register with the scene's tracker
    DragObserver* second = MakeObserver(false, "second");
    Frame();
    second->AddClient(c);
    auto test = [&](DragObserver* o, float x, float y) {
        Vector3 pos{At(x, y).x, At(x, y).y, 0};
        ObserverCollider* hit = o->DefaultHitTest(pos);
        return hit ? hit->gameObject()->name : std::string("-");
    };
    EXPECT_EQ(test(second, 10, 5), "c");
    c->transform()->SetPosition({6, 5, 0});
    c->SetColliderSize({1, 1, 0});
    EXPECT_EQ(test(second, 10, 5), "-");
    EXPECT_EQ(test(second, 6.4f, 5.4f), "c");
    EXPECT_EQ(test(observer, 6.4f, 5.4f), "c");

    DestroyImmediate(c->gameObject());  // leaves the first tracker only
    EXPECT_EQ(test(second, 6.4f, 5.4f), "-");
    EXPECT_TRUE(second->ObserverClients().empty());

    DestroyImmediate(observer->gameObject());
    Frame();  // the tracker's memory goes at the end of the frame
    d->transform()->SetPosition({12, 5, 0});
    d->SetColliderSize({3, 1, 0});
    second->AddClient(d);  // now watched by the second one
    EXPECT_EQ(test(second, 13.4f, 5), "d");
    d->transform()->SetPosition({16, 5, 0});
    EXPECT_EQ(test(second, 16, 5), "d");
    DestroyImmediate(d->gameObject());
    Frame();
    EXPECT_EQ(test(second, 16, 5), "-");
}

}  // namespace
}  // namespace hop::test

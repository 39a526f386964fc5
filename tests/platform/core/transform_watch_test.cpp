// A TransformWatch hears of every change of its transform's world pose: its own moves, a
// parent's, re-parenting; several may watch one transform, and a destroyed transform lets go.
#include "hop/platform/core/transform_watch.h"

#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "hop/platform/core/scene_manager.h"

namespace hop::test {
namespace {

struct Counter final : TransformWatch {
    int calls = 0;
    void TransformChanged() override { ++calls; }
};

using TransformWatchTest = EngineTest;

TEST_F(TransformWatchTest, OwnAndParentChangesAreReportedOnceReadAgain) {
    Transform* root = Make("root")->transform();
    Transform* mid = Make("mid", root)->transform();
    Transform* leaf = Make("leaf", mid)->transform();
    Counter a, b;
    a.Watch(leaf);
    b.Watch(leaf);
    EXPECT_EQ(a.watched(), leaf);

    struct Step {
        const char* what;
        void (*change)(Transform* root, Transform* mid, Transform* leaf);
    };
    const Step steps[] = {
        {"own position",
         [](Transform*, Transform*, Transform* l) {
             l->SetPosition({1, 2, 3});
         }},
        {"own local scale",
         [](Transform*, Transform*, Transform* l) {
             l->SetLocalScale({2, 2, 1});
         }},
        {"own rotation",
         [](Transform*, Transform*, Transform* l) {
             l->SetEulerAngles({0, 0, 30});
         }},
        {"parent's move", [](Transform*, Transform* m, Transform*) { m->Translate(1, 0, 0); }},
        {"grandparent's move",
         [](Transform* r, Transform*, Transform*) {
             r->SetLocalPosition({0, 4, 0});
         }},
        {"grandparent's scale",
         [](Transform* r, Transform*, Transform*) {
             r->SetLocalScale({3, 3, 3});
         }},
        {"re-parented", [](Transform* r, Transform*, Transform* l) { l->SetParent(r, false); }},
        {"new parent's move", [](Transform* r, Transform*, Transform*) { r->Translate(0, 1, 0); }},
    };
    for (const Step& s : steps) {
        const int before = a.calls;
        (void)leaf->position();  // the watcher reads what it was told about
        s.change(root, mid, leaf);
        EXPECT_GE(a.calls, before + 1) << s.what;
        EXPECT_EQ(b.calls, a.calls) << s.what;
    }
    // A transform elsewhere in the tree is not reported.
    const int before = a.calls;
    (void)leaf->position();
    mid->SetPosition({9, 9, 9});  // no longer leaf's parent
    EXPECT_EQ(a.calls, before);

    b.Watch(nullptr);
    (void)leaf->position();
    leaf->Translate(1, 0, 0);
    EXPECT_EQ(b.calls, a.calls - 1) << "b no longer watches";
}

TEST_F(TransformWatchTest, MovingWatchersAndDestroyedTransforms) {
    Transform* x = Make("x")->transform();
    Transform* y = Make("y")->transform();
    Counter a, b, c;
    a.Watch(x);
    b.Watch(x);
    c.Watch(x);
    b.Watch(y);  // out of the middle of x's chain
    x->Translate(1, 0, 0);
    y->Translate(1, 0, 0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(c.calls, 1);

    DestroyImmediate(x->gameObject());
    engine->Frame();  // the object's memory goes at the end of the frame
    EXPECT_EQ(a.watched(), nullptr);
    EXPECT_EQ(c.watched(), nullptr);
    EXPECT_EQ(b.watched(), y);
    a.Watch(y);  // a watcher of a destroyed transform may watch another
    y->Translate(1, 0, 0);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    {
        Counter brief;
        brief.Watch(y);
    }  // leaves y's chain as it goes
    y->Translate(1, 0, 0);
    EXPECT_EQ(a.calls, 3);
}

}  // namespace
}  // namespace hop::test

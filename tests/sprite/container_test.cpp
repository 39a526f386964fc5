// The animation container's pass and its deferred removals.
#include <gtest/gtest.h>

#include "sprite_fixture.h"

namespace hop::test {
namespace {

// Checks which sprites the container ticks and in what order, across starts, stops, clip ends and
// destruction. Play appends a sprite to the list, while Stop or the end of a clip takes it off.
// Each engine->Frame call runs one pass with the given time, and the assets here show a frame for
// 0.1 s. Several tests change the list from a FrameChanged handler, that is, while the pass is
// still walking it, and then compare the whole list afterwards.
class ContainerTest : public SpriteTest {
  protected:
    // Nothing is filtered out, so a leftover entry for a destroyed sprite would still lengthen the
    // result and fail the comparison.
    std::vector<Animation2D*> List() {
        std::vector<Animation2D*> out;
        for (const auto& r : Container()->AnimationList()) out.push_back(r.get());
        return out;
    }
};

TEST_F(ContainerTest, InstanceIsCreatedOnDemand) {
    // Has to come before the Instance call, which creates the object.
    EXPECT_EQ(scene->Find("AnimationContainer"), nullptr);
    AnimationContainer* c = AnimationContainer::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name, "AnimationContainer");
    EXPECT_FALSE(c->AllowInterpolations);
    EXPECT_EQ(AnimationContainer::Instance(), c);
    EXPECT_FALSE(c->InLoop());
}

TEST_F(ContainerTest, AddAndRemoveOutsideAPass) {
    auto asset = MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP);
    Animation2D* a = MakeSprite("A", asset);
    Animation2D* b = MakeSprite("B", asset);
    Container()->AddAnimation2D(a);
    // Adding a listed sprite again leaves one entry, and removing B, which was not added, changes
    // nothing.
    Container()->AddAnimation2D(a);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a}));
    Container()->RemoveAnimation2D(b);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a}));
    Container()->RemoveAnimation2D(a);
    EXPECT_TRUE(List().empty());
}

TEST_F(ContainerTest, PassWithOneEndingAndOneRestarting) {
    // A and C loop; B's two-frame clip ends during its tick.
    auto asset = MakeAsset({4, 2}, 10, AnimationFlags::EVENT_LOOP);
    asset->Events[1].Flags = AnimationFlags::EVENT_ONCE;
    Animation2D* a = MakeSprite("A", asset);
    Animation2D* b = MakeSprite("B", asset);
    Animation2D* c = MakeSprite("C", asset);
    a->Play(0);
    b->Play(1);
    c->Play(0);
    std::vector<std::string> order;
    // Attached after the plays, so the frame 0 signals raised by Play are not in the recorded
    // order.
    for (Animation2D* s : {a, b, c})
        s->FrameChanged += Animation2DEventHandler::FromCallable(
            [&order](Animation2D* x) { order.push_back(x->gameObject()->name); });
    bool inLoopAtFinish = false;
    b->Finished += Animation2DEventHandler::FromCallable(
        [&](Animation2D*) { inLoopAtFinish = Container()->InLoop(); });

    engine->Frame(0.25f);  // two frames each; B runs out on its second advance
    // B appears once: its first advance shows frame 1, and the second finds no frame left and
    // finishes without a frame signal.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A", "B", "C", "C"}));
    EXPECT_TRUE(inLoopAtFinish);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a, c}));

    // B stopped and restarted by A's handler during the pass: it stays, once.
    b->Play(0);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a, c, b}));
    bool done = false;
    a->FrameChanged += Animation2DEventHandler::FromCallable([&](Animation2D*) {
        if (done) return;
        done = true;
        b->Stop(true);
        b->Play(0);
    });
    // A carries 0.05 s over from the last pass, so it reaches 0.15 s and advances once, which runs
    // the handler. B's removal is still pending when Play lists it again, and the pass must
    // neither drop it nor list it twice.
    engine->Frame(0.1f);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a, c, b}));
    EXPECT_TRUE(b->IsPlaying());
}

TEST_F(ContainerTest, StartedDuringThePassIsTickedInIt) {
    auto asset = MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP);
    Animation2D* a = MakeSprite("A", asset);
    Animation2D* late = MakeSprite("Late", asset);
    a->Play(0);
    float lateElapsed = -1;
    a->FrameChanged += Animation2DEventHandler::FromCallable([&](Animation2D*) {
        if (!late->IsPlaying()) late->Play(0);
    });
    // Short of A's 0.1 s frame time, so no handler runs and Late stays idle.
    engine->Frame(0.05f);
    EXPECT_FALSE(late->IsPlaying());
    engine->Frame(0.06f);  // A advances and starts Late, which is ticked in the same pass
    lateElapsed = late->ElapsedTime();
    // Late was appended behind A, so the walk still reaches it and gives it the whole 0.06 s of
    // this pass, even though it started partway through.
    EXPECT_NEAR(lateElapsed, 0.06f, 1e-6f);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a, late}));
}

TEST_F(ContainerTest, StopAndPlayOutsideAPassKeepTheOrderAndTheClock) {
    auto asset = MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP);
    Animation2D* a = MakeSprite("A", asset);
    Animation2D* b = MakeSprite("B", asset);
    Animation2D* c = MakeSprite("C", asset);
    for (Animation2D* s : {a, b, c}) s->Play(0);
    engine->Frame(0.05f);  // no frame is due: only the clocks move
    EXPECT_NEAR(b->ElapsedTime(), 0.05f, 1e-6f);
    b->Stop(false);
    EXPECT_NEAR(b->ElapsedTime(), 0.05f, 1e-6f);  // handed back to the stopped component
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a, c}));
    engine->Frame(0.06f);
    EXPECT_EQ(a->CurrentFrame, 1);
    EXPECT_EQ(b->CurrentFrame, 0);
    // 0.05 + 0.06 = 0.11 s, less the 0.1 s spent on frame 0. Taking B out of the middle must not
    // disturb the clock of the sprite behind it.
    EXPECT_NEAR(c->ElapsedTime(), 0.01f, 1e-5f);
    b->Play(0);
    a->Stop(false);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{c, b}));
    // C goes from 0.01 to 0.13 s and advances to frame 2. B's clock restarted with its Play, so
    // 0.12 s brings it to frame 1.
    engine->Frame(0.12f);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{c, b}));
    EXPECT_EQ(b->CurrentFrame, 1);
    EXPECT_EQ(c->CurrentFrame, 2);
}

TEST_F(ContainerTest, DestroyedSpritesAreSkippedAndLeaveTheList) {
    auto asset = MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP);
    Animation2D* a = MakeSprite("A", asset);
    Animation2D* b = MakeSprite("B", asset);
    a->Play(0);
    b->Play(0);
    // A destroys B from its handler during the pass.
    a->FrameChanged += Animation2DEventHandler::FromCallable([&](Animation2D*) {
        // B is still ahead in the list when it is destroyed, so the pass must skip its entry.
        // Clearing the pointer keeps the handler from destroying it again on the next frame.
        if (b) DestroyImmediate(b->gameObject());
        b = nullptr;
    });
    engine->Frame(0.1f);
    EXPECT_EQ(List(), (std::vector<Animation2D*>{a}));
    engine->Frame(0.1f);
    EXPECT_EQ(a->CurrentFrame, 2);
}

}  // namespace
}  // namespace hop::test

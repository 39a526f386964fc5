// Steady-state frames of the menu (a finger held on a button, the buttons drawn) and of the
// paused game allocate nothing.
#include "common/alloc_counter.h"
#include "game/gamescene.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

using SteadyFrames = SceneTest;

TEST_F(SteadyFrames, MenuWithAFingerOnAButtonAllocatesNothing) {
    Start("menu", RuntimePlatform::Desktop, {{"world", 2}});
    engine->input().FingerDown(4, CentreOf("AllGUI/btnChangeWorld"));
    engine->RunFrames(5);
    AllocCounter count;
    engine->RunFrames(60);
    EXPECT_EQ(count.allocations(), 0u);
    engine->input().FingerUp(4);
}

TEST_F(SteadyFrames, PausedGameAllocatesNothing) {
    beforeLoad = [] { gamescene::isGameStart = true; };
    Start("gamePlay");
    engine->RunFrames(30);
    Tap("Controller/btnPause");
    engine->RunFrames(5);
    AllocCounter count;
    engine->RunFrames(60);
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test

// At a frame rate above the physics rate the ball is drawn between its last two physics poses,
// so it moves on every frame while the rules keep the fixed 60 Hz step.
#include "game_fixture.h"
#include "hop/platform/base/time.h"
#include "hop/platform/physics/physics_world.h"

namespace hop::test {
namespace {

TEST_F(GameScene, At144HzTheDrawnBallMovesEveryFrameWhilePhysicsStepsAt60Hz) {
    EngineOptions o;
    o.frameTime = 1.0f / 144.0f;
    o.assetRoots = {extraRoot.string()};
    engine = std::make_unique<Engine>(o);
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(engine->LoadSceneNow("gamePlay"));
    engine->Frame();
    Tap();                            // starts the run
    Tap();                            // a hop
    body()->SetVelocity({0, 20, 0});  // a long climb: no apex, where two steps can share a height
    auto drawnY = [&] {
        return Rigidbody::DrawMatrix(*ball()->transform()).MultiplyPoint3x4(Vector3::zero()).y;
    };
    float last = drawnY();
    int frames = 0, stillFrames = 0, steps = 0, framesWithoutStep = 0;
    for (; frames < 71 && !gamescene::isGameOver; ++frames) {
        engine->Frame();
        const int n = PhysicsWorld::Current()->stepsLastFrame();
        steps += n;
        if (n == 0) ++framesWithoutStep;
        const float y = drawnY();
        if (y == last) ++stillFrames;
        last = y;
    }
    ASSERT_EQ(frames, 71);
    EXPECT_NEAR(steps, 71 * 60 / 144, 1) << "the physics keeps its 60 Hz step";
    EXPECT_GT(framesWithoutStep, 35) << "most frames run no step";
    EXPECT_EQ(stillFrames, 0) << "yet the drawn ball moves on every frame";
    EXPECT_NEAR(drawnY(), ball()->transform()->position().y, 0.2f)
        << "drawn at most a step behind the simulated pose";
}

}  // namespace
}  // namespace hop::test

// The run as a player sees it: the first press, jumps, tilts, the scroll, the spawner's pace.
#include <cmath>

#include "scenarios/game_fixture.h"

namespace hop::test {
namespace {

// Steps the scene frame by frame and measures the ball's speed and tilt, the scroll of the view
// and the arrival of obstacles. Angles are folded from 0..360 to a signed range, so 355 reads as
// the -5 the tests expect. Spawned obstacles are told apart by the name prefix of their pool among
// the scene's root objects. gamescene::isGameStart is static and survives a new Start, so tests
// that start several times clear it first; left set, the scene would open already in play.
float TiltZ(GameObject* go) {
    float z = go->transform()->eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// rfind with position 0 can match only at the beginning, which makes it a "starts with" test.
// Destroyed roots may still be listed and are left out.
int CountRoots(const char* prefix) {
    std::vector<GameObject*> roots;
    SceneManager::GetActiveScene()->GetRootObjects(roots);
    int n = 0;
    for (GameObject* r : roots)
        if (!r->destroyed() && r->name.rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST_F(GameScene, FirstPressStartsTheRunWithoutAJumpAndItsReleaseTilts) {
    Start();
    Seconds(0.5f);  // the ball settles on the floor
    const Vector3 restingAt = ball()->transform()->position();
    const float restingTilt = TiltZ(ball());
    EXPECT_TRUE(Shown("Controller/TapStart"));
    EXPECT_FALSE(gamescene::isGameStart);

    audio().ClearRecords();
    // The first press plays the jump sound but gives no lift, so speed, height and tilt are
    // compared with the values taken at rest.
    Press();
    EXPECT_TRUE(gamescene::isGameStart);
    EXPECT_FALSE(Shown("Controller/TapStart"));
    EXPECT_TRUE(GameObject::Find("Controller/EnemyBase")->GetComponent<enemyBase>()->activate);
    EXPECT_EQ(audio().CountOf("jump"), 1u);
    EXPECT_NEAR(body()->velocity().y, 0.0f, 0.01f);
    EXPECT_NEAR(ball()->transform()->position().y, restingAt.y, 0.01f);
    EXPECT_NEAR(TiltZ(ball()), restingTilt, 0.01f);

    Release();
    // The tilt needs time to arrive, so it is read after 0.6 s.
    Seconds(0.6f);
    EXPECT_NEAR(TiltZ(ball()), -5.0f, 0.01f);
    EXPECT_NEAR(body()->velocity().y, 0.0f, 0.01f) << "the release does not jump either";
}

TEST_F(GameScene, EveryLaterPressSetsExactlyTenUpwardAndTiltsUp) {
    Start();
    Tap();
    Seconds(0.3f);
    // Whatever the ball was doing: resting, rising faster, falling.
    for (float before : {0.0f, 15.0f, -8.0f}) {
        // The press sets the speed and does not add to it: 15 drops to 10, and -8 becomes 10, not
        // 2.
        body()->SetVelocity({0, before, 0});
        Press();
        EXPECT_EQ(body()->velocity().y, 10.0f) << "from " << before;
        EXPECT_EQ(body()->velocity().x, 0.0f);
        Seconds(0.15f);
        EXPECT_NEAR(TiltZ(ball()), 10.0f, 0.01f);
        Release();
        Seconds(0.6f);
        EXPECT_NEAR(TiltZ(ball()), -5.0f, 0.01f);
    }
}

TEST_F(GameScene, TheViewScrollsAtSevenUnitsASecondUntilTheGameOver) {
    Start();
    GameObject* controller = GameObject::Find("Controller");
    const float x0 = controller->transform()->position().x;
    Seconds(1.0f);  // it scrolls while waiting for the first press too
    EXPECT_NEAR(controller->transform()->position().x - x0, 7.0f, 0.01f);
    EXPECT_EQ(controller->transform()->position().y, 0.0f);
    LoseRun();
    // Taken after the game over, so any later movement, however small, breaks the exact
    // comparison.
    const float stoppedAt = controller->transform()->position().x;
    Seconds(1.0f);
    EXPECT_EQ(controller->transform()->position().x, stoppedAt);
}

TEST_F(GameScene, ObstaclesComeEveryOneAndAHalfSecondsFromTheStoredWorldsPool) {
    struct Case {
        int world;
        const char* pool;
    };
    for (Case c : {Case{0, "low-"}, Case{1, "mid-"}, Case{2, "high-"}, Case{3, "pro-"}}) {
        SCOPED_TRACE(c.pool);
        gamescene::isGameStart = false;
        Start(RuntimePlatform::Desktop, {{"world", c.world}});
        // Longer than two spawn intervals, so a spawner running before the first press would have
        // shown itself.
        Seconds(4.0f);
        EXPECT_EQ(CountRoots(c.pool), 0) << "nothing before the first press";
        Tap();
        // The bot keeps the ball clear meanwhile; each obstacle comes 1.5 s after the last, plus
        // at most one frame (the overshoot is dropped).
        Bot bot;
        std::vector<int> spawnFrames;
        for (int frame = 1; frame <= 200 && spawnFrames.size() < 2; ++frame) {
            bot.BeforeFrame();
            engine->Frame();
            // More obstacles than recorded frames means that one arrived in this very frame.
            if (CountRoots(c.pool) > static_cast<int>(spawnFrames.size()))
                spawnFrames.push_back(frame);
        }
        ASSERT_EQ(spawnFrames.size(), 2u);
        // 1.5 s is 90 frames at 60 a second. The first count starts around the tap, so it may be
        // one off either way; the gap between two spawns may only be one longer.
        EXPECT_GE(spawnFrames[0], 89);
        EXPECT_LE(spawnFrames[0], 91);
        EXPECT_GE(spawnFrames[1] - spawnFrames[0], 90);
        EXPECT_LE(spawnFrames[1] - spawnFrames[0], 91);
        // World 1 spreads its obstacles over heights; the later worlds place them at 0.
        std::vector<GameObject*> roots;
        SceneManager::GetActiveScene()->GetRootObjects(roots);
        for (GameObject* r : roots) {
            if (r->name.rfind(c.pool, 0) != 0) continue;
            const float y = r->transform()->position().y;
            if (c.world == 0) {
                EXPECT_GE(y, -2.2f);
                EXPECT_LE(y, 2.7f);
            } else {
                EXPECT_EQ(y, 0.0f);
            }
            // The spawner moves on with the view while an obstacle stays where it was placed. The
            // older one is about 1.5 s behind, some 10.6 units, which the limit of 11.2 covers.
            EXPECT_NEAR(r->transform()->position().x,
                        GameObject::Find("Controller/EnemyBase")->transform()->position().x,
                        7.0f * 1.6f);
        }
    }
}

TEST_F(GameScene, NoObstacleAfterTheGameOverAndAStoredWorldOutsideThePoolsSpawnsNothing) {
    Start();
    LoseRun();
    const std::size_t objects = SceneManager::GetActiveScene()->objectCount();
    // Five seconds would hold three spawns if the spawner still ran.
    Seconds(5.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), objects);

    gamescene::isGameStart = false;
    // The stored worlds 0 to 3 have pools; 7 lies beyond them, and the run must start without
    // adding an object.
    Start(RuntimePlatform::Desktop, {{"world", 7}});
    Frames(1);  // the scene's first frame makes its own objects (the tap hint's blur copies)
    const std::size_t before = SceneManager::GetActiveScene()->objectCount();
    Tap();
    Seconds(5.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), before);
}

TEST_F(GameScene, AFrameLongerThanTheIntervalSpawnsOneObstacle) {
    Start();
    Tap();
    // One frame of 4 s holds two full intervals of 1.5 s, yet only one obstacle may come: the
    // timer spawns once in a frame and drops the rest.
    engine->Frame(4.0f);
    EXPECT_EQ(CountRoots("low-"), 1);
}

}  // namespace
}  // namespace hop::test

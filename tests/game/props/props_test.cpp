// Scene props: motion, life span and the run-over freeze.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/engine_fixture.h"
#include "game/gamescene.h"
#include "game/props/game6_explosion.h"
#include "game/props/game_over_burst.h"
#include "game/props/object_destroyer.h"
#include "game/props/object_shake.h"
#include "game/props/player_bullet.h"
#include "game/props/rotate_object.h"
#include "game/props/scroller.h"
#include "game/props/smooth_follow.h"
#include "game/props/temp.h"
#include "hop/platform/base/time.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"

namespace hop::test {
namespace {

// Runs the small scene components one at a time: a test builds a few objects, attaches the
// component, steps the engine and compares a position, scale, texture, velocity or the object's
// existence. The engine's frames are the clock, sixty to a second unless a test sets another frame
// time, so frame counts stand for durations. The game-over flag is static and several components
// stop on it, so the fixture lowers it before and after each test. Where an object may be
// destroyed, a Ref is tested instead of a raw pointer, because it turns false when the object is
// gone.
class Props : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        gamescene::isGameOver = false;
    }
    void TearDown() override {
        gamescene::isGameOver = false;
        EngineTest::TearDown();
    }
};

TEST_F(Props, RotateObjectTurnsAboutTheNamedOwnAxisOnly) {
    struct Case {
        const char* axis;
        Vector3 expected;  // Euler angles after one second at 30 degrees per second
    };
    // Either case of the letter works, but the whole string must match: an empty name, another
    // letter, two letters or a leading space turns nothing.
    const Case cases[] = {{"x", {30, 0, 0}}, {"X", {30, 0, 0}}, {"y", {0, 30, 0}},
                          {"Y", {0, 30, 0}}, {"z", {0, 0, 30}}, {"Z", {0, 0, 30}},
                          {"", {0, 0, 0}},   {"w", {0, 0, 0}},  {"xy", {0, 0, 0}},
                          {" y", {0, 0, 0}}};
    for (const Case& c : cases) {
        auto* r = Make("spinner")->AddComponent<RotateObject>();
        r->rotationSpeed = 30;
        r->rotaionAxis = c.axis;
        engine->RunFrames(60);  // one second; the first frame starts it and turns it too
        const Vector3 e = r->transform()->localEulerAngles();
        EXPECT_NEAR(e.x, c.expected.x, 1e-2f) << "axis \"" << c.axis << "\"";
        EXPECT_NEAR(e.y, c.expected.y, 1e-2f) << "axis \"" << c.axis << "\"";
        EXPECT_NEAR(e.z, c.expected.z, 1e-2f) << "axis \"" << c.axis << "\"";
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(Props, RotateObjectUsesItsOwnAxesAndStopsWhenTheRunIsOver) {
    GameObject* tilted = Make("tilted");
    tilted->transform()->SetLocalEulerAngles({0, 0, 90});  // its own y now points along world -x
    auto* r = tilted->AddComponent<RotateObject>();
    r->rotationSpeed = 90;
    r->rotaionAxis = "y";
    // At 90 degrees per second this is roughly 46 degrees. A turn about the world's y instead
    // would swing the up axis away and leave its x near -0.69, far outside the tolerance.
    engine->RunFrames(31);
    const Vector3 up = r->transform()->up();
    EXPECT_NEAR(up.x, -1, 1e-3f) << "turning about its own y leaves that axis where it is";
    const Quaternion before = r->transform()->rotation();
    gamescene::isGameOver = true;
    engine->RunFrames(10);
    // Compared exactly, because a stopped object must not be turned at all, not even by a tiny
    // step.
    EXPECT_EQ(r->transform()->rotation(), before);
}

TEST_F(Props, ScrollerOffsetDependsOnProgramTimeNotFrameRateAndFreezesAtGameOver) {
    auto sceneMaterial = std::make_shared<Material>();
    auto offsetAfterOneSecond = [&](float dt) {
        // Each run gets a new engine so that its clock starts afresh. The old scene goes with the
        // old engine, so the scene pointer is set again before anything is made.
        engine = std::make_unique<Engine>(Options());
        scene = &engine->CreateScene("t");
        GameObject* bg = Make("bg");
        bg->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
        bg->AddComponent<MeshRenderer>()->sharedMaterial = sceneMaterial;
        auto* s = bg->AddComponent<scroller>();
        s->scrollSpeed_X = 0.25f;
        // The loop after this stops slightly short of 1 s, so rounding in the summed steps cannot
        // add a frame: sixty steps at 1/60 or twenty at 1/20.
        engine->SetFrameTime(dt);
        while (Time::time() < 1.0f - 1e-4f) engine->Frame();
        // The time is returned with the offset, so the expected value uses the moment actually
        // reached rather than exactly 1 s.
        return std::pair{bg->GetComponent<Renderer>()->material()->mainTextureOffset(),
                         Time::time()};
    };
    const auto [fast, tFast] = offsetAfterOneSecond(1.0f / 60);
    const auto [slow, tSlow] = offsetAfterOneSecond(1.0f / 20);
    EXPECT_NEAR(fast.x, 0.25f * tFast, 1e-5f);
    EXPECT_NEAR(fast.y, 0.5f * tFast, 1e-5f) << "the default y speed is 0.5";
    EXPECT_NEAR(fast.x, slow.x, 1e-4f);
    EXPECT_NEAR(fast.y, slow.y, 1e-4f);
    EXPECT_EQ(tSlow > 0, true);

    // The engine is now the one of the slow run, so the object found here belongs to it and each
    // frame lasts 1/20 s.
    Renderer* r = scene->Find("bg")->GetComponent<Renderer>();
    gamescene::isGameOver = true;
    const Vector2 frozen = r->material()->mainTextureOffset();
    // Twenty frames are one second here, in which an unfrozen x offset would have moved by 0.25.
    engine->RunFrames(20);
    EXPECT_EQ(r->material()->mainTextureOffset(), frozen);
    gamescene::isGameOver = false;
    engine->Frame();
    // The offset comes from the program time, which ran on during the freeze. Time is now about
    // 2.05 s, so x goes from 0.25 straight to about 0.51; summing per frame would have given about
    // 0.26.
    EXPECT_NEAR(r->material()->mainTextureOffset().x, 0.25f * Time::time(), 1e-5f)
        << "jumps ahead on resume";
    EXPECT_EQ(sceneMaterial->mainTextureOffset(), Vector2(0, 0))
        << "the renderer's own copy scrolls, not the scene's";
}

TEST_F(Props, ExplosionShowsEachLaterFrameThenRemovesItself) {
    auto frame = [](const char* n) {
        auto t = std::make_shared<Texture2D>(1, 1);
        // One pixel is enough, since only the texture's name is compared.
        t->name = n;
        return t;
    };
    auto material = std::make_shared<Material>();
    GameObject* quad = Make("quad");
    quad->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = material;
    GameObject* boom = Make("boom");
    auto* e = boom->AddComponent<Game6_Explosion>();
    e->mesh = quad;
    e->tex = {frame("f0"), frame("f1"), frame("f2")};
    e->updateTexTime = 0.05f;
    // The loop needs to see the object go; boom itself would dangle after that.
    Ref<GameObject> alive(boom);
    std::vector<std::string> shown;
    // The limit of 60 frames makes a flip-book that never ends fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 60 && alive; ++i) {
        engine->Frame();
        auto t = renderer->material()->mainTexture();
        // Before the first change the material has no picture, which is recorded as an empty name
        // and gives the first expected entry.
        const std::string name = t ? t->name : "";
        // Only changes are recorded, so a picture that stays for several frames counts once.
        if (shown.empty() || shown.back() != name) shown.push_back(name);
    }
    EXPECT_FALSE(alive) << "the flip-book ends by destroying its object";
    EXPECT_EQ(shown, (std::vector<std::string>{"", "f1", "f2"}))
        << "tex[0] is never set; tex[1] comes first";
    EXPECT_TRUE(quad->transform()) << "the picture's object is not the one destroyed";
}

TEST_F(Props, ExplosionWithoutARendererStillEnds) {
    auto* e = Make("boom")->AddComponent<Game6_Explosion>();
    e->tex = {std::make_shared<Texture2D>(1, 1), std::make_shared<Texture2D>(1, 1)};
    // This object has no renderer to draw on, yet the pictures must still be counted through so
    // that the explosion goes away.
    e->mesh = Make("bare");
    Ref<GameObject> alive(e->gameObject());
    engine->RunFrames(10);
    EXPECT_FALSE(alive);
}

TEST_F(Props, GameOverBurstPlacesOneCopyAtItsObjectTheFrameAfterTheRunEnds) {
    GameObject* original = Make("boom");
    original->SetActive(false);  // a template: only its copies run
    GameObject* ballObject = Make("ball");
    ballObject->transform()->SetPosition({-2, 3, 2});
    auto* burst = ballObject->AddComponent<GameOverBurst>();
    burst->prefab = original;
    // A copy carries the prefab's name, so only the pointer tells the original from it.
    auto copies = [&] {
        std::vector<GameObject*> roots;
        scene->GetRootObjects(roots);
        std::vector<GameObject*> found;
        for (GameObject* r : roots)
            if (r != original && r->name == "boom") found.push_back(r);
        return found;
    };
    engine->RunFrames(5);
    EXPECT_TRUE(copies().empty()) << "nothing while the run goes on";
    gamescene::isGameOver = true;
    // The flag is already up when this frame runs: the component notices it now and places the
    // copy one frame later.
    engine->Frame();
    EXPECT_TRUE(copies().empty()) << "the game over's own frame makes no object";
    engine->Frame();
    ASSERT_EQ(copies().size(), 1u);
    // The copy takes the ball's x and y; its z is 0.1 less, 1.9 for a ball at 2.
    EXPECT_EQ(copies()[0]->transform()->position(), Vector3(-2, 3, 1.9f))
        << "at the ball, a little in front";
    ballObject->transform()->SetPosition({0, 0, 2});
    engine->RunFrames(30);
    EXPECT_EQ(copies().size(), 1u) << "once per run, however long it stays over";
    EXPECT_TRUE(burst->burst());

    LogCapture log;
    // The run is still over here, so this one starts with the flag already up. A count of one
    // after three frames shows that the message is not repeated each frame.
    auto* bare = Make("bare")->AddComponent<GameOverBurst>();
    engine->RunFrames(3);
    EXPECT_TRUE(bare->burst()) << "without a prefab it still ends its turn";
    EXPECT_EQ(log.Count("GameOverBurst on \"bare\": no prefab set, no burst at the game over"), 1u);
}

TEST_F(Props, SmoothFollowTracksTheTargetAndStaysPutOnceItIsGone) {
    GameObject* target = Make("target");
    auto* f = Make("follower")->AddComponent<SmoothFollow>();
    f->target = target->transform();
    target->transform()->SetPosition({3, 4, 5});
    engine->Frame();
    EXPECT_EQ(f->transform()->position(), Vector3(3, 4, 5));
    gamescene::isGameOver = true;
    // The target moves while the run is over, so a follower that still tracked it would be found
    // at 6, 6, 6.
    target->transform()->SetPosition({6, 6, 6});
    engine->Frame();
    EXPECT_EQ(f->transform()->position(), Vector3(3, 4, 5)) << "the run is over";
    // The flag is lowered again so that only the missing target can hold the follower still.
    gamescene::isGameOver = false;
    DestroyImmediate(target);
    // A place the target never had: a follower that kept the last known position would be pulled
    // away from it.
    f->transform()->SetPosition({1, 1, 1});
    engine->RunFrames(3);
    EXPECT_EQ(f->transform()->position(), Vector3(1, 1, 1));
}

TEST_F(Props, ShakeLoopSnapsBackAndPingPongReturns) {
    auto* loop = Make("loop")->AddComponent<objectShake>();
    loop->transform()->SetLocalPosition({1, 0, 2});
    // One pass takes 0.5 s with these values, thirty frames, and climbs from 0 to 1.
    loop->speed = 0.5f;
    loop->shakeFreq = 1;
    loop->loopType = objectShake::looptype::loop;
    auto* pp = Make("pp")->AddComponent<objectShake>();
    // The loop type is left at its default, which has to be ping-pong for the check at the end.
    pp->speed = 0.5f;
    pp->shakeFreq = 1;
    auto* odd = Make("odd")->AddComponent<objectShake>();
    odd->speed = 0.5f;
    odd->shakeFreq = 1;
    odd->loopType = static_cast<objectShake::looptype>(7);

    float loopHighest = 0, loopAfterTop = 1;
    bool sawTop = false;
    for (int i = 0; i < 45; ++i) {  // a pass and a half
        engine->Frame();
        const float y = loop->transform()->localPosition().y;
        // The minimum is taken before sawTop is updated, so the frame that first reaches the top
        // does not count as one after it.
        if (sawTop && y < loopAfterTop) loopAfterTop = y;
        if (y > loopHighest) loopHighest = y;
        if (y > 0.95f) sawTop = true;
    }
    EXPECT_NEAR(loopHighest, 1, 0.05f);
    EXPECT_LT(loopAfterTop, 0.1f) << "after the top the loop starts again from the bottom";
    // Compared exactly, because the shake may drive only y and must leave the placed x and z
    // alone.
    EXPECT_EQ(loop->transform()->localPosition().x, 1);
    EXPECT_EQ(loop->transform()->localPosition().z, 2);
    // 45 and 16 make 61 frames: thirty up, thirty down and one spare for the start.
    engine->RunFrames(16);  // two passes in all: ping-pong is back at the start
    EXPECT_NEAR(pp->transform()->localPosition().y, 0, 0.05f);
    EXPECT_EQ(odd->transform()->localPosition(), Vector3(0, 0, 0))
        << "an unknown loop type does nothing";
}

TEST_F(Props, TempClearsItsFlagAndPulsesItsDepthScale) {
    // Raised first, so the check below sees it being cleared rather than a value that was false
    // all along.
    temp::isnoRun = true;
    auto* t = Make("pulse")->AddComponent<temp>();
    t->transform()->SetLocalScale({2, 3, 1});
    engine->Frame();
    EXPECT_FALSE(temp::isnoRun);
    engine->RunFrames(30);
    // Half a second takes the depth from 1 down to 0.84, and the next half second brings it back.
    EXPECT_NEAR(t->transform()->localScale().z, 0.84f, 0.01f);
    EXPECT_EQ(t->transform()->localScale().x, 2);
    EXPECT_EQ(t->transform()->localScale().y, 3);
    engine->RunFrames(30);
    EXPECT_NEAR(t->transform()->localScale().z, 1, 0.01f) << "and back";
}

TEST_F(Props, DestroyerRemovesTheWholeObstacleOfAnEnteringCollider) {
    Physics::SetGravity({0, -25, 0});
    GameObject* volume = Make("cleanup");
    volume->AddComponent<Rigidbody>()->isKinematic = true;  // contacts need a body on one side
    volume->AddComponent<BoxCollider>()->isTrigger = true;
    // Centred on the origin, the volume reaches from -10 to 10 in y, so it meets both the pillar
    // at height 0 and the loose box at height 5. In x it ends at 0.5, well clear of both while
    // they stand at 3.
    volume->GetComponent<BoxCollider>()->size = {1, 20, 1};
    volume->AddComponent<objectDestroyer>();

    GameObject* obstacle = Make("obstacle");
    obstacle->transform()->SetPosition({3, 0, 0});
    // The collider sits on the child, so removing only the object that was touched would leave the
    // obstacle behind; both references are checked for that reason.
    GameObject* part = Make("pillar", obstacle->transform());
    part->AddComponent<BoxCollider>();
    GameObject* loose = Make("loose");  // a collider at the root: nothing to remove around it
    loose->transform()->SetPosition({3, 5, 0});
    loose->AddComponent<BoxCollider>();
    Ref<GameObject> obstacleRef(obstacle), partRef(part), looseRef(loose);
    // Both boxes start outside for two frames, so the move below is a real entry, and nothing may
    // be removed from a distance.
    engine->RunFrames(2);
    ASSERT_TRUE(obstacleRef);
    obstacle->transform()->SetPosition({0, 0, 0});  // the view has scrolled past it
    loose->transform()->SetPosition({0, 5, 0});
    engine->RunFrames(3);
    EXPECT_FALSE(obstacleRef);
    EXPECT_FALSE(partRef);
    EXPECT_TRUE(looseRef);
}

TEST_F(Props, BulletGetsOneOrdinaryPushAlongX) {
    // Without gravity the push is the only thing that changes the body's velocity.
    Physics::SetGravity({0, 0, 0});
    GameObject* b = Make("bullet");
    auto* body = b->AddComponent<Rigidbody>();
    b->AddComponent<CircleCollider>();
    b->AddComponent<playerBullet>();
    engine->RunFrames(3);
    const float vx = body->velocity().x;
    // 500 / 60 is about 8.33; an impulse of 500 would give a velocity of 500 at once.
    EXPECT_NEAR(vx, 500.0f / 60.0f, 0.5f)
        << "a force of 500 over one step of a unit mass, not an impulse";
    // A force applied again each step would add about 8.33 every time, some 42 over these five
    // frames.
    engine->RunFrames(5);
    EXPECT_NEAR(body->velocity().x, vx, 1e-3f) << "pushed once";
}

}  // namespace
}  // namespace hop::test

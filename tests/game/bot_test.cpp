// The bot keeps what it looked up about the deadly parts between frames; a part that moves, is
// resized, dies or appears must change its taps at once, as a fresh look would.
#include "game/bot.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/engine_fixture.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/input/input.h"
#include "hop/platform/physics/collider.h"

namespace hop::test {
namespace {

// A ball at rest at height 4 and one wall ahead of it. The bot hops when the widest free band
// beside the wall lies high enough (its hop starts a hop below the band's middle): with the wall
// from -8 to 4 it does (the band above), with the wall from -6 to 2 or from -3 to 9 it does not.
class BotLookTest : public EngineTest {
  public:  // the steps' changes reach into it
    void SetUp() override {
        EngineTest::SetUp();
        Make("Ball")->transform()->SetPosition({0, 4, 0});
        obstacle = Make("Obstacle");
        obstacle->transform()->SetPosition({3, 0, 0});
        wall = Wall(-2);
    }
    // A deadly wall 8 units tall at `y` in the obstacle.
    GameObject* Wall(float y) {
        GameObject* go = Make("wall", obstacle->transform());
        go->tag = "taggameover";
        go->transform()->SetLocalPosition({0, y, 0});
        go->transform()->SetLocalScale({1, 8, 1});
        go->AddComponent<BoxCollider>();
        return go;
    }
    // Taps of the bot over half a second (it taps at most every 0.15 s).
    int TapsOver30Frames() {
        const int before = bot.taps();
        for (int i = 0; i < 30; ++i) {
            bot.BeforeFrame();
            engine->Frame();
        }
        return bot.taps() - before;
    }

    Bot bot;
    GameObject* obstacle = nullptr;
    GameObject* wall = nullptr;
};

// Each step flips whether the bot hops, so a look-up kept from the step before shows.
TEST_F(BotLookTest, AKeptLookUpFollowsThePartsChanges) {
    using T = BotLookTest;
    struct Step {
        const char* what;
        std::function<void(T&)> change;
        bool hops;
    };
    const Step steps[] = {
        {"wall from -6 to 2", [](T&) {}, false},
        {"made taller: -8 to 4", [](T& t) { t.wall->GetComponent<BoxCollider>()->size.y = 1.5f; },
         true},
        {"collider destroyed", [](T& t) { DestroyImmediate(t.wall->GetComponent<BoxCollider>()); },
         false},
        {"a tall collider again", [](T& t) { t.wall->AddComponent<BoxCollider>()->size.y = 1.5f; },
         true},
        {"wall moved up by script", [](T& t) { t.wall->transform()->Translate(0, 5, 0); }, false},
        {"obstacle moved down", [](T& t) { t.obstacle->transform()->Translate(0, -5, 0); }, true},
        {"centre moved up", [](T& t) { t.wall->GetComponent<BoxCollider>()->center.y = 0.5f; },
         false},
        {"wall destroyed, a lower one made: -4.5 to 3.5",
         [](T& t) {
             Destroy(t.wall);
             t.wall = t.Wall(4.5f);
         },
         true},
        {"wall deactivated", [](T& t) { t.wall->SetActive(false); }, false},
    };
    for (const Step& s : steps) {
        s.change(*this);
        EXPECT_EQ(TapsOver30Frames() > 0, s.hops) << s.what;
    }
}

}  // namespace
}  // namespace hop::test

// Points, applause, worlds, the game over and what it stores and shows.
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/collision.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/ui_text.h"
#include "hop/platform/tween/tween.h"
#include "scenarios/game_fixture.h"

namespace hop::test {
namespace {

// The sounds of the points so far: "score" or "applause", in order.
std::vector<std::string> PointSounds(const RecordingAudioBackend& a) {
    std::vector<std::string> out;
    // Other clips, such as the jumps, are left out, so the result can be compared directly with a
    // list holding one entry per point.
    for (const auto& r : a.records())
        if (r.clip == "score" || r.clip == "applause") out.push_back(r.clip);
    return out;
}

TEST_F(GameScene, APointPerGateWithTheApplauseOnceAtThePointThatBeatsTheBest) {
    // The applause belongs to point best + 1: the first point for a best of 0, the third for 2,
    // and none of four points for 4, since equalling the best does not beat it.
    struct Case {
        int best;
        std::vector<std::string> sounds;
    };
    const std::string s = "score", a = "applause";
    for (const Case& c : {Case{0, {a, s, s}}, Case{2, {s, s, a, s}}, Case{4, {s, s, s, s}}}) {
        SCOPED_TRACE(c.best);
        // The flag is static and survives from the previous case. Left true, it would make the
        // next scene begin in play, as it does after play again.
        gamescene::isGameStart = false;
        Start(RuntimePlatform::Desktop, {{"score", c.best}});
        Tap();
        const std::size_t want = c.sounds.size();
        ASSERT_TRUE(
            PlayUntil([&] { return rules()->currentScore() == static_cast<int>(want); }, 30));
        Frames(1);
        EXPECT_EQ(PointSounds(audio()), c.sounds);
        EXPECT_EQ(GameObject::Find("Controller/BigScore")->GetComponent<TextMesh>()->text,
                  std::to_string(want));
        EXPECT_EQ(GameObject::Find("ScoreOverlay")->GetComponent<UIText>()->text,
                  std::to_string(want));
        EXPECT_EQ(PlayerPrefs::GetInt("score"), c.best) << "the best changes only at the game over";
    }
}

TEST_F(GameScene, LeavingATriggerThatIsNoGateOnlyRefreshesTheTexts) {
    Start();
    Tap();
    // Only the object's name sets it apart from a gate here: it is a trigger too, but not called
    // scorecollider.
    GameObject* other = SceneManager::GetActiveScene()->CreateGameObject("notAGate");
    auto* box = other->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The text would read 0 anyway at this point, so a wrong value is planted to make the refresh
    // visible.
    GameObject::Find("Controller/BigScore")->GetComponent<TextMesh>()->text = "stale";
    rules()->OnTriggerExit(*box);
    EXPECT_EQ(rules()->currentScore(), 0);
    EXPECT_EQ(GameObject::Find("Controller/BigScore")->GetComponent<TextMesh>()->text, "0");
    EXPECT_EQ(audio().CountOf("score") + audio().CountOf("applause"), 0u);
}

TEST_F(GameScene, TheThirtiethPointOfARunMovesToWorldTwoWithTheBanner) {
    Start();
    Tap();
    EXPECT_EQ(GameObject::Find("Controller/WorldLabel")->GetComponent<TextMesh>()->text, "WORLD 1");
    // Stops one point short to show that the stored world is still 0, which stands for world 1,
    // and then plays just the deciding point.
    ASSERT_TRUE(PlayUntil([&] { return rules()->currentScore() == 29; }, 120));
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 0);
    ASSERT_TRUE(PlayUntil([&] { return rules()->currentScore() == 30; }, 10));
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 1);
    GameObject* banner = GameObject::Find("Controller/msgWorld");
    EXPECT_EQ(banner->GetComponent<TextMesh>()->text, "WORLD 2");
    EXPECT_EQ(GameObject::Find("Controller/WorldLabel")->GetComponent<TextMesh>()->text, "WORLD 2");
    EXPECT_TRUE(Tween::IsRunning(banner, TweenKind::Move));
    // Ease-in back: it first dips below its start, then rises to 9.5 in 3 s.
    float lowest = banner->transform()->localPosition().y;
    ASSERT_TRUE(PlayUntil(
        [&] {
            // The condition is also the sampler: each check records the banner's height before
            // asking whether the tween has ended. The limit of 3.5 leaves half a second beyond the
            // 3 second move.
            lowest = std::min(lowest, banner->transform()->localPosition().y);
            return !Tween::IsRunning(banner, TweenKind::Move);
        },
        3.5f));
    EXPECT_LT(lowest, 4.7f);
    ASSERT_EQ(GameStats::gameOvers, 0) << "the bot lost the run, and the banner with it";
    EXPECT_NEAR(banner->transform()->localPosition().y, 9.5f, 1e-4f);
    EXPECT_NEAR(banner->transform()->localPosition().z, 1.0f, 1e-4f);
    // The next obstacles come from world 2's pool.
    ASSERT_TRUE(PlayUntil(
        [&] {
            // Searching from position 0 with rfind matches the start of the name only, so a root
            // called "mid-" plus anything counts, but not one with "mid-" further in.
            std::vector<GameObject*> roots;
            SceneManager::GetActiveScene()->GetRootObjects(roots);
            for (GameObject* r : roots)
                if (r->name.rfind("mid-", 0) == 0) return true;
            return false;
        },
        3));
}

TEST_F(GameScene, WorldThresholdsCountWithinTheRunAndWorldFourHasNone) {
    // World and expectWorld are the stored values, one below the number on the label. World 2
    // takes 60 points and world 3 takes 100, while the last world stays where it is after 40.
    struct Case {
        int world, points, expectWorld;
        const char* label;
    };
    for (Case c :
         {Case{1, 60, 2, "WORLD 3"}, Case{2, 100, 3, "WORLD 4"}, Case{3, 40, 3, "WORLD 4"}}) {
        SCOPED_TRACE(c.world);
        gamescene::isGameStart = false;
        Start(RuntimePlatform::Desktop, {{"world", c.world}});
        Tap();
        EXPECT_EQ(GameObject::Find("Controller/WorldLabel")->GetComponent<TextMesh>()->text,
                  "WORLD " + std::to_string(c.world + 1));
        // Gates are left directly here: the run would take minutes of play.
        GameObject* gate = SceneManager::GetActiveScene()->CreateGameObject("scorecollider");
        // One gate serves for all the points, because OnTriggerExit is called directly and the
        // rules count each call.
        auto* box = gate->AddComponent<BoxCollider>();
        box->isTrigger = true;
        for (int i = 0; i < c.points; ++i) rules()->OnTriggerExit(*box);
        EXPECT_EQ(PlayerPrefs::GetInt("world"), c.expectWorld);
        EXPECT_EQ(GameObject::Find("Controller/WorldLabel")->GetComponent<TextMesh>()->text,
                  c.label);
        // Reaching the threshold exactly starts the new world's count at 0. World 4 never moves
        // on, so its 40 points stay.
        EXPECT_EQ(rules()->currentWorldScore(), c.world == 3 ? c.points : 0);
    }
}

TEST_F(GameScene, TheGameOverFreezesTheBallStoresTheBestAndShowsIt) {
    // The first case sets a new best of 3; the second keeps the stored 9. The world score is
    // stored as 3 in both, whatever the best is.
    struct Case {
        int storedBest;
        int points;
    };
    for (Case c : {Case{0, 3}, Case{9, 3}}) {
        SCOPED_TRACE(c.storedBest);
        gamescene::isGameStart = false;
        // Static as well, and counted up by each game over, so it has to be cleared for the check
        // for exactly 1 at the end of each case.
        ballScript::cntGameOver = 0;
        Start(RuntimePlatform::Desktop, {{"score", c.storedBest}});
        Tap();
        ASSERT_TRUE(PlayUntil([&] { return rules()->currentScore() == c.points; }, 30));
        LoseRun();
        EXPECT_EQ(body()->constraints(), RigidbodyConstraints::FreezeAll);
        // Taken after the freeze and compared exactly a second later, so even a small drift would
        // fail.
        const Vector3 frozenAt = ball()->transform()->position();
        Seconds(1.0f);
        EXPECT_EQ(ball()->transform()->position(), frozenAt);
        const int best = std::max(c.storedBest, c.points);
        EXPECT_EQ(PlayerPrefs::GetInt("score"), best);
        EXPECT_EQ(PlayerPrefs::GetInt("worldscore"), c.points);
        EXPECT_TRUE(Shown("Controller/Popup"));
        EXPECT_EQ(GameObject::Find("Controller/Popup/tmBestScore")->GetComponent<TextMesh>()->text,
                  std::to_string(best));
        EXPECT_FALSE(Shown("Controller/touchPlay"));
        EXPECT_FALSE(Shown("Controller/TapStart/Title"));
        EXPECT_FALSE(Shown("Controller/TapStart/TapIcon"));
        EXPECT_EQ(audio().CountOf("gameover"), 1u);
        EXPECT_EQ(ballScript::cntGameOver, 1);
    }
}

TEST_F(GameScene, AfterTheGameOverNeitherContactsNorGatesCount) {
    Start();
    LoseRun();
    GameObject* gate = SceneManager::GetActiveScene()->CreateGameObject("scorecollider");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The run was lost without a point, so a gate that still counted would turn the score into 1.
    rules()->OnTriggerExit(*box);
    EXPECT_EQ(rules()->currentScore(), 0);
    GameObject* deadly = SceneManager::GetActiveScene()->CreateGameObject("spike");
    // The tag makes the contact a losing one. If it were still handled, the counter would reach 2
    // and the game over sound would play twice.
    deadly->tag = "taggameover";
    Collision hit;
    hit.gameObject = deadly;
    rules()->OnCollisionEnter(hit);
    EXPECT_EQ(ballScript::cntGameOver, 1);
    EXPECT_EQ(audio().CountOf("gameover"), 1u);
}

}  // namespace
}  // namespace hop::test

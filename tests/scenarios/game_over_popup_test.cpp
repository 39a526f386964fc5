// The moment of death, from the recorded run of docs/replays/game-over.txt: the game over happens
// on the frame of the contact, the crash shows before the popup comes, and the popup's buttons
// take no press until it is fully shown.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/ball_script.h"
#include "game/game_stats.h"
#include "game/gamescene.h"
#include "game/props/game6_explosion.h"
#include "hop/platform/input/input_replay.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/services/player_name.h"
#include "hop/platform/services/run_board.h"
#include "hop/platform/text/text_mesh.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

class GameOverPopup : public SceneTest {
  protected:
    void SetUp() override {
        std::ifstream in(HOP_SOURCE_DIR "/docs/replays/game-over.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto replay = ParseReplay(text.str(), &error);
        ASSERT_TRUE(replay) << error;
        feeder = std::make_unique<ReplayFeeder>(std::move(*replay), [](bool) {});
        Debug::SetQuiet(true);
        GameStats::Reset();
        ballScript::cntGameOver = 0;
        EngineOptions o;
        o.seed = 3;  // the seed the run was recorded with
        engine = std::make_unique<Engine>(o);
        services = std::make_shared<RecordingGameServices>();
        Services::SetGameServices(services);
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(engine->LoadSceneNow("menu"));
    }
    void Step() {
        feeder->Feed(frame++, engine->input());
        engine->Frame(feeder->frameTime());
    }
    // Plays the recording up to the frame of the deadly contact.
    void PlayToTheContact() {
        while (!gamescene::isGameOver && frame < feeder->endFrame()) Step();
        ASSERT_TRUE(gamescene::isGameOver) << "the recorded run ends without a game over";
    }

    // The widest any active renderer under `path` is drawn on the screen, in pixels.
    float DrawnWidth(const char* path) const {
        GameObject* root = Find(path);
        if (!root || !root->activeInHierarchy()) return 0;
        std::vector<Renderer*> renderers;
        root->GetComponentsInChildren<Renderer>(renderers, false);
        float widest = 0;
        for (const Renderer* r : renderers) {
            const Bounds b = r->bounds();
            const Vector3 a = Camera::main()->WorldToScreenPoint(b.min()),
                          c = Camera::main()->WorldToScreenPoint(b.max());
            widest = std::max(widest, std::fabs(c.x - a.x));
        }
        return widest;
    }
    bool ExplosionDrawn() const {
        for (const auto& go : engine->activeScene()->objects())
            if (!go->destroyed() && go->activeInHierarchy() && go->GetComponent<Game6_Explosion>())
                if (auto* r = go->GetComponent<Renderer>(); r && r->bounds().extents.x > 0.25f)
                    return true;
        return false;
    }

    std::unique_ptr<ReplayFeeder> feeder;
    int64_t frame = 0;
};

TEST_F(GameOverPopup, TheResultIsKeptOnTheContactFrame) {
    PlayToTheContact();
    EXPECT_EQ(GameStats::gameOvers, 1);
    const int32_t score = Find("Controller/Ball")->GetComponent<ballScript>()->currentScore();
    EXPECT_GT(score, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), score) << "the best is stored at once";
    EXPECT_TRUE(Active("Controller/Popup")) << "the popup is up, to come in when the crash shows";
    EXPECT_FALSE(Active("Controller/touchPlay"));
    EXPECT_FALSE(Active("Controller/btnPause")) << "the pause button goes with the run";
}

TEST_F(GameOverPopup, TheCrashShowsFirstAndEarlyPressesDoNothing) {
    PlayToTheContact();
    const Vector2 again = CentreOf("Controller/Popup/btnPlayagain");
    bool exploded = false;
    // A panic tap on play-again and Enter right after the contact, and a finger that lands in
    // the popup's entrance and lifts once it is shown: none of them is a choice.
    for (int after = 1; after <= 70; ++after) {
        if (after == 1) engine->input().FingerDown(4, again);
        if (after == 2) engine->input().FingerUp(4, again);
        if (after == 3) engine->input().Key(KeyCode::Return, true);
        if (after == 4) engine->input().Key(KeyCode::Return, false);
        if (after == 45) engine->input().FingerDown(6, again);
        if (after == 70) engine->input().FingerUp(6, again);
        engine->Frame(feeder->frameTime());
        ASSERT_EQ(SceneName(), "gamePlay") << after << " frames after the contact";
        ASSERT_TRUE(gamescene::isGameOver) << after << " frames after the contact";
        if (after <= 30) {
            EXPECT_LT(DrawnWidth("Controller/Popup"), 1.0f)
                << "the popup is drawn " << after << " frames after the contact";
        }
        if (after <= 10) exploded = exploded || ExplosionDrawn();
    }
    EXPECT_TRUE(exploded) << "the explosion shows while the popup waits";
    EXPECT_GT(DrawnWidth("Controller/Popup"), 300.0f) << "the popup is shown";

    TapAt(CentreOf("Controller/Popup/btnPlayagain"));
    engine->RunFrames(2);
    EXPECT_FALSE(gamescene::isGameOver) << "play again starts a new run";
    EXPECT_FALSE(Active("Controller/Popup"));
}

// The name card: a board that has no name for the player yet gets one from the card over the
// game-over popup, which takes no press while the card is up.
class NamingBoard : public IRunBoard {
  public:
    bool online() const override { return true; }
    void RunEnded(int64_t) override { ++ended; }
    std::optional<BoardStanding> Standing() const override { return std::nullopt; }
    bool NeedsPlayerName() const override { return name.empty(); }
    void SetPlayerName(const std::string& n) override { name = n; }
    std::string name;
    int ended = 0;
};

class NameCard : public GameOverPopup {
  protected:
    void SetUp() override {
        GameOverPopup::SetUp();
        board = std::make_shared<NamingBoard>();
        Services::SetBoard(board);
    }
    void TearDown() override {
        Services::SetBoard(std::make_shared<LocalRunBoard>());
        GameOverPopup::TearDown();
    }
    // Plays to the contact and on until the card is up.
    void PlayToTheCard() {
        PlayToTheContact();
        for (int i = 0; i < 120 && !Active("Controller/NameCard/Card"); ++i)
            engine->Frame(feeder->frameTime());
        ASSERT_TRUE(Active("Controller/NameCard/Card")) << "the card asks for a name";
        for (int i = 0; i < 30; ++i) Frame();  // its entrance
    }
    void Frame() { engine->Frame(feeder->frameTime()); }
    // A key pressed for one frame and released in the next, with the text it types.
    void Press(KeyCode k, const char* typed = "") {
        engine->input().Key(k, true);
        engine->input().Text(typed);
        Frame();
        engine->input().Key(k, false);
        Frame();
    }
    std::string Field() const {
        return Find("Controller/NameCard/Card/field")->GetComponent<TextMesh>()->text;
    }
    std::string Hint() const {
        return Find("Controller/NameCard/Card/hint")->GetComponent<TextMesh>()->text;
    }
    std::shared_ptr<NamingBoard> board;
};

TEST_F(NameCard, TypedNameIsCheckedAndKeptAndThePopupWaitsForIt) {
    PlayToTheCard();
    EXPECT_EQ(board->ended, 1) << "the run is queued before the question";
    EXPECT_TRUE(engine->input().textInput()) << "typing is on while the card is up";
    // Keys type while the card is up: M, Enter's focus ring and taps on the popup choose nothing.
    Press(KeyCode::M, "Mo");
    Press(KeyCode::E, "ë ");
    TapAt(CentreOf("Controller/Popup/btnMenu"));
    Frame();
    EXPECT_EQ(SceneName(), "gamePlay");
    EXPECT_EQ(Field(), "Moë _");
    // A name the board refuses (a space at its end) is explained, not taken.
    Press(KeyCode::Return);
    EXPECT_TRUE(board->name.empty());
    EXPECT_TRUE(Active("Controller/NameCard/Card"));
    EXPECT_NE(Hint(), "shown beside your scores") << "the card says why";
    Press(KeyCode::Backspace, "\b");
    EXPECT_EQ(Field(), "Moë_") << "backspace takes one whole character";
    Press(KeyCode::X, "x\b");
    EXPECT_EQ(Field(), "Moë_") << "typing and erasing in one frame keep their order";
    // Enter keeps the name; held on, it presses nothing under the card.
    engine->input().Key(KeyCode::Return, true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(board->name, "Moë");
    EXPECT_FALSE(Active("Controller/NameCard/Card"));
    EXPECT_FALSE(engine->input().textInput());
    EXPECT_TRUE(gamescene::isGameOver) << "the Enter that kept the name did not play again";
    engine->input().Key(KeyCode::Return, false);
    Frame();
    TapAt(CentreOf("Controller/Popup/btnPlayagain"));
    engine->RunFrames(2);
    EXPECT_FALSE(gamescene::isGameOver) << "then the popup works";
}

TEST_F(NameCard, SkipKeepsANeutralNameAndLongNamesStopAtTheLimit) {
    PlayToTheCard();
    engine->input().Text(std::string(40, 'x'));
    Frame();
    std::string longest(kMaxNameCodePoints, 'x');
    longest += '_';
    EXPECT_EQ(Field(), longest);
    TapAt(CentreOf("Controller/NameCard/Card/btnNameSkip"));
    engine->RunFrames(2);
    // "player-" and four hex digits (no <regex>: GCC's sanitizer build warns inside it).
    EXPECT_TRUE(board->name.size() == 11 && board->name.rfind("player-", 0) == 0 &&
                board->name.find_first_not_of("0123456789abcdef", 7) == std::string::npos)
        << board->name;
    EXPECT_FALSE(Active("Controller/NameCard/Card"));
    EXPECT_TRUE(gamescene::isGameOver) << "the tap on SKIP pressed nothing under it";
}

TEST_F(NameCard, ANamedPlayerIsNotAsked) {
    board->name = "ana";
    PlayToTheContact();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FALSE(Active("Controller/NameCard/Card"));
    EXPECT_FALSE(engine->input().textInput());
}

}  // namespace
}  // namespace hop::test

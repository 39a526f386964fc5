// The menu's scores card on every platform: what it shows for each kind of board, and how it
// closes.
#include <gmock/gmock.h>

#include "hop/platform/services/board_table.h"
#include "hop/platform/text/ui_text.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

// A board server as the card sees it: set or not, and the standings it last fetched.
class FakeBoard : public IRunBoard {
  public:
    bool isOnline = true;
    std::optional<BoardStanding> standing;
    bool online() const override { return isOnline; }
    void RunEnded(int64_t) override {}
    std::optional<BoardStanding> Standing() const override { return standing; }
};

class ScoresCard : public SceneTest {
  protected:
    // The menu on `platform` with the local facilities (their leaderboard view is the card),
    // `board` as the online board and three runs on this device.
    void Open(RuntimePlatform platform, std::shared_ptr<IRunBoard> board) {
        beforeLoad = [board] {
            Services::InstallLocal();
            if (board) Services::SetBoard(board);
            for (int64_t s : {7, 31, 12}) Services::RunEnded(s);
        };
        Start("menu", platform, {{"score", 31}});
        engine->RunFrames(2);  // the start-up sign-in completes
    }
    std::string Text(const char* path) const { return Find(path)->GetComponent<UIText>()->text; }
};

std::string Rows(std::initializer_list<BoardRow> rows) { return BoardTable(rows); }

TEST_F(ScoresCard, ShowsTheOnlineBoardWhenItCanBeReadElseThisDevicesRuns) {
    BoardStanding top;
    top.top = {{1, "ana", 120}, {2, "bo", 88}, {3, "cy", 31}};
    top.ownRank = 3;
    top.ownBest = 31;
    auto reachable = std::make_shared<FakeBoard>();
    reachable->standing = top;
    auto unreachable = std::make_shared<FakeBoard>();
    const std::string me = DesktopUserName();
    const std::string device = Rows({{1, 31, me}, {2, 12, me}, {3, 7, me}});
    struct Case {
        const char* what;
        RuntimePlatform platform;
        std::shared_ptr<IRunBoard> board;  // null: no board server
        std::string rows, you, note;
    } cases[] = {
        {"no server, desktop", RuntimePlatform::Desktop, nullptr, device, "YOUR BEST  31",
         "scores on this device"},
        {"no server, phone", RuntimePlatform::Android, nullptr, device, "YOUR BEST  31",
         "scores on this device"},
        {"server read", RuntimePlatform::Desktop, reachable,
         Rows({{1, 120, "ana"}, {2, 88, "bo"}, {3, 31, "cy"}}), "YOU  #3   BEST 31",
         "the online board"},
        {"server unreachable", RuntimePlatform::Desktop, unreachable, device, "YOUR BEST  31",
         "board unreachable: scores on this device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.platform, c.board);
        ASSERT_FALSE(Active("PopupScores"));
        PressKey(KeyCode::L);  // the SCORES button's key
        ASSERT_TRUE(Active("PopupScores"));
        EXPECT_FALSE(Active("AllGUI")) << "the card replaces the menu's panel";
        EXPECT_EQ(Text("PopupScores/Rows"), c.rows);
        EXPECT_EQ(Text("PopupScores/You"), c.you);
        EXPECT_EQ(Text("PopupScores/Note"), c.note);
    }
    // Standings that arrive while the card is up replace the device's runs.
    Open(RuntimePlatform::Desktop, unreachable);
    Tap("AllGUI/btnGamecenter");
    unreachable->standing = top;
    engine->RunFrames(70);
    EXPECT_EQ(Text("PopupScores/Note"), "the online board");
}

TEST_F(ScoresCard, CloseButtonAndBackKeyCloseItAndTheBackKeyQuitsOtherwise) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        SCOPED_TRACE(p == RuntimePlatform::Android ? "phone" : "desktop");
        LogCapture log;
        Open(p, nullptr);
        Tap("AllGUI/btnGamecenter");
        ASSERT_TRUE(Active("PopupScores"));
        Tap("PopupScores/btnScoresClose");
        engine->Frame();  // the view's completion comes on a later frame
        EXPECT_FALSE(Active("PopupScores"));
        EXPECT_TRUE(Active("AllGUI"));
        EXPECT_FALSE(Application::quitRequested());
        if (p == RuntimePlatform::Android) {
            // On the phone the card was the game services' leaderboard view.
            EXPECT_TRUE(log.Contains("Leaderboard view dismissed."));
        }

        Tap("AllGUI/btnGamecenter");
        ASSERT_TRUE(Active("PopupScores"));
        engine->input().Key(KeyCode::Escape, true);
        engine->RunFrames(5);  // held on after the card has gone
        EXPECT_FALSE(Active("PopupScores"));
        EXPECT_FALSE(Application::quitRequested());
        engine->input().Key(KeyCode::Escape, false);
        engine->Frame();
        engine->input().Key(KeyCode::Escape, true);
        engine->Frame();
        EXPECT_TRUE(Application::quitRequested()) << "the next press of the back key quits";
        engine->input().Key(KeyCode::Escape, false);
        Application::ClearQuit();
    }
}

}  // namespace
}  // namespace hop::test

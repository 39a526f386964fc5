// The local facilities: the leaderboard file, completions on a later frame, the house adverts.
#include "hop/platform/services/local_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/engine_fixture.h"
#include "hop/platform/base/application.h"
#include "hop/platform/services/local_leaderboard.h"
#include "hop/platform/services/service_overlay.h"
#include "hop/platform/services/services.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

class LocalFacilities : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("hop-local-" + std::to_string(::getpid()));
        // A run that died before its TearDown may have left a directory of this name, whose scores
        // would be loaded as if they were new.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Application::SetPlatform(RuntimePlatform::Desktop);
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LocalFacilities, TheLeaderboardKeepsTheBestScoresFirstAndSurvivesARestart) {
    {
        // The inner scope ends this board's life before the second one opens, so the scores below
        // can only come from the file.
        LocalLeaderboard boards(dir.string());
        std::string error;
        // Twelve scores with 12 in twice. Best first they are 30, 12, 12, 9, 8, 7, 6, 5, 4, 3, and
        // then 2 and 1 are cut. A last entry of 3 also shows that equal scores are both kept:
        // merged, the tenth would be 2.
        for (int64_t s : {5, 12, 7, 12, 1, 3, 9, 30, 2, 4, 6, 8})
            ASSERT_TRUE(boards.Submit("high", "ann", s, error)) << error;
        ASSERT_TRUE(boards.Submit("other", "bob", 1, error));
    }
    LocalLeaderboard again(dir.string());
    const auto& e = again.Entries("high");
    ASSERT_EQ(e.size(), LocalLeaderboard::kMaxEntries);
    EXPECT_EQ(e.front().score, 30);
    EXPECT_EQ(e.back().score, 3);
    // The comparison is strict, so the two equal scores side by side still count as sorted.
    EXPECT_TRUE(
        std::is_sorted(e.begin(), e.end(), [](auto& a, auto& b) { return a.score > b.score; }));
    EXPECT_EQ(again.Entries("other").size(), 1u);
    EXPECT_TRUE(again.Entries("none").empty());
}

TEST_F(LocalFacilities, AnUnreadableLeaderboardFileIsMovedAsideWithAWarning) {
    // Properly nested JSON, but 100000 levels deep: a parser that calls itself for each bracket
    // could run out of stack on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& bad : {std::string("not json"), std::string("[1, 2]"), deep}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the board reads it.
        std::ofstream(dir / "leaderboard.json") << bad;
        LogCapture log;
        LocalLeaderboard boards(dir.string());
        EXPECT_TRUE(boards.Entries("high").empty()) << bad.substr(0, 20);
        ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u) << bad.substr(0, 20);
        // The deep text is 200000 characters long, so a message quoting it in full would break
        // this limit.
        EXPECT_LT(log.texts(LogLevel::Warning)[0].size(), 400u)
            << "the message quotes a short excerpt";
        EXPECT_FALSE(fs::exists(dir / "leaderboard.json"));
        // Removes the file that was moved aside, so the next text starts in an empty directory.
        for (const auto& f : fs::directory_iterator(dir)) fs::remove(f.path());
    }
}

TEST_F(LocalFacilities, AFailedWriteReportsTheErrorAndKeepsTheBoard) {
    // The board is made while the path is still free; only then does a plain file take the name
    // its directory needs, so the failure comes at the submit.
    LocalLeaderboard boards((dir / "missing-parent-is-a-file").string());
    std::ofstream(dir / "missing-parent-is-a-file") << "x";  // the directory cannot be made
    std::string error;
    EXPECT_FALSE(boards.Submit("high", "ann", 4, error));
    EXPECT_NE(error.find("leaderboard"), std::string::npos);
    // The refused score must not stay in memory either, or the board would show an entry that its
    // file lacks.
    EXPECT_TRUE(boards.Entries("high").empty());
}

TEST_F(LocalFacilities, CompletionsArriveOnALaterFrame) {
    auto boards = std::make_shared<LocalLeaderboard>("");
    LocalGameServices services(boards, "ann");
    std::vector<std::string> got;
    services.localUser().Authenticate(
        [&](bool ok, const std::string&) { got.push_back(ok ? "in" : "out"); });
    // Neither the callback nor the signed-in state may change inside the call itself; both wait
    // for the frame.
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(services.localUser().authenticated());
    engine->Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"in"}));
    EXPECT_NE(services.localUser().ToString().find("ann"), std::string::npos);
    services.ReportScore("high", 42,
                         [&](bool ok, const std::string&) { got.push_back(ok ? "sent" : "lost"); });
    // Still only the sign-in's entry: the report's callback has not run yet.
    EXPECT_EQ(got.size(), 1u);
    engine->Frame();
    EXPECT_EQ(got.back(), "sent");
    EXPECT_EQ(boards->Entries("high").front().score, 42);
}

TEST_F(LocalFacilities, HouseAdvertsShowOnlyOnTheEmulatedPhone) {
    // Loading and using up the advert go the same way on both platforms; only the card differs.
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        Application::SetPlatform(p);
        LocalAdNetwork ads;
        ads.Initialize();
        ads.LoadInterstitial("unit", {});
        EXPECT_FALSE(ads.IsInterstitialLoaded()) << "it loads on a later frame";
        engine->Frame();
        ASSERT_TRUE(ads.IsInterstitialLoaded());
        ads.ShowInterstitial();
        EXPECT_EQ(ServiceOverlay::Get().cardShown(), p == RuntimePlatform::Android);
        EXPECT_FALSE(ads.IsInterstitialLoaded()) << "an interstitial is shown once";
        // The overlay is shared, so a card left open would carry into whatever runs next.
        ServiceOverlay::Get().CloseCard();
    }
}

// An online board whose standings the test sets (nullopt: the server cannot be reached).
class FakeOnlineBoard : public IRunBoard {
  public:
    // Stays true even without a standing, which lets the test tell an unreachable server from
    // having no online board.
    bool online() const override { return true; }
    void RunEnded(int64_t) override {}
    std::optional<BoardStanding> Standing() const override { return standing; }
    std::optional<BoardStanding> standing;
};

TEST_F(LocalFacilities, TheCardShowsTheOnlineTopAndOwnRankOrTheLocalBoardWithANote) {
    auto boards = std::make_shared<LocalLeaderboard>(dir.string());
    std::string error;
    ASSERT_TRUE(boards->Submit("high", "ann", 7, error));
    LocalGameServices services(boards, "ann");
    auto online = std::make_shared<FakeOnlineBoard>();
    // The test keeps its own pointer to the same object, so changing the standing later changes
    // what the next card shows.
    Services::SetBoard(online);
    auto card = [&] {
        services.ShowLeaderboardUI("high", LeaderboardTimeScope::AllTime, nullptr);
        const std::string shown = ServiceOverlay::Get().cardText();
        ServiceOverlay::Get().CloseCard();
        return shown;
    };
    // Each row is rank, name and score; the two numbers after the rows are the player's own rank,
    // 14, and best score, 31.
    online->standing = BoardStanding{{{1, "zed", 120}, {2, "bea", 95}}, 14, 31};
    std::string shown = card();
    EXPECT_NE(shown.find("120   zed\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("95   bea\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("you: rank 14, best 31"), std::string::npos) << shown;
    // The local file does hold a score for ann, so finding her name would mean that both boards
    // were mixed.
    EXPECT_EQ(shown.find("ann"), std::string::npos) << "the local board is not shown";

    online->standing.reset();
    shown = card();
    EXPECT_NE(shown.find("7   ann"), std::string::npos) << shown;
    EXPECT_NE(shown.find("online board unreachable"), std::string::npos) << shown;
    // Takes the fake out of the process-wide slot, so later tests do not meet an online board.
    Services::SetBoard(std::make_shared<LocalRunBoard>());
}

}  // namespace
}  // namespace hop::test

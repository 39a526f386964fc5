#pragma once
// Genuine runs for the board tests: the real game's bot plays a session whose board server
// cannot be reached, and every run it ends waits in its queue directory as the body it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "hop/platform/services/run_board_queue.h"
#include "server/tokens.h"
#include "tests/server/server_process.h"

namespace hop::test {

inline const char* kBoard = "hopball.leaderboard.highscores";
inline const std::string kRunsPath = std::string("/v1/boards/") + kBoard + "/runs";

// The runs a bot session queued while no server could be reached, oldest first.
inline std::vector<nlohmann::json> QueuedRuns(const std::string& queueDir) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(queueDir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<nlohmann::json> runs;
    for (const auto& f : files) runs.push_back(nlohmann::json::parse(ReadAll(f.string())));
    return runs;
}

// Gives the game of `dataDir` a stock of `count` run tokens of the test's board servers, as if it
// had fetched them while the board could be reached.
inline void StockTokens(const std::string& dataDir, int count) {
    std::filesystem::create_directories(dataDir);
    const std::string install = server::InstallHash(board::InstallKey(dataDir));
    std::string error;
    const server::TokenSigner signer(server::LoadOrCreateSigningKey(SigningKeyFile(), &error));
    // Seeds by the data directory's name: the same for every run of a test, other for two
    // games of one test.
    std::mt19937 seeds(static_cast<uint32_t>(
        std::hash<std::string>{}(std::filesystem::path(dataDir).filename().string())));
    std::vector<board::StockToken> stock;
    const int64_t now = board::NowSeconds();
    for (int i = 0; i < count; ++i) {
        const uint32_t seed = seeds();
        stock.push_back({{signer.Issue(install, seed, now), seed}, now + 3600});
    }
    board::WriteStock(dataDir + "/board-tokens.json", stock);
}

// The game's headless bot session with the board at `url`, after `tokens` run tokens were put
// in its stock; its summary line.
inline std::string PlaySession(const std::string& dataDir, const std::string& url, int frames,
                               int tokens = 300) {
    if (tokens > 0) StockTokens(dataDir, tokens);
    const std::string out = dataDir + ".out";
    const int code = RunProgram({HOP_TEST_GAME, "--headless", "--quiet", "--bot", "--bot-skill",
                                 "0.8", "--seed", "1", "--frames", std::to_string(frames),
                                 "--data-dir", dataDir, "--leaderboard", url, "--board-test"},
                                out);
    EXPECT_EQ(code, 0) << ReadAll(out);
    return ReadAll(out);
}

// Genuine runs, made once per test program: a bot session whose board cannot be reached queues
// every run it ends.
inline const std::vector<nlohmann::json>& GenuineRuns() {
    static const std::vector<nlohmann::json> runs = [] {
        TempDir dir;
        PlaySession(dir / "game", "http://127.0.0.1:1", 16000);
        return QueuedRuns(dir / "game/board-queue");
    }();
    return runs;
}

}  // namespace hop::test

#pragma once
// Genuine runs for the board tests: the real game's bot plays a session whose board server
// cannot be reached, and every run it ends waits in its queue directory as the body it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// The game's headless bot session with the board at `url`; its summary line.
inline std::string PlaySession(const std::string& dataDir, const std::string& url, int frames) {
    const std::string out = dataDir + ".out";
    const int code = RunProgram(
        {HOP_TEST_GAME, "--headless", "--quiet", "--bot", "--bot-skill", "0.8", "--seed", "1",
         "--frames", std::to_string(frames), "--data-dir", dataDir, "--leaderboard", url},
        out);
    EXPECT_EQ(code, 0) << ReadAll(out);
    return ReadAll(out);
}

// Genuine runs, made once per test program: a bot session whose board cannot be reached queues
// every run it ends.
inline const std::vector<nlohmann::json>& GenuineRuns() {
    static const std::vector<nlohmann::json> runs = [] {
        TempDir dir;
        PlaySession(dir / "game", "http://127.0.0.1:1", 12000);
        return QueuedRuns(dir / "game/board-queue");
    }();
    return runs;
}

}  // namespace hop::test

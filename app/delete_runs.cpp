// `hopball --delete-my-runs`: the install's signed delete of its runs on the online board
// (hop/platform/services/board_signature.h), with the board options a session sends runs with.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/run.h"
#include "game/common_functions.h"
#include "hop/platform/services/board_signature.h"
#include "hop/platform/services/board_url.h"
#include "hop/platform/services/http_client.h"
#include "hop/platform/services/run_board_queue.h"

namespace hop {

// Each step that fails ends with its reason on stderr and exit code 1, and the checks that need no
// network come before the connection is opened.
int DeleteMyRuns(const RunConfig& cfg) {
    const auto fail = [](const std::string& why) {
        std::fprintf(stderr, "hopball: cannot delete your runs: %s\n", why.c_str());
        return 1;
    };
    // No Engine is created on this path, so the settings are loaded here, before BoardUrl and
    // HighScoresId are read.
    CommonFunctions::LoadSettings();
    const std::string url = cfg.leaderboard.empty() ? CommonFunctions::BoardUrl : cfg.leaderboard;
    if (url.empty() || url == "none")
        return fail("no board server is set (give --leaderboard URL)");
    if (std::string why = BoardUrlProblem(url); !why.empty()) return fail(why);
    if (cfg.dataDir.empty()) return fail(cfg.dataDirProblem);
    // The key is read, never made: an install without one has sent no run.
    const auto keyFile = std::filesystem::path(cfg.dataDir) / "board-install.key";
    if (!std::filesystem::exists(keyFile))
        return fail("this install has sent no runs (no " + keyFile.string() + ")");
    const std::string key = board::InstallKey(cfg.dataDir);
    if (key.empty()) return fail("the install's key cannot be read");
    RunBoardConfig config;
    config.url = url;
    config.board = CommonFunctions::HighScoresId;
    const std::string path = board::DeletePath(config);
    std::string why;
    auto http = HttpClient::Connect(url, HttpClient::Timeouts{5, 30, 10}, &why);
    if (!http) return fail(why);
    // DeleteBody is given the same path the request is posted to, so both must come from one
    // DeletePath result.
    const auto reply = http->Post(
        path, board::DeleteBody(path, config.board, key, board::NowSeconds(), board::RandomId()),
        "application/json");
    if (!reply) return fail("the board server at " + url + " did not answer");
    // With exceptions off, a body that is not JSON gives a discarded value, for which is_object()
    // is false. An HTML page sent with status 502 thus ends as "the answer was 502".
    const auto answer = nlohmann::json::parse(reply->body, nullptr, false);
    // operator[] on a const object needs the key to exist, so contains() comes first. With status
    // 200, {"deleted":0} still counts as success, while {"deleted":"3"} is reported as refused.
    if (reply->status == 200 && answer.is_object() && answer.contains("deleted") &&
        answer["deleted"].is_number_integer()) {
        std::printf("hopball: deleted %lld of this install's runs from the board %s at %s\n",
                    answer["deleted"].get<long long>(), config.board.c_str(), url.c_str());
        return 0;
    }
    const std::string error =
        answer.is_object() && answer.contains("error") && answer["error"].is_string()
            ? answer["error"].get<std::string>()
            : "the answer was " + std::to_string(reply->status);
    return fail("the board server refused: " + error);
}

}  // namespace hop

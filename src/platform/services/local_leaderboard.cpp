#include "platform/services/local_leaderboard.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/debug.h"
#include "platform/data/atomic_file.h"

namespace hop {
namespace fs = std::filesystem;

LocalLeaderboard::LocalLeaderboard(std::string directory) : dir_(std::move(directory)) { Load(); }

std::string LocalLeaderboard::FilePath() const {
    return dir_.empty() ? "" : (fs::path(dir_) / "leaderboard.json").string();
}

void LocalLeaderboard::Load() {
    if (dir_.empty()) return;
    const std::string path = FilePath();
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) return;
    std::string problem;
    std::map<std::string, std::vector<Entry>> loaded;
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) problem = "not a JSON object";
        for (auto it = j.begin(); problem.empty() && it != j.end(); ++it) {
            if (!it.value().is_array()) {
                problem = "board \"" + it.key() + "\" is not a list";
                break;
            }
            auto& list = loaded[it.key()];
            for (const auto& e : it.value()) {
                if (!e.is_object() || !e.contains("player") || !e["player"].is_string() ||
                    !e.contains("score") || !e["score"].is_number_integer()) {
                    problem = "an entry of board \"" + it.key() +
                              "\" is not {\"player\": text, \"score\": integer}";
                    break;
                }
                list.push_back({e["player"].get<std::string>(), e["score"].get<int64_t>()});
            }
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) {
        boards_ = std::move(loaded);
        return;
    }
    const std::string aside = MoveFileAside(path);
    Debug::LogWarning("leaderboard file " + path + " is unreadable (" + problem + "); moved to " +
                      aside + " and starting empty");
}

bool LocalLeaderboard::Submit(const std::string& board, const std::string& player, int64_t score,
                              std::string& error) {
    std::vector<Entry> next = Entries(board);
    auto at =
        std::find_if(next.begin(), next.end(), [&](const Entry& e) { return e.score < score; });
    next.insert(at, Entry{player, score});
    if (next.size() > kMaxEntries) next.resize(kMaxEntries);
    if (!dir_.empty()) {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [name, list] : boards_) {
            if (name == board) continue;
            auto& arr = j[name] = nlohmann::json::array();
            for (const auto& e : list) arr.push_back({{"player", e.player}, {"score", e.score}});
        }
        auto& arr = j[board] = nlohmann::json::array();
        for (const auto& e : next) arr.push_back({{"player", e.player}, {"score", e.score}});
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (!WriteFileAtomic(FilePath(), j.dump(2) + "\n")) {
            error = "could not write leaderboard file " + FilePath();
            return false;
        }
    }
    boards_[board] = std::move(next);
    return true;
}

const std::vector<LocalLeaderboard::Entry>& LocalLeaderboard::Entries(
    const std::string& board) const {
    static const std::vector<Entry> none;
    auto it = boards_.find(board);
    return it == boards_.end() ? none : it->second;
}

}  // namespace hop

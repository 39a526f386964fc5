/*
 * Reads the boards into memory once at construction, then answers Entries from memory and rewrites
 * the whole file on each Submit. The data directory is claimed only when something has to be
 * written, so merely reading scores takes no claim. Submit builds the new list and the new file
 * text first and changes the boards in memory only after the write succeeded, so the two do not
 * drift apart. The flag writable_ decides whether a write is tried: Load sets it, and a failed
 * read or a refused claim clears it.
 */
#include "hop/platform/services/local_leaderboard.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/data_directory.h"
#include "hop/platform/data/json_text.h"
#include "hop/platform/runtime/save_status.h"

namespace hop {
namespace fs = std::filesystem;
namespace {
// Strict, as the sort needs: of two equal scores neither is better.
bool Better(const LocalLeaderboard::Entry& a, const LocalLeaderboard::Entry& b) {
    return a.score > b.score;
}
}  // namespace

LocalLeaderboard::LocalLeaderboard(std::string directory) : dir_(std::move(directory)) { Load(); }

// claimed_ records that the directory was asked for, not that it was got, so a refused claim is
// released too.
LocalLeaderboard::~LocalLeaderboard() {
    if (claimed_) DataDirectory::Release(dir_);
}

// Asks for the directory once and afterwards returns the remembered answer, except after a
// refusal, when each call looks whether the directory has become ours.
bool LocalLeaderboard::Claim() {
    if (claimed_ && elsewhere_ && DataDirectory::Owned(dir_)) {
        // The instance that held the directory has gone and this one took it over (a browser
        // tab closed): the boards are read again from its file.
        elsewhere_ = false;
        notSaving_.clear();
        // Emptied before Load, which appends to the lists it finds: otherwise each entry would
        // appear twice.
        boards_.clear();
        kept_ = nlohmann::json::object();
        Load();
    }
    if (claimed_ || dir_.empty()) return writable_;
    claimed_ = true;
    std::string why;
    if (!DataDirectory::Claim(dir_, why)) {
        writable_ = false;
        elsewhere_ = true;
        notSaving_ = why;
        SaveStatus::Report(why + "; new scores are not kept");
    }
    return writable_;
}

std::string LocalLeaderboard::FilePath() const {
    return dir_.empty() ? "" : (fs::path(dir_) / "leaderboard.json").string();
}

void LocalLeaderboard::Load() {
    if (dir_.empty()) return;
    writable_ = true;  // until the file turns out unreadable or the directory another's
    const std::string path = FilePath();
    FileRead r = ReadFile(path, kPlayerFileCap);
    // With no file yet writable_ stays true, so the first Submit creates it.
    if (r.status == FileRead::Status::Missing) return;
    if (!r.ok()) {
        writable_ = false;  // never overwrite what could not be read
        notSaving_ = "cannot read leaderboard file " + path + " (" + r.error + ")";
        SaveStatus::Report(notSaving_ + "; it is left as it is and new scores are not kept");
        return;
    }
    std::string problem;
    std::optional<nlohmann::json> j = ParseJson(r.text, problem);
    if (j && !j->is_object()) problem = "not a JSON object";
    if (!problem.empty()) {
        if (!Claim()) return;  // another instance owns the file
        const std::string aside = MoveFileAside(path);
        Debug::LogWarning("leaderboard file " + path + " is unreadable (" + problem +
                          "); moved to " + aside + " and starting empty");
        return;
    }
    bool dropped = false;
    for (auto it = j->begin(); it != j->end(); ++it) {
        const std::string where =
            "leaderboard file " + path + ": board \"" + Shorten(it.key(), 40) + "\"";
        if (!it.value().is_array()) {
            kept_[it.key()] = it.value();
            Debug::LogWarning(where + " is not a list; it is kept as it is");
            continue;
        }
        // Creates the board even when no entry of it turns out usable; it is then written back as
        // an empty list.
        auto& list = boards_[it.key()];
        for (const auto& e : it.value()) {
            // The order matters: a const JSON object must not be indexed by a key it lacks, so
            // contains comes first.
            const bool shaped = e.is_object() && e.contains("player") && e["player"].is_string() &&
                                e.contains("score") && e["score"].is_number_integer();
            if (!shaped) {
                dropped = true;
                Debug::LogWarning(where + ": entry " + JsonExcerpt(e) +
                                  " is not {\"player\": text, \"score\": integer}; dropped");
                continue;
            }
            const nlohmann::json& s = e["score"];
            // An unsigned value above INT64_MAX would turn negative when read as int64_t and then
            // be clamped to 0; it becomes the largest score instead.
            int64_t score = s.is_number_unsigned() && s.get<uint64_t>() > INT64_MAX
                                ? std::numeric_limits<int64_t>::max()
                                : s.get<int64_t>();
            if (score < 0) {
                Debug::LogWarning(where + ": score " + std::to_string(score) + " clamped to 0");
                score = 0;
            }
            list.push_back({e["player"].get<std::string>(), score});
        }
        if (!std::is_sorted(list.begin(), list.end(), Better)) {
            Debug::LogWarning(where + " was not best first; sorted");
            // Stable, so equal scores keep the order they had in the file.
            std::stable_sort(list.begin(), list.end(), Better);
        }
        if (list.size() > kMaxEntries) list.resize(kMaxEntries);
    }
    // The copy is made now because the next Submit rewrites the file without the dropped entries.
    // Load itself writes no repaired boards.
    if (dropped && Claim() && !CopyFileAsideOnce(path, path + ".bad-values"))
        Debug::LogWarning("could not copy " + path + " to " + path + ".bad-values");
}

bool LocalLeaderboard::Submit(const std::string& board, const std::string& player, int64_t score,
                              std::string& error) {
    if (!dir_.empty() && !Claim()) {
        error = "leaderboard not saved: " + notSaving_;
        return false;
    }
    // A copy, so that a failed write leaves the board untouched.
    std::vector<Entry> next = Entries(board);
    // The first strictly lower score, so a tie goes below the earlier entry: 20 submitted to 30,
    // 20, 10 lands third, before the 10. A score too low for a full board goes in last and is cut
    // off again by the resize, and Submit still succeeds.
    auto at =
        std::find_if(next.begin(), next.end(), [&](const Entry& e) { return e.score < score; });
    next.insert(at, Entry{player, score});
    if (next.size() > kMaxEntries) next.resize(kMaxEntries);
    // False here only without a data directory, where the score is kept in memory alone.
    if (writable_) {
        nlohmann::json j = kept_;
        j.erase(board);
        for (const auto& [name, list] : boards_) {
            if (name == board) continue;
            auto& arr = j[name] = nlohmann::json::array();
            for (const auto& e : list) arr.push_back({{"player", e.player}, {"score", e.score}});
        }
        auto& arr = j[board] = nlohmann::json::array();
        for (const auto& e : next) arr.push_back({{"player", e.player}, {"score", e.score}});
        std::string why;
        if (!WriteFileAtomic(FilePath(), DumpJson(j, 2) + "\n", &why)) {
            error = "could not write leaderboard file " + FilePath() + " (" + why + ")";
            SaveStatus::Report(error);
            return false;
        }
    }
    kept_.erase(board);
    boards_[board] = std::move(next);
    return true;
}

const std::vector<LocalLeaderboard::Entry>& LocalLeaderboard::Entries(
    const std::string& board) const {
    // Gives unknown boards something lasting to refer to, and the lookup does not create them.
    static const std::vector<Entry> none;
    auto it = boards_.find(board);
    return it == boards_.end() ? none : it->second;
}

}  // namespace hop

/*
 * Holds the player's integers in memory and mirrors them to one JSON file. Open claims the
 * directory and loads the file: integers go to values_, anything else to kept_, and Write merges
 * the two back into one object. SetInt and the deletions end in Write, which does nothing unless
 * writable_ is set and no hold is on, so a store that may not save still works from memory. Ranges
 * and KeepHighest declarations outlive Open, so they can be made before or after it.
 */
#include "hop/platform/runtime/player_prefs.h"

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

std::string PlayerPrefs::FilePath() {
    return dir_.empty() ? "" : (fs::path(dir_) / "prefs.json").string();
}

void PlayerPrefs::Open(const std::string& directory) {
    // Opening ends a hold without restoring its values, since they belong to the previous store.
    held_ = false;
    // Must come before dir_ is replaced, as the claim is released by its directory.
    if (claimed_) DataDirectory::Release(dir_);
    claimed_ = false;
    dir_ = directory;
    values_.clear();
    kept_ = nlohmann::json::object();
    writable_ = false;
    if (dir_.empty()) return;
    std::string why;
    // Means that a claim was asked for, not that it was granted: Reclaim relies on it to tell a
    // refused directory from a memory-only store.
    claimed_ = true;
    writable_ = DataDirectory::Claim(dir_, why);
    if (!writable_) SaveStatus::Report(why + "; preferences are kept in memory");

    // Read even when the claim was refused, so this run starts from the stored values although it
    // cannot save.
    Read(writable_);
}

bool PlayerPrefs::Read(bool owner) {
    const std::string path = FilePath();
    FileRead r = ReadFile(path, kPlayerFileCap);
    if (r.status == FileRead::Status::Missing) return true;  // first start
    if (!r.ok()) {
        writable_ = false;  // never overwrite what could not be read
        SaveStatus::Report("cannot read preferences file " + path + " (" + r.error +
                           "); it is left as it is and preferences are kept in memory");
        return false;
    }
    std::string problem;
    std::optional<nlohmann::json> j = ParseJson(r.text, problem);
    if (j && !j->is_object()) problem = "not a JSON object";
    if (!problem.empty()) {
        if (!owner) return true;  // another instance owns the file: leave it to that one
        const std::string aside = MoveFileAside(path);
        Debug::LogWarning("preferences file " + path + " is unreadable (" + problem +
                          "); moved to " + aside + " and starting from defaults");
        return true;
    }
    bool badValues = false;
    for (auto it = j->begin(); it != j->end(); ++it) {
        const nlohmann::json& v = it.value();
        const std::string where =
            "preferences file " + path + ": \"" + Shorten(it.key(), 40) + "\"";
        if (!v.is_number_integer()) {
            // Set aside untouched for Write to put back; the key stays out of values_, so GetInt
            // gives the default.
            kept_[it.key()] = v;
            badValues = true;
            Debug::LogWarning(where + ": expected an integer, got " + JsonExcerpt(v) +
                              "; the default is used and the value is kept in the file");
            continue;
        }
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        const std::optional<int64_t> in = JsonInt(v, lo, hi);
        // Picks the nearer limit: 3000000000 becomes 2147483647 and -3000000000 becomes
        // -2147483648. The unsigned test comes first because a number above the int64_t maximum
        // could turn negative in get<int64_t>.
        const int64_t clamped =
            in ? *in : (v.is_number_unsigned() || v.get<int64_t>() > hi ? hi : lo);
        if (!in)
            Debug::LogWarning(where + ": " + JsonExcerpt(v) +
                              " is not a 32-bit integer; clamped to " + std::to_string(clamped));
        values_[it.key()] = static_cast<int32_t>(clamped);
        Clamp(it.key());
    }
    if (badValues && owner && !CopyFileAsideOnce(path, path + ".bad-values"))
        Debug::LogWarning("could not copy " + path + " to " + path + ".bad-values");
    return true;
}

// Returns at once when the store already saves or has no directory. Otherwise it sets the
// KeepHighest values aside, reloads the file as its owner and merges them back. With 12 held, a
// stored 9 gives 12 and a write, while a stored 20 stays 20 and needs none.
bool PlayerPrefs::Reclaim() {
    if (writable_ || !claimed_) return writable_;
    std::string why;
    if (!DataDirectory::Reclaim(dir_, why)) return false;
    std::map<std::string, int32_t, std::less<>> held;
    for (const auto& [key, on] : highest_)
        if (auto it = values_.find(key); on && it != values_.end()) held[key] = it->second;
    values_.clear();
    kept_ = nlohmann::json::object();
    // Set before Read, which clears it again if the file cannot be read.
    writable_ = true;
    if (!Read(true)) return false;
    bool raised = false;
    for (const auto& [key, value] : held) {
        auto it = values_.find(key);
        if (it != values_.end() && it->second >= value) continue;
        values_[key] = value;
        raised = true;
    }
    Debug::Log("preferences: the data directory " + dir_ + " is this run's now; progress is saved");
    if (raised) Write();
    return writable_;
}

void PlayerPrefs::KeepHighest(std::string_view key) { highest_[std::string(key)] = true; }

// Changes memory only, and gives up quietly when the file is missing or unreadable, leaving the
// held values to be written. With 50 stored, SetInt to 30 on a KeepHighest key ends with 50 both
// in memory and in the file.
void PlayerPrefs::RaiseToStored() {
    if (highest_.empty()) return;
    FileRead r = ReadFile(FilePath(), kPlayerFileCap);
    if (!r.ok()) return;
    std::string problem;
    std::optional<nlohmann::json> j = ParseJson(r.text, problem);
    if (!j || !j->is_object()) return;
    for (const auto& [key, on] : highest_) {
        auto f = j->find(key);
        if (!on || f == j->end()) continue;
        const std::optional<int64_t> stored =
            JsonInt(*f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        auto it = values_.find(key);
        if (stored && (it == values_.end() || *stored > it->second)) {
            values_[key] = static_cast<int32_t>(*stored);
            Clamp(key);
        }
    }
}

void PlayerPrefs::Clamp(const std::string& key) {
    auto r = ranges_.find(key);
    auto v = values_.find(key);
    if (r == ranges_.end() || v == values_.end()) return;
    const int32_t c = std::clamp(v->second, r->second.first, r->second.second);
    if (c == v->second) return;
    Debug::LogWarning("preferences: \"" + key + "\" is " + std::to_string(v->second) +
                      ", outside " + std::to_string(r->second.first) + " to " +
                      std::to_string(r->second.second) + "; clamped to " + std::to_string(c));
    v->second = c;
}

// `lo` must not be above `hi`, as std::clamp requires. A value clamped here changes in memory and
// reaches the file with the next write.
void PlayerPrefs::SetRange(std::string_view key, int32_t lo, int32_t hi) {
    ranges_[std::string(key)] = {lo, hi};
    Clamp(std::string(key));
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PlayerPrefs::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[std::string(key)] = value;
    // Without this, a later DeleteKey would bring the old non-integer value back into the file,
    // because Write starts from kept_.
    kept_.erase(std::string(key));
    Write();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write(false);  // a deliberate removal: the stored value goes too
}

void PlayerPrefs::DeleteAll() {
    values_.clear();
    kept_ = nlohmann::json::object();
    // Raising here would read the stored KeepHighest values straight back in.
    Write(false);
}

void PlayerPrefs::Save() { Write(); }

void PlayerPrefs::Hold() {
    if (held_) return;
    held_ = true;
    heldValues_ = values_;
    heldKept_ = kept_;
}

void PlayerPrefs::Resume() {
    if (!held_) return;
    held_ = false;
    // Nothing needs writing: Write was blocked during the hold, so the held changes never reached
    // the file.
    values_ = std::move(heldValues_);
    kept_ = std::move(heldKept_);
    heldValues_.clear();
}

void PlayerPrefs::Write(bool raise) {
    if (!writable_ || held_) return;
    if (raise) RaiseToStored();
    // Integers are laid over the kept values, so an integer wins if a key is in both.
    nlohmann::json j = kept_;
    for (const auto& [k, v] : values_) j[k] = v;
    const std::string path = FilePath();
    std::string error;
    // A failed write leaves the values and writable_ as they are, so the next change tries again.
    if (!WriteFileAtomic(path, DumpJson(j, 2) + "\n", &error))
        SaveStatus::Report("could not write preferences file " + path + " (" + error + ")");
}

}  // namespace hop

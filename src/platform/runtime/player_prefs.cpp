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
    if (claimed_) DataDirectory::Release(dir_);
    claimed_ = false;
    dir_ = directory;
    values_.clear();
    kept_ = nlohmann::json::object();
    writable_ = false;
    if (dir_.empty()) return;
    std::string why;
    claimed_ = true;
    writable_ = DataDirectory::Claim(dir_, why);
    if (!writable_) SaveStatus::Report(why + "; preferences are kept in memory");

    const std::string path = FilePath();
    FileRead r = ReadFile(path, kPlayerFileCap);
    if (r.status == FileRead::Status::Missing) return;  // first start
    if (!r.ok()) {
        writable_ = false;  // never overwrite what could not be read
        SaveStatus::Report("cannot read preferences file " + path + " (" + r.error +
                           "); it is left as it is and preferences are kept in memory");
        return;
    }
    std::string problem;
    std::optional<nlohmann::json> j = ParseJson(r.text, problem);
    if (j && !j->is_object()) problem = "not a JSON object";
    if (!problem.empty()) {
        if (!writable_) return;  // another instance owns the file: leave it to that one
        const std::string aside = MoveFileAside(path);
        Debug::LogWarning("preferences file " + path + " is unreadable (" + problem +
                          "); moved to " + aside + " and starting from defaults");
        return;
    }
    bool badValues = false;
    for (auto it = j->begin(); it != j->end(); ++it) {
        const nlohmann::json& v = it.value();
        const std::string where =
            "preferences file " + path + ": \"" + Shorten(it.key(), 40) + "\"";
        if (!v.is_number_integer()) {
            kept_[it.key()] = v;
            badValues = true;
            Debug::LogWarning(where + ": expected an integer, got " + JsonExcerpt(v) +
                              "; the default is used and the value is kept in the file");
            continue;
        }
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        const std::optional<int64_t> in = JsonInt(v, lo, hi);
        const int64_t clamped =
            in ? *in : (v.is_number_unsigned() || v.get<int64_t>() > hi ? hi : lo);
        if (!in)
            Debug::LogWarning(where + ": " + JsonExcerpt(v) +
                              " is not a 32-bit integer; clamped to " + std::to_string(clamped));
        values_[it.key()] = static_cast<int32_t>(clamped);
        Clamp(it.key());
    }
    if (badValues && writable_ && !CopyFileAsideOnce(path, path + ".bad-values"))
        Debug::LogWarning("could not copy " + path + " to " + path + ".bad-values");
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
    kept_.erase(std::string(key));
    Write();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Write();
}

void PlayerPrefs::DeleteAll() {
    values_.clear();
    kept_ = nlohmann::json::object();
    Write();
}

void PlayerPrefs::Save() { Write(); }

void PlayerPrefs::Write() {
    if (!writable_) return;
    nlohmann::json j = kept_;
    for (const auto& [k, v] : values_) j[k] = v;
    const std::string path = FilePath();
    std::string error;
    if (!WriteFileAtomic(path, DumpJson(j, 2) + "\n", &error))
        SaveStatus::Report("could not write preferences file " + path + " (" + error + ")");
}

}  // namespace hop

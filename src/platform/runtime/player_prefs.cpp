#include "platform/runtime/player_prefs.h"

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/debug.h"
#include "platform/data/atomic_file.h"

namespace hop {
namespace fs = std::filesystem;

std::string PlayerPrefs::FilePath() {
    return dir_.empty() ? "" : (fs::path(dir_) / "prefs.json").string();
}

void PlayerPrefs::Open(const std::string& directory) {
    dir_ = directory;
    values_.clear();
    if (dir_.empty()) return;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string path = FilePath();
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) return;  // first start
    std::string problem;
    std::map<std::string, int32_t, std::less<>> loaded;
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) problem = "not a JSON object";
        for (auto it = j.begin(); problem.empty() && it != j.end(); ++it) {
            const auto& v = it.value();
            if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                v.get<int64_t>() > std::numeric_limits<int32_t>::max())
                problem = "value of \"" + it.key() + "\" is not a 32-bit integer";
            else
                loaded[it.key()] = static_cast<int32_t>(v.get<int64_t>());
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    const std::string aside = MoveFileAside(path);
    Debug::LogWarning("preferences file " + path + " is unreadable (" + problem + "); moved to " +
                      aside + " and starting from defaults");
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
    Write();
}

void PlayerPrefs::Save() { Write(); }

void PlayerPrefs::Write() {
    if (dir_.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    const std::string path = FilePath();
    if (!WriteFileAtomic(path, j.dump(2) + "\n")) {
        Debug::LogError("could not write preferences file " + path);
    }
}

}  // namespace hop

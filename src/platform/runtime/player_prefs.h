#pragma once
// Integers stored under text keys, kept in one JSON object (key -> integer) in the file
// "prefs.json" of the player's data directory. Every change is written at once and atomically
// (temporary file, flush, rename), so a crash leaves the old or the new file, never a torn one.
// A file that cannot be read as such an object is moved aside ("prefs.json.corrupt-<time>") with
// a warning, and the game starts from defaults. Without a data directory values live in memory.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace hop {

class PlayerPrefs {
  public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file now (changes are already written as they happen).
    static void Save();

    // Loads the store from `directory` ("" for memory only), replacing what is held.
    static void Open(const std::string& directory);
    static std::string FilePath();

  private:
    static void Write();
    static inline std::string dir_;
    static inline std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace hop

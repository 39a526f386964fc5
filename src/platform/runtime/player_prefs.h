#pragma once
/// \file
/// Integers stored under text keys, kept in one JSON object (key -> integer) in the file
/// "prefs.json" of the player's data directory. Every change is written at once, atomically and
/// durably (see WriteFileAtomic), so a crash leaves the old or the new file, never a torn one.
///
/// Progress is never thrown away:
/// - a file that is not a JSON object is moved aside ("prefs.json.corrupt-<time>") with a
///   warning, and the game starts from defaults;
/// - a value that is not an integer is kept in the file as it is and reads as the default; the
///   original file is copied once to "prefs.json.bad-values";
/// - an integer outside 32 bits, or outside the range declared for its key (SetRange), is
///   clamped with a warning;
/// - a file that cannot be read (permissions, not a regular file, over 1 MiB) is left untouched:
///   this run keeps its values in memory and says so (SaveStatus);
/// - the data directory is claimed (DataDirectory): a second instance on it keeps its values in
///   memory and says so.
/// Without a data directory values live in memory.
/// A value declared KeepHighest (the best score) never goes down in the file: before each write
/// the stored value is read again and the higher of the two is kept, and taken into memory.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hop {

/// The player's stored integers (see the file's description).
class PlayerPrefs {
  public:
    /// The value of `key`, or `defaultValue` when there is none.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    /// Stores `value` under `key` (clamped to its range) and writes the file.
    static void SetInt(std::string_view key, int32_t value);
    /// Whether `key` has a value.
    static bool HasKey(std::string_view key);
    /// Removes `key` and writes the file.
    static void DeleteKey(std::string_view key);
    /// Removes every key and writes the file.
    static void DeleteAll();
    /// Writes the file now (changes are already written as they happen).
    static void Save();

    /// The values `key` may take; a stored value outside is clamped (with a warning) when the
    /// store is opened, and when the range is declared.
    static void SetRange(std::string_view key, int32_t lo, int32_t hi);

    /// Declares `key` a value that never goes down in the file (see above).
    static void KeepHighest(std::string_view key);

    /// Loads the store from `directory` ("" for memory only), replacing what is held.
    static void Open(const std::string& directory);
    /// Takes the data directory over when it could not be claimed at Open and its owner has gone
    /// (a browser tab closed): reads the file again, keeps the higher of the held and stored
    /// value of each KeepHighest key, follows the file for the others, and saves from then on.
    /// True when the store now saves.
    static bool Reclaim();
    /// The file the values are kept in ("" without a data directory).
    static std::string FilePath();
    /// False when changes stay in memory (no directory, unreadable file, another instance).
    static bool saving() { return writable_; }

    /// Keeps every change in memory from now on, unwritten, until Resume, which puts back the
    /// values held now: a run being watched plays with that run's progress and best, and leaves
    /// the player's as they were. A Hold while held does nothing.
    static void Hold();
    /// Ends a Hold (nothing when none): the values are those of its start, and saving goes on.
    static void Resume();
    /// Whether changes are being held.
    static bool held() { return held_; }

  private:
    /// `raise`: first takes the stored KeepHighest values that are higher (not when deleting).
    static void Write(bool raise = true);
    /// Reads the file into values_ and kept_; false (with the reason reported) when it could not
    /// be read. `owner`: this process may move an unreadable file aside.
    static bool Read(bool owner);
    /// The stored values of the KeepHighest keys, raised in memory where the file holds more.
    static void RaiseToStored();
    static void Clamp(const std::string& key);
    static inline std::string dir_;
    static inline bool writable_ = false;
    static inline bool claimed_ = false;
    static inline bool held_ = false;
    static inline std::map<std::string, int32_t, std::less<>> heldValues_;
    static inline nlohmann::json heldKept_;
    static inline std::map<std::string, int32_t, std::less<>> values_;
    /// Values of keys that are not 32-bit integers, written back as they were read.
    static inline nlohmann::json kept_ = nlohmann::json::object();
    static inline std::map<std::string, std::pair<int32_t, int32_t>, std::less<>> ranges_;
    static inline std::map<std::string, bool, std::less<>> highest_;
};

}  // namespace hop

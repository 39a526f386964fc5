#pragma once
/// \file
/// JSON text in and out, safe for any input: every data file of the engine and the game is parsed
/// and written through these.
///
/// ParseJson refuses text nested deeper than kMaxJsonDepth (checked before parsing, so no
/// recursive step ever sees a deeper value) and reports a syntax error as one short line.
/// DumpJson never throws: text that is not valid UTF-8 is written with U+FFFD in its place.
/// JsonExcerpt is what an error message quotes of a bad value: at most `max` characters.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace hop {

/// The deepest nesting of arrays and objects ParseJson accepts.
inline constexpr int kMaxJsonDepth = 64;

/// The parsed value, or nullopt with `error` set ("nested deeper than 64 levels at byte 1234",
/// "syntax error at line 3, column 5: ...").
std::optional<nlohmann::json> ParseJson(const std::string& text, std::string& error);

/// The byte offset where the nesting first goes deeper than `limit`, or npos.
std::size_t FindTooDeep(const std::string& text, int limit = kMaxJsonDepth);

/// The value as text (`indent` < 0: one line); never throws (see the file's description).
std::string DumpJson(const nlohmann::json& j, int indent = -1);
/// The value as one line of at most `max` characters, for an error message.
std::string JsonExcerpt(const nlohmann::json& j, std::size_t max = 60);
/// Shortens any text to `max` characters, marking the cut with "...".
std::string Shorten(const std::string& text, std::size_t max = 60);
/// The same, keeping the start and the end with "..." between: for a message that wraps others,
/// whose innermost reason comes last.
std::string ShortenMiddle(const std::string& text, std::size_t max);

/// The value of an integer within [lo, hi] (compared as the integer it is, never truncated or
/// wrapped first); nullopt for anything else.
std::optional<int64_t> JsonInt(const nlohmann::json& j, int64_t lo, int64_t hi);

/// A number that keeps its value as a float: finite and within the float range.
bool IsFiniteFloat(const nlohmann::json& j);

}  // namespace hop

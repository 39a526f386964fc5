#pragma once
/// \file
/// An install's signed request to delete its own runs from a board, made by the game and checked
/// by the board server, and the hashes both compute the same way.
///
/// The install key never leaves the game for this and the server never stores it: with each run
/// the server keeps a delete key derived from the install key (HMAC-SHA-256 of a fixed label),
/// from which the install key cannot be recovered and which grants nothing but this delete. A
/// delete request names the install (InstallId), a time and a fresh nonce, and carries an
/// HMAC-SHA-256 of the method, path, board, install, time and nonce keyed by the delete key. The
/// server refuses a request whose time is more than kDeleteWindowSeconds from its clock and a
/// nonce it has seen (it keeps them for that long), so a request seen once cannot be sent again.
/// Runs stored before the server kept delete keys have none and cannot be deleted this way.
#include <cstdint>
#include <string>
#include <string_view>

namespace hop::board {

/// The lowercase hex SHA-256 of `data`.
std::string Sha256Hex(std::string_view data);
/// The lowercase hex HMAC-SHA-256 of `message` under `key`.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

/// What names an install on the board (a hash of its key: the key itself is never stored).
std::string InstallId(const std::string& installKey);
/// What the server keeps with an install's runs to check its signed delete.
std::string DeleteKey(const std::string& installKey);

/// Seconds a signed delete's time may be from the server's clock.
inline constexpr int64_t kDeleteWindowSeconds = 300;
/// The text a delete request signs.
std::string DeleteMessage(const std::string& path, const std::string& board,
                          const std::string& installId, int64_t time, const std::string& nonce);
/// The body of a delete request to `path` on `board`, signed with the install's key at `time`.
std::string DeleteBody(const std::string& path, const std::string& board,
                       const std::string& installKey, int64_t time, const std::string& nonce);

}  // namespace hop::board

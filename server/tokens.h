#pragma once
// Run tokens: the board's permission for one ranked run, each with the seed that run plays, so
// that a player can neither pick a seed nor search over seeds. A token is signed with the
// server's key (HMAC-SHA-256; the key is a setting, never built in) and bound to one install of
// the game: it names the hash of the install's secret key, which the run must come with. A token
// is good for a run started within kTokenLife of its issue; that run may be sent (queued while
// offline) up to kSendWithin later. It is used once per board (the store keeps the used ones).
#include <cstdint>
#include <optional>
#include <string>

namespace hop::server {

inline constexpr int64_t kTokenLifeSeconds = 7 * 24 * 3600;
inline constexpr int64_t kSendWithinSeconds = 30 * 24 * 3600;
// Tokens in one answer to POST /v1/tokens.
inline constexpr int kTokensPerRequest = 4;

struct TokenClaims {
    uint32_t seed = 0;
    int64_t issued = 0;       // seconds since the epoch
    std::string nonce;        // what makes the token unique (the store's key for it)
    std::string installHash;  // InstallHash of the install it was given to
};

// The lowercase hex SHA-256 of `text`.
std::string Sha256Hex(const std::string& text);
// What a token names of an install key: a hash, so that the key itself is never stored.
std::string InstallHash(const std::string& installKey);
// True when `key` looks like an install key the game makes (32 to 64 of 0-9 a-f).
bool IsInstallKey(const std::string& key);
// True when `s` is all of 0-9 a-f.
bool IsHex(const std::string& s);
// Compares two texts in a time that does not depend on where they differ (for MACs).
bool SameText(const std::string& a, const std::string& b);
// `n` random bytes as lowercase hex, from the system's random source.
std::string RandomHex(std::size_t n);

class TokenSigner {
  public:
    explicit TokenSigner(std::string key) : key_(std::move(key)) {}
    // A token for a run of the install with this key hash.
    std::string Issue(const std::string& installHash, uint32_t seed, int64_t now) const;
    // The token's claims when it is one this signer issued and it may still be sent at `now`;
    // else nullopt with `why` set.
    std::optional<TokenClaims> Verify(const std::string& token, int64_t now,
                                      std::string* why) const;

  private:
    std::string Mac(const std::string& text) const;
    std::string key_;
};

// The server's signing key from `path`, made there (mode 0600, atomically) on first start;
// "" with `error` set when it can be neither read nor made.
std::string LoadOrCreateSigningKey(const std::string& path, std::string* error);

}  // namespace hop::server

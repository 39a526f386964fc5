/*
 * Makes and checks run tokens and looks after the key file. Issue joins a leading "1", seed, time,
 * nonce and install hash with dots and appends a MAC of that text; Verify splits the token, checks
 * the fields' shape, recomputes the MAC and last looks at the times. TokenSigner keeps nothing but
 * its key, so a token shown twice passes twice here. LoadOrCreateSigningKey reads the key file, or
 * makes it and reads it back.
 */
#include "server/tokens.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "hop/platform/data/atomic_file.h"
#include "hop/platform/services/board_signature.h"

namespace hop::server {
namespace {

std::string Hex(const unsigned char* data, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    // Starting with one empty part gives one part more than there are separators: "a..b" yields
    // "a", "" and "b".
    std::vector<std::string> parts(1);
    for (char c : s)
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

template <class T>
bool Whole(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // A number too big for T sets ec, and "12x" leaves p short of the end, so both are refused.
    return !s.empty() && ec == std::errc{} && p == s.data() + s.size();
}

}  // namespace

bool IsHex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differing bits pile up in diff, and the loop runs to the end whatever it finds.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), md, &n, EVP_sha256(), nullptr);
    return Hex(md, n);
}

std::string InstallHash(const std::string& installKey) { return board::InstallId(installKey); }

bool IsInstallKey(const std::string& key) {
    return key.size() >= 32 && key.size() <= 64 && IsHex(key);
}

std::string RandomHex(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    if (RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) return "";
    return Hex(bytes.data(), n);
}

std::string TokenSigner::Mac(const std::string& text) const {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), md, &n);
    // Keeps the first 16 of the digest's 32 bytes, as 32 hex characters; another length here would
    // void tokens already issued.
    return Hex(md, 16);
}

// "1.<seed>.<issued>.<nonce>.<install hash>.<mac>"
std::string TokenSigner::Issue(const std::string& installHash, uint32_t seed, int64_t now) const {
    const std::string body = "1." + std::to_string(seed) + "." + std::to_string(now) + "." +
                             RandomHex(12) + "." + installHash;
    return body + "." + Mac(body);
}

std::optional<TokenClaims> TokenSigner::Verify(const std::string& token, int64_t now,
                                               std::string* why) const {
    auto fail = [&](const char* reason) -> std::optional<TokenClaims> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (token.size() > 200) return fail("the run's token is not one of this board's");
    const auto parts = Split(token, '.');
    TokenClaims c;
    if (parts.size() != 6 || parts[0] != "1" || !Whole(parts[1], c.seed) ||
        !Whole(parts[2], c.issued) || parts[3].size() != 24 || !IsHex(parts[3]) ||
        parts[4].size() != 32 || !IsHex(parts[4]))
        return fail("the run's token is not one of this board's");
    // With six parts the last dot stands just before the MAC, so body is the text Issue signed.
    const std::string body = token.substr(0, token.rfind('.'));
    if (!SameText(Mac(body), parts[5])) return fail("the run's token is not one of this board's");
    // Judged after the MAC matched, so issued is a time signed with this key. 7 + 30 days is
    // 3196800 seconds: a token issued at 1000 passes up to and including 3197800.
    if (now > c.issued + kTokenLifeSeconds + kSendWithinSeconds)
        return fail("the run's token has expired: a run is sent within 37 days of its token");
    if (c.issued > now + 3600) return fail("the run's token is not one of this board's");
    c.nonce = parts[3];
    c.installHash = parts[4];
    return c;
}

std::string LoadOrCreateSigningKey(const std::string& path, std::string* error) {
    auto read = [&]() -> std::string {
        const FileRead r = ReadFile(path, 4096);
        if (!r.ok()) return "";
        std::string key = r.text;
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
        return key.size() >= 32 ? key : "";
    };
    const FileRead first = ReadFile(path, 4096);
    // A file that is short or unreadable is reported and left alone; a new key would void the
    // tokens signed with the old one.
    if (first.status != FileRead::Status::Missing) {
        std::string key = read();
        if (key.empty() && error)
            *error = "cannot read the signing key " + path + ": " +
                     (first.ok() ? "shorter than 32 characters" : first.error);
        return key;
    }
    // Made beside its place, then linked there: two servers starting at once agree on one key.
    const std::string key = RandomHex(32);
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = key.empty() ? -1 : mkstemp(tmp.data());  // mode 0600
    if (fd < 0) {
        if (error) *error = "cannot make the signing key " + path;
        return "";
    }
    const std::string text = key + "\n";
    // Synced before it is linked, so path does not come to name a half-written key.
    const bool written =
        write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    close(fd);
    // link fails when path exists, where rename would replace it, so the first server's key
    // stands.
    const bool linked = written && link(tmp.c_str(), path.c_str()) == 0;
    unlink(tmp.c_str());
    if (!linked && !written) {
        if (error) *error = "cannot write the signing key " + path;
        return "";
    }
    // After a lost race the file holds the other server's key, so the file's text is returned and
    // not key.
    std::string stored = read();
    if (stored.empty() && error) *error = "cannot read the signing key " + path;
    return stored;
}

}  // namespace hop::server

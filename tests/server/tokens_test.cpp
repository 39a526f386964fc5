// Run tokens: what the signer takes back, what it refuses (forged, of another key, out of date),
// and the signing key kept privately beside the board.
#include "server/tokens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/server/server_process.h"

namespace hop::server {
namespace {

TEST(RunTokens, OnlyATokenOfThisKeyAndWithinItsTimeIsTaken) {
    const TokenSigner signer(std::string(64, 'k'));
    const std::string install = InstallHash(std::string(32, '1'));
    const int64_t issued = 1'800'000'000;
    // The seed is the largest 32-bit value, 2^32 - 1, so a signed or narrower conversion on the
    // way through the token would change it.
    const std::string token = signer.Issue(install, 4294967295u, issued);
    std::string why;
    const auto claims = signer.Verify(token, issued + 10, &why);
    ASSERT_TRUE(claims) << why;
    EXPECT_EQ(claims->seed, 4294967295u);
    EXPECT_EQ(claims->installHash, install);
    EXPECT_NE(signer.Issue(install, 1, issued), signer.Issue(install, 1, issued)) << "unique";

    std::string forged = token;
    // The choice of digit guarantees a change: writing '9' over a '9' would leave a valid token.
    forged[2] = forged[2] == '9' ? '8' : '9';  // another seed under the same signature
    // The first two cases fix the limit: life plus sending time is still accepted, one second more
    // is not. Only that one is called expired; a token from the future, altered, cut or malformed
    // gets one common reason.
    const struct {
        const char* what;
        std::string token;
        int64_t now;
        const TokenSigner* by;
        const char* reason;  // "" when taken
    } cases[] = {
        {"the last second it may be sent", token, issued + kTokenLifeSeconds + kSendWithinSeconds,
         &signer, ""},
        {"a second later", token, issued + kTokenLifeSeconds + kSendWithinSeconds + 1, &signer,
         "expired"},
        {"issued in the future", token, issued - 7200, &signer, "not one of this board's"},
        {"its seed changed", forged, issued, &signer, "not one of this board's"},
        {"cut short", token.substr(0, token.size() - 1), issued, &signer,
         "not one of this board's"},
        {"not a token", "1.2.3", issued, &signer, "not one of this board's"},
    };
    for (const auto& c : cases) {
        // Cleared so that a reason left by the case before cannot satisfy this one.
        why.clear();
        // Taken must agree with an empty reason. The search below finds an empty reason in any
        // text, so for a taken token this line is the real check.
        EXPECT_EQ(c.by->Verify(c.token, c.now, &why).has_value(), *c.reason == '\0') << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // Same token, at its time of issue: only the key differs.
    const TokenSigner other(std::string(64, 'o'));
    EXPECT_FALSE(other.Verify(token, issued, &why)) << "another server's key";
}

TEST(RunTokens, TheSigningKeyIsMadeOnceAndReadableByItsOwnerAlone) {
    test::TempDir dir;
    const std::string path = dir / "signing.key";
    std::string error;
    const std::string key = LoadOrCreateSigningKey(path, &error);
    ASSERT_GE(key.size(), 32u) << error;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new key at each start would void the tokens issued before it.
    EXPECT_EQ(LoadOrCreateSigningKey(path, &error), key) << "kept across starts";
    // A key file that is too short is reported, with no key returned, instead of a fresh one being
    // made in its place.
    std::ofstream(dir / "short.key") << "abc\n";
    EXPECT_EQ(LoadOrCreateSigningKey(dir / "short.key", &error), "");
    EXPECT_NE(error.find("shorter than 32"), std::string::npos) << error;
}

}  // namespace
}  // namespace hop::server

// An install's signed delete of its own runs: the game's hashes agree with the server's
// cryptography library, the store refuses what it cannot trust (a forged, stale, replayed or
// malformed request, runs kept without a delete key), and end to end `hopball --delete-my-runs`
// removes that install's runs and no one else's.
#include "server/signed_delete.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hop/platform/services/board_signature.h"
#include "server/store.h"
#include "server/tokens.h"
#include "tests/server/board_model.h"
#include "tests/server/genuine_runs.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

using json = nlohmann::json;

// The reference that board::HmacSha256Hex is held to below: OpenSSL's one-shot HMAC over SHA-256,
// whose 32 bytes become 64 lowercase hex digits.
std::string LibHmac(const std::string& key, const std::string& message) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), md, &n);
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < n; ++i) {
        // Two digits and the closing NUL fill hex exactly. The zero padding matters: byte 0x0a
        // must give "0a", or the string would come out short and match no digest.
        std::snprintf(hex, sizeof hex, "%02x", md[i]);
        out += hex;
    }
    return out;
}

TEST(BoardSignature, HashesAgreeWithTheCryptographyLibrary) {
    // Lengths about the block's edges (55, 56, 64 bytes) and keys longer than a block.
    for (std::size_t n : {0, 1, 3, 55, 56, 63, 64, 65, 119, 120, 1000}) {
        // SHA-256 pads with at least one byte and an eight-byte length: 55 + 9 = 64 still fits one
        // block, while 56 bytes spill into a second. 119 and 120 are the same edge one block
        // later.
        std::string data;
        for (std::size_t i = 0; i < n; ++i) data += static_cast<char>('a' + i * 7 % 26);
        EXPECT_EQ(board::Sha256Hex(data), server::Sha256Hex(data)) << n;
        // The key is the first min(k, n) bytes of the data followed by k letters, so it has k +
        // min(k, n) bytes: none for k = 0, 64 for k = 64 with empty data, 128 for k = 64 and n =
        // 64. HMAC first hashes a key longer than its 64-byte block, so both ways are taken.
        for (std::size_t k : {0, 20, 64, 65, 131})
            EXPECT_EQ(
                board::HmacSha256Hex(data.substr(0, std::min(k, n)) + std::string(k, 'k'), data),
                LibHmac(data.substr(0, std::min(k, n)) + std::string(k, 'k'), data))
                << n << " " << k;
    }
    // RFC 4231, test case 2.
    EXPECT_EQ(board::HmacSha256Hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

const std::string kKeyA(40, 'a'), kKeyB(40, 'b'), kLegacy(40, 'c');
const std::string kPath = std::string("/v1/boards/") + kBoard + "/runs/delete";

// The time is an argument of DeleteSignedRuns, so the test fixes it and never waits. The refused
// requests made for kKeyA share their nonce with the good one, whose 200 therefore also shows that
// a refusal does not use the nonce up.
TEST(SignedDelete, TheStoreRefusesWhatItCannotTrust) {
    TempDir dir;
    std::string error;
    auto store = server::OpenStore("", dir.path(), &error);
    ASSERT_TRUE(store) << error;
    int n = 0;
    // n goes up halfway through: the first call stores player p0 with run-key-1, fingerprint 1 and
    // score 10, the second p1 with run-key-2 and score 20. Keys and fingerprints thus never
    // repeat, and each run is stored as new. A failed ASSERT here leaves the lambda, not the test.
    const auto add = [&](const std::string& key, bool withDeleteKey) {
        server::AcceptedRun run;
        run.board = kBoard;
        run.player = "p" + std::string(1, static_cast<char>('0' + n));
        run.version = "v";
        run.replay = "r";
        run.key = "run-key-" + std::to_string(++n);
        run.fingerprint = std::to_string(n);
        run.install = server::InstallHash(key);
        if (withDeleteKey) run.deleteKey = board::DeleteKey(key);
        run.score = 10 * n;
        run.frames = 600;
        ASSERT_EQ(store->Add(run).outcome, server::StoreResult::Outcome::Stored);
    };
    add(kKeyA, true);
    add(kLegacy, false);
    const int64_t now = 1700000000;
    const std::string nonce = std::string(32, '1');
    // Starts from a valid request of install A and replaces the signature with one that B's delete
    // key makes over the same message. Only the signing key is wrong, so no other check can
    // account for the 403.
    const auto forged = [&] {
        json body = json::parse(board::DeleteBody(kPath, kBoard, kKeyA, now, nonce));
        body["signature"] =
            board::HmacSha256Hex(board::DeleteKey(kKeyB),
                                 board::DeleteMessage(kPath, kBoard, body["install"], now, nonce));
        return body.dump();
    };
    // A bad signature or time gives 403 and a body without the needed fields 400. The last request
    // is properly signed with kLegacy's own key, but its run was stored with no delete key to
    // check against, hence 404.
    const struct {
        const char* what;
        std::string path, body;
        int status;
    } refused[] = {
        {"forged", kPath, forged(), 403},
        {"stale", kPath, board::DeleteBody(kPath, kBoard, kKeyA, now - 301, nonce), 403},
        {"from the future", kPath, board::DeleteBody(kPath, kBoard, kKeyA, now + 301, nonce), 403},
        {"signed for another path", kPath,
         board::DeleteBody("/v1/boards/x/runs/delete", kBoard, kKeyA, now, nonce), 403},
        {"malformed", kPath, R"({"install": "a", "time": 1})", 400},
        {"of runs kept without a delete key", kPath,
         board::DeleteBody(kPath, kBoard, kLegacy, now, nonce), 404},
    };
    for (const auto& r : refused) {
        const auto out = server::DeleteSignedRuns(*store, r.path, kBoard, r.body, now);
        EXPECT_EQ(out.status, r.status) << r.what << ": " << out.error;
        EXPECT_FALSE(out.error.empty()) << r.what;
    }
    // Counted once after the loop: a run removed by any of the refused requests would show here.
    EXPECT_EQ(store->RunCount(), 2);

    // The good request deletes the install's run; sent again once the install has sent another
    // run, it is refused and that run stays.
    const std::string good = board::DeleteBody(kPath, kBoard, kKeyA, now, nonce);
    const auto done = server::DeleteSignedRuns(*store, kPath, kBoard, good, now);
    EXPECT_EQ(done.status, 200) << done.error;
    EXPECT_EQ(done.deleted, 1);
    add(kKeyA, true);
    // Ten seconds later the request is still in time, since a stale one would get 403. The 409 can
    // therefore come only from its having been used before.
    const auto replayed = server::DeleteSignedRuns(*store, kPath, kBoard, good, now + 10);
    EXPECT_EQ(replayed.status, 409) << replayed.error;
    EXPECT_EQ(store->RunCount(), 2);
    EXPECT_EQ(store->Check(), "");
}

class SignedDeleteBoard : public ::testing::TestWithParam<std::string> {};

TEST_P(SignedDeleteBoard, TheGameDeletesItsInstallsRunsAndNoOthers) {
    TempDir dir;
    // Declared before the server and the store, so it is destroyed after both and the database
    // outlives its clients; dir, declared first, is removed last.
    std::unique_ptr<PostgresProcess> postgres;
    std::vector<std::string> flags;
    if (GetParam() == "postgresql") {
        postgres = std::make_unique<PostgresProcess>(dir.path());
        if (!postgres->ok()) GTEST_SKIP() << postgres->why() << ": skipped";
        flags = {"--database", postgres->url()};
    }
    const auto& runs = GenuineRuns();
    ASSERT_GE(runs.size(), 8u);
    BoardServerProcess server(dir / "server", flags);
    ASSERT_GT(server.port(), 0) << server.output();
    httplib::Client http(server.url());
    http.set_read_timeout(60, 0);
    // Install A is the one that played the runs; install B sends the others under tokens of its
    // own. A also plays under one of B's names.
    const std::string keyA = runs[0]["install"];
    std::string error;
    // Reads the same key file the server was started with, so the server accepts tokens issued
    // here. A token carries the install's hash and the seed, which is why a run moved to install B
    // needs a new one.
    const server::TokenSigner signer(server::LoadOrCreateSigningKey(SigningKeyFile(), &error));
    // The first four runs are A's, the last four B's. Both send as b0 (A at index 3, B at 4 and
    // 6), so a delete by player name instead of by install would leave the wrong board.
    const char* players[] = {"a0", "a1", "a0", "b0", "b0", "b1", "b0", "b1"};
    std::vector<Sent> sentByB;
    for (std::size_t i = 0; i < 8; ++i) {
        json run = runs[i];
        run["player"] = players[i];
        if (i >= 4) {
            run["install"] = kKeyB;
            run["token"] = signer.Issue(server::InstallHash(kKeyB), run["seed"].get<uint32_t>(),
                                        board::NowSeconds());
            sentByB.push_back({players[i], run["score"]});
        }
        auto res = http.Post(kRunsPath.c_str(), run.dump(), "application/json");
        ASSERT_TRUE(res && res->status == 201) << i << ": " << (res ? res->body : "no answer");
    }
    // Guards the comparison after the delete: if A's runs did not show now, a delete that did
    // nothing would pass it.
    ASSERT_NE(ShownBoard(http), Model(sentByB));

    // The game of install A, with its key in its data directory.
    const std::string game = dir / "game";
    std::filesystem::create_directories(game);
    // The temporary stream closes at the end of this statement, so the key is on disk before the
    // mode is set and the game starts.
    std::ofstream(game + "/board-install.key") << keyA << "\n";
    chmod((game + "/board-install.key").c_str(), 0600);
    const std::vector<std::string> command = {HOP_TEST_GAME, "--delete-my-runs", "--data-dir",
                                              game,          "--leaderboard",    server.url()};
    const std::string out = dir / "delete.out";
    ASSERT_EQ(RunProgram(command, out), 0) << ReadAll(out);
    // Four are the runs at indices 0 to 3, the one sent as b0 included.
    EXPECT_NE(ReadAll(out).find("deleted 4 of this install's runs"), std::string::npos)
        << ReadAll(out);
    EXPECT_EQ(ShownBoard(http), Model(sentByB));
    // Nothing is left to delete: said, with a failing exit.
    EXPECT_EQ(RunProgram(command, out), 1);
    // RunProgram truncates the file at each start, so this text comes from the second run alone.
    EXPECT_NE(ReadAll(out).find("no runs on this board"), std::string::npos) << ReadAll(out);

    // Stop waits for the exit, so the server is done with its data before the test opens the store
    // itself. A PostgreSQL cluster keeps running for that.
    server.Stop();
    auto store = server::OpenStore(postgres ? postgres->url() : "", dir / "server", &error);
    ASSERT_TRUE(store) << error;
    // Counts what is stored, not what the board shows: B's four runs.
    EXPECT_EQ(store->RunCount(), 4);
    EXPECT_EQ(store->Check(), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, SignedDeleteBoard, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace hop::test

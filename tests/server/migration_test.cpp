// A board made by the previous server (schema version 1, its runs and bests) is migrated forward
// when the current server opens it: its runs keep their ranks, new runs go in beside them, and
// the client addresses it stored are gone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#if HOP_HAVE_PQXX
#include <pqxx/pqxx>
#endif

#include "server/moderation.h"
#include "server/schema.h"
#include "server/store.h"
#include "tests/server/server_process.h"

namespace hop::test {
namespace {

// An earlier server's tables (schema `version`), with two players' runs in them, through `exec`.
void MakeOldBoard(const std::function<void(const std::string&)>& exec, std::string_view idType,
                  int version = 1) {
    exec(std::string(server::schema::kCreateVersionTable));
    for (int v = 1; v <= version; ++v) {
        for (std::string_view sql : server::schema::Migrations()[static_cast<std::size_t>(v - 1)])
            exec(server::schema::WithIdType(sql, idType));
        exec("INSERT INTO schema_migrations (version, applied_ms) VALUES (" + std::to_string(v) +
             ", 0)");
    }
    exec(
        "INSERT INTO runs (board, player, version, seed, world, score, frames, address, replay, "
        "created_ms, run_key) VALUES ('b', 'ana', '0.1.0', 1, 0, 30, 900, '127.0.0.1', "
        "'900 end', 0, 'old-run-0001'), ('b', 'bo', '0.1.0', 2, 0, 12, 500, '127.0.0.1', "
        "'500 end', 0, 'old-run-0002')");
    exec(
        "INSERT INTO best (board, player, score, run_id) VALUES ('b', 'ana', 30, 1), "
        "('b', 'bo', 12, 2)");
}

void ExpectMigrated(server::Store& store) {
    EXPECT_EQ(store.SchemaVersion(), static_cast<int>(server::schema::Migrations().size()));
    EXPECT_EQ(store.Check(), "");
    server::AcceptedRun run;
    run.board = "b";
    run.player = "cy";
    run.version = "0.2.0";
    run.replay = "0 seed 7\n600 end\n";
    run.key = "new-run-0001";
    run.token = "0123456789abcdef01234567";
    run.install = std::string(32, 'c');
    run.fingerprint = std::string(64, 'f');
    run.seed = 7;
    run.score = 20;
    run.frames = 600;
    const auto stored = store.Add(run);
    EXPECT_EQ(stored.outcome, server::StoreResult::Outcome::Stored);
    EXPECT_EQ(stored.rank, 2);
    const auto top = store.Top("b", 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].player, "ana");
    EXPECT_EQ(top[1].player, "cy");
    EXPECT_EQ(top[2].player, "bo");
    EXPECT_EQ(store.RunCount(), 3);
    EXPECT_EQ(store.Check(), "");
    // A run stored before starts were kept cannot be watched as it was played; a new one can.
    const auto old = store.FindRun("b", top[0].run);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->startKnown);
    const auto fresh = store.FindRun("b", top[1].run);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->startKnown);
    EXPECT_EQ(fresh->replay, run.replay);
    EXPECT_FALSE(store.FindRun("a", top[1].run));
    // The runs stored before are shown and can be moderated, but have no signed delete.
    server::Moderation moderation(store);
    const auto oldRuns = moderation.Runs("b", "ana", 10);
    ASSERT_EQ(oldRuns.size(), 1u);
    EXPECT_FALSE(oldRuns[0].hidden);
    EXPECT_FALSE(oldRuns[0].deletable);
    EXPECT_TRUE(moderation.Hide(oldRuns[0].id).ok);
    EXPECT_FALSE(store.FindRun("b", oldRuns[0].id)) << "a hidden run cannot be watched";
    EXPECT_EQ(store.Top("b", 1)[0].player, "cy");
    EXPECT_EQ(store.Check(), "");
}

// From the first version and from the one before this server's.
class BoardSchema : public ::testing::TestWithParam<int> {};

TEST_P(BoardSchema, AnOlderSqliteBoardIsMigratedForward) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "board.sqlite").c_str(), &db), SQLITE_OK);
    MakeOldBoard(
        [&](const std::string& sql) {
            char* msg = nullptr;
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
                << (msg ? msg : "") << " in " << sql;
            sqlite3_free(msg);
        },
        "INTEGER PRIMARY KEY AUTOINCREMENT", GetParam());
    sqlite3_close(db);
    std::string error;
    auto store = server::OpenStore("", dir.path(), &error);
    ASSERT_TRUE(store) << error;
    ExpectMigrated(*store);
    store.reset();
    ASSERT_EQ(sqlite3_open((dir / "board.sqlite").c_str(), &db), SQLITE_OK);
    int withAddress = -1;
    sqlite3_exec(
        db, "SELECT count(*) FROM runs WHERE address <> ''",
        [](void* out, int, char** cols, char**) {
            *static_cast<int*>(out) = std::stoi(cols[0]);
            return 0;
        },
        &withAddress, nullptr);
    sqlite3_close(db);
    // Migration 4 cleared the addresses stored before it.
    if (GetParam() < 4) {
        EXPECT_EQ(withAddress, 0);
    }
}

#if HOP_HAVE_PQXX
TEST_P(BoardSchema, AnOlderPostgresBoardIsMigratedForward) {
    TempDir dir;
    PostgresProcess postgres(dir.path());
    if (!postgres.ok()) GTEST_SKIP() << postgres.why() << ": skipped";
    {
        pqxx::connection c(postgres.url());
        pqxx::work w(c);
        MakeOldBoard([&](const std::string& sql) { w.exec(sql); }, "BIGSERIAL PRIMARY KEY",
                     GetParam());
        w.commit();
    }
    std::string error;
    auto store = server::OpenStore(postgres.url(), dir.path(), &error);
    ASSERT_TRUE(store) << error;
    ExpectMigrated(*store);
    store.reset();
    pqxx::connection c(postgres.url());
    pqxx::work w(c);
    if (GetParam() < 4) {
        EXPECT_EQ(w.exec1("SELECT count(*) FROM runs WHERE address <> ''")[0].as<int>(), 0);
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(
    FromVersion, BoardSchema,
    ::testing::Values(1, static_cast<int>(server::schema::Migrations().size()) - 1));

}  // namespace
}  // namespace hop::test

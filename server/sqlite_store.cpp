// The board in an SQLite file (WAL mode: readers do not wait for the writer). One connection,
// used under a lock; every statement is prepared once and bound for each call.
#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "server/schema.h"
#include "server/store.h"

namespace hop::server {
namespace {

// "$N" placeholders as SQLite's numbered "?N".
std::string Sqlite(std::string_view sql) {
    // Every '$' is replaced, so SQL passed here may use that character for placeholders only. "$1"
    // becomes "?1", and a number used twice takes the same bound value both times.
    std::string s(sql);
    for (char& c : s)
        if (c == '$') c = '?';
    return s;
}

// Owns one prepared statement. A failed prepare leaves it null, which ok() reports and
// sqlite3_finalize accepts, so the destructor needs no test.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql) {
        const std::string text = Sqlite(sql);
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // Resets the statement when it goes: a statement left stepping would hold a read
    // transaction open, and the WAL could never be checkpointed past it.
    class Use {
      public:
        // Borrows the statement, so a Use must not outlive its Statement. It resets but does not
        // finalize, which lets a kept statement be bound again.
        explicit Use(sqlite3_stmt* s) : s_(s) {}
        ~Use() { sqlite3_reset(s_); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        sqlite3_stmt* s_;
    };
    // Binds the values in order and leaves the statement ready to step until the Use goes.
    template <class... A>
    [[nodiscard]] Use Bind(const A&... values) {
        // Bindings can be changed only on a reset statement, and a reset alone keeps the old
        // values, so both are cleared before the new ones go in.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        int i = 1;
        (BindOne(i++, values), ...);
        // Use cannot be copied; returning it as a temporary builds it directly in the caller's
        // variable, so the reset happens once, at the end of the caller's scope.
        return Use(stmt_);
    }
    bool Row() { return Step() == SQLITE_ROW; }
    int Step() { return sqlite3_step(stmt_); }
    bool Done() { return sqlite3_step(stmt_) == SQLITE_DONE; }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) const {
        // The text is fetched before its byte count, so the count is that of the UTF-8 form.
        // Taking the length from SQLite also keeps any zero bytes inside the value. NULL becomes
        // an empty string.
        const auto* t = sqlite3_column_text(stmt_, col);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

  private:
    void BindOne(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindOne(int i, int v) { sqlite3_bind_int64(stmt_, i, v); }
    // Widened to 64 bits, so a seed of 4294967295 is stored as that number and not as -1; FindRun
    // narrows it back.
    void BindOne(int i, uint32_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void BindOne(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
    void BindOne(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may go
        // before the statement is stepped.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }

    sqlite3_stmt* stmt_ = nullptr;
};

// The statements of a transaction on the store's connection, each prepared for its call.
class SqliteTransaction : public SqlTransaction {
  public:
    explicit SqliteTransaction(sqlite3* db) : db_(db) {}
    // Collects the whole answer before returning, so no statement stays open between calls. A step
    // that ends in anything but SQLITE_DONE throws, so rows read before an error are never
    // returned as a full answer.
    std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& args) override {
        Statement q(db_, sql);
        Bind(q, sql, args);
        std::vector<SqlRow> rows;
        int step;
        while ((step = q.Step()) == SQLITE_ROW) {
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(q.get()); ++c) row.push_back(q.Text(c));
            rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) Refused(sql);
        return rows;
    }
    int64_t Execute(std::string_view sql, const std::vector<SqlValue>& args) override {
        Statement q(db_, sql);
        Bind(q, sql, args);
        int step;
        // Rows a statement may return are stepped over, because it has finished only once it
        // reports SQLITE_DONE.
        while ((step = q.Step()) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) Refused(sql);
        // This counts the last INSERT, UPDATE or DELETE to finish on the connection, so it is
        // meaningful only after one of those. An insert skipped by ON CONFLICT DO NOTHING gives 0,
        // which DeleteSignedRuns uses to spot a repeated nonce.
        return sqlite3_changes(db_);
    }

  private:
    void Bind(Statement& q, std::string_view sql, const std::vector<SqlValue>& args) {
        if (!q.ok()) Refused(sql);
        for (std::size_t i = 0; i < args.size(); ++i) {
            // SQLite numbers parameters from 1, so args[0] goes to "$1".
            const int at = static_cast<int>(i) + 1;
            if (const auto* n = std::get_if<int64_t>(&args[i]))
                sqlite3_bind_int64(q.get(), at, *n);
            else {
                const auto& t = std::get<std::string>(args[i]);
                sqlite3_bind_text(q.get(), at, t.data(), static_cast<int>(t.size()),
                                  SQLITE_TRANSIENT);
            }
        }
    }
    // The message is built before the throw unwinds, while the connection still holds this
    // statement's error. It quotes at most 60 characters of the SQL, with placeholders and not the
    // bound values.
    [[noreturn]] void Refused(std::string_view sql) {
        throw StoreUnavailable("sqlite: " + std::string(sqlite3_errmsg(db_)) +
                               " in: " + std::string(sql.substr(0, 60)));
    }
    sqlite3* db_;
};

// Owns the connection and the statements prepared on it. The public methods after Init take the
// mutex and do their work on shared statements; helpers ending in Locked expect it to be held
// already. The mutex is not recursive, so code under the lock must call those helpers and not the
// public methods.
class SqliteStore : public Store {
  public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override {
        // sqlite3_close refuses while prepared statements remain, and members are destroyed only
        // after this body, so they are released by hand first. A new statement member must be
        // added to this list as well as to Prepare.
        for (auto* s :
             {&insertRun_, &upsertBest_, &playerBest_, &rankOf_, &page_, &runCount_, &insertToken_,
              &findToken_, &findKey_, &findFingerprint_, &prune_, &acceptedCount_, &bucketTake_,
              &bucketCharge_, &bucketsForget_, &bucketCount_, &findRun_})
            s->reset();
        sqlite3_close(db_);
    }

    bool Init(std::string* error) {
        // These run before any transaction, since SQLite ignores a change of foreign_keys inside
        // one. WAL mode stays with the file; the other three hold for this connection only and are
        // set at each open.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                                   "PRAGMA busy_timeout=5000", "PRAGMA foreign_keys=ON"})
            if (!Exec(pragma, error)) return false;
        if (!Exec(std::string(schema::kCreateVersionTable), error)) return false;
        int version = 0;
        {
            Statement q(db_, schema::kCurrentVersion);
            if (!q.ok()) return Fail(error, "cannot read the version");
            auto use = q.Bind();
            if (!q.Row()) return Fail(error, "cannot read the version");
            version = static_cast<int>(q.Int(0));
        }
        const auto& migrations = schema::Migrations();
        // A database from a newer server is refused before anything is migrated, as its tables may
        // not fit these queries.
        if (version > static_cast<int>(migrations.size()))
            return Fail(error, "the database is at schema version " + std::to_string(version) +
                                   ", newer than this server knows");
        // Version v is entry v - 1: a database at version 2 with four migrations known runs
        // entries 2 and 3. Each migration commits together with its version record, so a failure
        // leaves the database at the last complete version and the next start goes on from there.
        for (int v = version + 1; v <= static_cast<int>(migrations.size()); ++v) {
            if (!Exec("BEGIN IMMEDIATE", error)) return false;
            for (std::string_view sql : migrations[static_cast<std::size_t>(v - 1)])
                if (!Exec(schema::WithIdType(sql, "INTEGER PRIMARY KEY AUTOINCREMENT"), error)) {
                    // The null error keeps the rollback from overwriting the message of the
                    // statement that failed.
                    Exec("ROLLBACK", nullptr);
                    return false;
                }
            Statement rec(db_, schema::kRecordVersion);
            auto use = rec.Bind(v, NowMs());
            if (!rec.ok() || !rec.Done() || !Exec("COMMIT", error)) {
                Exec("ROLLBACK", nullptr);
                return Fail(error, "cannot record schema version " + std::to_string(v));
            }
        }
        // A file the server cannot write would pass every check and then fail every run:
        // found here, by writing the header's user version back as it is.
        if (sqlite3_db_readonly(db_, "main") == 1) return Fail(error, "the database is read-only");
        int64_t userVersion = 0;
        {
            Statement q(db_, "PRAGMA user_version");
            auto use = q.Bind();
            if (!q.ok() || !q.Row()) return Fail(error, "cannot read the database");
            userVersion = q.Int(0);
        }
        if (!Exec("BEGIN IMMEDIATE", error) ||
            !Exec("PRAGMA user_version = " + std::to_string(userVersion), error) ||
            !Exec("COMMIT", error)) {
            Exec("ROLLBACK", nullptr);
            return false;
        }
        // Preparing comes last because a statement compiles only when the tables and columns it
        // names exist, which the migrations ensure.
        return Prepare(error);
    }

    // Runs as one transaction: token, run, best score, pruning. Any failure goes through fail(),
    // which rolls back all of it, so a run refused as SameReplay does not use up its token. Each
    // step's Use sits in its own block so that the statement is reset before COMMIT, which SQLite
    // refuses while a writing statement is unfinished.
    StoreResult Add(const AcceptedRun& r) override {
        using Outcome = StoreResult::Outcome;
        std::lock_guard lock(mutex_);
        // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not
        // halfway through. An empty StoreResult already has the outcome Failed.
        if (!Exec("BEGIN IMMEDIATE", nullptr)) return {};
        auto fail = [&](Outcome why) {
            Exec("ROLLBACK", nullptr);
            StoreResult out;
            out.outcome = why;
            return out;
        };
        if (!r.token.empty()) {
            auto use =
                insertToken_->Bind(r.board, r.token, r.install, r.key, r.player, r.score, NowMs());
            const int step = insertToken_->Step();
            // A constraint error is taken to mean that the token is already recorded; any other
            // error is a plain failure.
            if (step == SQLITE_CONSTRAINT) return fail(Outcome::TokenUsed);
            if (step != SQLITE_DONE) return fail(Outcome::Failed);
        }
        int64_t id = 0;
        {
            auto insert =
                insertRun_->Bind(r.board, r.player, r.version, r.seed, r.world, r.score, r.frames,
                                 r.address, r.replay, NowMs(), r.key, r.fingerprint, r.install,
                                 r.worldScore, r.best, r.again ? 1 : 0, r.deleteKey);
            const int step = insertRun_->Step();
            if (step == SQLITE_CONSTRAINT) return fail(Outcome::SameReplay);
            // Success here is a row and not SQLITE_DONE: the insert hands back the new run's id,
            // which the best entry needs below.
            if (step != SQLITE_ROW) return fail(Outcome::Failed);
            id = insertRun_->Int(0);
        }
        {
            auto upsert = upsertBest_->Bind(r.board, r.player, r.score, id);
            if (!upsertBest_->Done()) return fail(Outcome::Failed);
        }
        {
            // The new run is already counted here, so when it is a player's sixth and lowest it
            // may be dropped at once; the outcome is still Stored.
            auto prune = prune_->Bind(r.board, r.player, kKeptPerPlayer);
            if (!prune_->Done()) return fail(Outcome::Failed);
        }
        if (!Exec("COMMIT", nullptr)) return fail(Outcome::Failed);
        // Read after the commit but under the same lock, so no other call on this store gets in
        // between.
        StoreResult out = StandingLocked(r.board, r.player);
        out.outcome = Outcome::Stored;
        return out;
    }

    std::optional<UsedToken> TokenUse(const std::string& board, const std::string& token) override {
        std::lock_guard lock(mutex_);
        return UseLocked(*findToken_, board, token);
    }

    std::optional<UsedToken> KeyUse(const std::string& board, const std::string& key) override {
        std::lock_guard lock(mutex_);
        return UseLocked(*findKey_, board, key);
    }

    bool HasFingerprint(const std::string& board, const std::string& fingerprint) override {
        std::lock_guard lock(mutex_);
        auto use = findFingerprint_->Bind(board, fingerprint);
        // The query is expected to give one row even when nothing matches, so a missing row is
        // treated as a failure and not as "not found".
        if (!findFingerprint_->Row()) throw StoreUnavailable("the board's database cannot be read");
        return findFingerprint_->Int(0) > 0;
    }

    StoreResult Standing(const std::string& board, const std::string& player) override {
        std::lock_guard lock(mutex_);
        return StandingLocked(board, player);
    }

    bool TakeBudget(const std::string& bucket, double cost, double capacity, double rate,
                    int64_t nowMs) override {
        std::lock_guard lock(mutex_);
        // The values are bound as capacity, cost, rate, unlike the order of the parameters above.
        // A row means the cost was taken and no row means the bucket held too little; one
        // statement both tests and takes, so two servers cannot spend the same budget.
        auto use = bucketTake_->Bind(bucket, capacity, cost, rate, nowMs);
        const int step = bucketTake_->Step();
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw StoreUnavailable("the board's database cannot be written");
        return step == SQLITE_ROW;
    }

    void ChargeBudget(const std::string& bucket, double extra) override {
        std::lock_guard lock(mutex_);
        auto use = bucketCharge_->Bind(bucket, extra);
        bucketCharge_->Done();
    }

    int64_t ForgetFullBudgets(double capacity, double rate, int64_t nowMs) override {
        // The inner block resets the deleting statement before the count is run. A count that
        // cannot be read is returned as -1.
        std::lock_guard lock(mutex_);
        {
            auto use = bucketsForget_->Bind(rate, nowMs, capacity);
            bucketsForget_->Done();
        }
        auto use = bucketCount_->Bind();
        return bucketCount_->Row() ? bucketCount_->Int(0) : -1;
    }

    int64_t AcceptedCount() override {
        std::lock_guard lock(mutex_);
        auto use = acceptedCount_->Bind();
        return acceptedCount_->Row() ? acceptedCount_->Int(0) : -1;
    }

    std::vector<BoardEntry> Top(const std::string& board, int limit) override {
        std::lock_guard lock(mutex_);
        return PageLocked(board, limit, 0);
    }

    std::vector<BoardEntry> Around(const std::string& board, const std::string& player,
                                   int radius) override {
        std::lock_guard lock(mutex_);
        auto use = playerBest_->Bind(board, player);
        if (!playerBest_->Row()) return {};
        // The best score and its run id together fix the place, since equal scores are ordered by
        // run.
        const int64_t rank = RankLocked(board, playerBest_->Int(0), playerBest_->Int(1));
        // Rank 10 with radius 3 gives offset 6 and limit 7, so ranks 7 to 13. Rank 2 would give
        // -2, which is raised to 0; the limit is then 5 and the page is ranks 1 to 5.
        const int64_t offset = std::max<int64_t>(0, rank - 1 - radius);
        return PageLocked(board, rank + radius - offset, offset);
    }

    std::optional<StoredRun> FindRun(const std::string& board, int64_t run) override {
        std::lock_guard lock(mutex_);
        auto use = findRun_->Bind(board, run);
        const int step = findRun_->Step();
        if (step == SQLITE_DONE) return std::nullopt;
        if (step != SQLITE_ROW) throw StoreUnavailable("the board's database cannot be read");
        Statement& q = *findRun_;
        StoredRun out;
        out.player = q.Text(0);
        out.score = q.Int(1);
        out.seed = static_cast<uint32_t>(q.Int(2));
        out.world = static_cast<int>(q.Int(3));
        // Column types are read before the values, because SQLite leaves the type undefined once a
        // value has been converted. The test is needed because a NULL reads as 0 below, which
        // could also be a real value.
        out.startKnown = sqlite3_column_type(q.get(), 4) != SQLITE_NULL &&
                         sqlite3_column_type(q.get(), 5) != SQLITE_NULL &&
                         sqlite3_column_type(q.get(), 6) != SQLITE_NULL;
        out.worldScore = static_cast<int>(q.Int(4));
        out.best = static_cast<int>(q.Int(5));
        out.again = q.Int(6) != 0;
        out.replay = q.Text(7);
        out.fingerprint = q.Text(8);
        return out;
    }

    int64_t RunCount() override {
        std::lock_guard lock(mutex_);
        auto use = runCount_->Bind();
        return runCount_->Row() ? runCount_->Int(0) : -1;
    }

    std::string Check() override {
        std::lock_guard lock(mutex_);
        {
            Statement q(db_, "PRAGMA integrity_check");
            auto use = q.Bind();
            if (!q.ok() || !q.Row()) return "cannot run the integrity check";
            if (q.Text(0) != "ok") return "integrity check: " + q.Text(0);
        }
        // The -1 for a query that fails is what CountsProblem reports as "cannot count the rows".
        return CountsProblem([&](std::string_view sql) {
            Statement q(db_, sql);
            auto use = q.Bind();
            return q.ok() && q.Row() ? q.Int(0) : int64_t{-1};
        });
    }

    int SchemaVersion() override {
        std::lock_guard lock(mutex_);
        Statement q(db_, schema::kCurrentVersion);
        auto use = q.Bind();
        return q.Row() ? static_cast<int>(q.Int(0)) : -1;
    }

    // The lock is held while `work` runs, so `work` must use only the transaction it is given;
    // calling a method of this store from it would lock the mutex twice.
    bool Transact(const std::function<bool(SqlTransaction&)>& work) override {
        std::lock_guard lock(mutex_);
        std::string error;
        if (!Exec("BEGIN IMMEDIATE", &error)) throw StoreUnavailable(error);
        bool commit = false;
        try {
            SqliteTransaction t(db_);
            commit = work(t);
        } catch (...) {
            // The transaction is closed before the exception goes on; left open, it would make the
            // next BEGIN fail.
            Exec("ROLLBACK", nullptr);
            throw;
        }
        if (!commit) {
            Exec("ROLLBACK", nullptr);
            return false;
        }
        if (!Exec("COMMIT", &error)) {
            // A COMMIT that fails can leave the transaction open, so it is rolled back. `error`
            // still holds the reason from the COMMIT.
            Exec("ROLLBACK", nullptr);
            throw StoreUnavailable(error);
        }
        return true;
    }

  private:
    bool Fail(std::string* error, const std::string& why) {
        if (error) *error = why + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : "");
        return false;
    }
    // `error` may be null when the caller has no use for the text. SQLite allocates msg, so it has
    // to be released with sqlite3_free, which accepts null.
    bool Exec(const std::string& sql, std::string* error) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        if (error) *error = "sqlite: " + std::string(msg ? msg : "error") + " in: " + sql;
        sqlite3_free(msg);
        return false;
    }
    bool Prepare(std::string* error) {
        auto make = [&](std::unique_ptr<Statement>& s, std::string_view sql) {
            s = std::make_unique<Statement>(db_, sql);
            return s->ok();
        };
        // Stops at the first statement that does not compile. Init then fails, and the store's
        // destructor releases those already made.
        if (!make(insertRun_, schema::kInsertRun) || !make(upsertBest_, schema::kUpsertBest) ||
            !make(playerBest_, schema::kPlayerBest) || !make(rankOf_, schema::kRankOf) ||
            !make(page_, schema::kPage) || !make(runCount_, schema::kRunCount) ||
            !make(insertToken_, schema::kInsertToken) || !make(findToken_, schema::kFindToken) ||
            !make(findKey_, schema::kFindKey) ||
            !make(findFingerprint_, schema::kFindFingerprint) ||
            !make(prune_, schema::kPrunePlayer) || !make(acceptedCount_, schema::kAcceptedCount) ||
            !make(bucketTake_, schema::kBucketTake) ||
            !make(bucketCharge_, schema::kBucketCharge) ||
            !make(bucketsForget_, schema::kBucketsForget) ||
            !make(bucketCount_, schema::kBucketCount) || !make(findRun_, schema::kFindReplay))
            return Fail(error, "cannot prepare the queries");
        return true;
    }
    StoreResult StandingLocked(const std::string& board, const std::string& player) {
        StoreResult out;
        auto use = playerBest_->Bind(board, player);
        if (playerBest_->Row()) {
            out.best = playerBest_->Int(0);
            // Ranking steps its own statement, so the row of playerBest_ stays readable meanwhile.
            // A player without a best entry keeps rank and best 0.
            out.rank = RankLocked(board, out.best, playerBest_->Int(1));
        }
        return out;
    }
    // Serves both TokenUse and KeyUse, whose queries must therefore return the same four columns
    // in this order.
    static std::optional<UsedToken> UseLocked(Statement& q, const std::string& board,
                                              const std::string& value) {
        auto use = q.Bind(board, value);
        const int step = q.Step();
        if (step == SQLITE_DONE) return std::nullopt;
        if (step != SQLITE_ROW) throw StoreUnavailable("the board's database cannot be read");
        return UsedToken{q.Text(0), q.Text(1), q.Text(2), q.Int(3)};
    }
    int64_t RankLocked(const std::string& board, int64_t score, int64_t runId) {
        auto use = rankOf_->Bind(board, score, runId);
        return rankOf_->Row() ? rankOf_->Int(0) : 0;
    }
    std::vector<BoardEntry> PageLocked(const std::string& board, int64_t limit, int64_t offset) {
        std::vector<BoardEntry> out;
        auto use = page_->Bind(board, limit, offset);
        int step;
        while ((step = page_->Step()) == SQLITE_ROW)
            out.push_back({offset + static_cast<int64_t>(out.size()) + 1, page_->Text(0),
                           page_->Int(1), page_->Int(2)});
        if (step != SQLITE_DONE) throw StoreUnavailable("the board's database cannot be read");
        return out;
    }

    sqlite3* db_;
    // Guards the connection and the statements below, whose bindings and current row are shared by
    // all calls. Init runs without it, before the store is handed to anyone.
    std::mutex mutex_;
    std::unique_ptr<Statement> insertRun_, upsertBest_, playerBest_, rankOf_, page_, runCount_,
        insertToken_, findToken_, findKey_, findFingerprint_, prune_, acceptedCount_, bucketTake_,
        bucketCharge_, bucketsForget_, bucketCount_, findRun_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. It holds the message, so the
        // text is copied before the close, and it must be closed all the same; null means there
        // was no memory for one.
        if (error) *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the handle, so when Init fails, destroying the store closes it.
    auto store = std::make_unique<SqliteStore>(db);
    if (!store->Init(error)) return nullptr;
    return store;
}

}  // namespace hop::server

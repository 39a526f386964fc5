// The board in PostgreSQL (libpqxx): a few connections (kConnections), each used by one call at
// a time, so that the checks of one server do not queue behind each other's queries; every query
// a prepared statement with bound values. A connection that breaks is opened again once per call.
#include "server/store.h"

#if HOP_HAVE_PQXX
#include <condition_variable>
#include <mutex>
#include <optional>
#include <pqxx/pqxx>

#include "server/schema.h"
#endif

namespace hop::server {

#if HOP_HAVE_PQXX
namespace {

// Connections a server holds at most (PostgreSQL takes 100 by default, for every server).
constexpr int kConnections = 4;

// Connect prepares this whole list on every connection, since a prepared statement belongs to one
// session. The methods below refer to the statements by these names, so a changed name must be
// changed there too.
const struct {
    const char* name;
    std::string_view sql;
} kQueries[] = {
    {"insert_run", schema::kInsertRun},
    {"upsert_best", schema::kUpsertBest},
    {"player_best", schema::kPlayerBest},
    {"rank_of", schema::kRankOf},
    {"page", schema::kPage},
    {"run_count", schema::kRunCount},
    {"insert_token", schema::kInsertToken},
    {"find_token", schema::kFindToken},
    {"find_key", schema::kFindKey},
    {"find_fingerprint", schema::kFindFingerprint},
    {"prune_player", schema::kPrunePlayer},
    {"accepted_count", schema::kAcceptedCount},
    {"bucket_take", schema::kBucketTake},
    {"bucket_charge", schema::kBucketCharge},
    {"buckets_forget", schema::kBucketsForget},
    {"bucket_count", schema::kBucketCount},
    {"current_version", schema::kCurrentVersion},
    {"find_run", schema::kFindReplay},
};

// Apart from Init and Migrate, the public methods work through Call or Read, which lease a
// connection to the calling thread and point db_ at it. The helpers ending in Locked expect db_ to
// be set and take no lease of their own. Init must succeed before any other method is used; after
// that, calls may come from several threads, each on its own connection.
class PostgresStore : public Store {
  public:
    explicit PostgresStore(std::string url) : url_(std::move(url)) {}

    // Migrate sets db_ by hand and not through Call, so it is cleared here whether it succeeded or
    // failed. Otherwise this thread would keep a pointer to a connection that another call may
    // take.
    bool Init(std::string* error) {
        const bool ok = Migrate(error);
        db_ = nullptr;
        return ok;
    }

    // Opens the first connection and makes or migrates the schema.
    bool Migrate(std::string* error) {
        try {
            // idle_ and open_ are changed without the lock, because OpenPostgresStore hands the
            // store out only after Init.
            auto first = Connect();
            db_ = first.get();
            idle_.push_back(std::move(first));
            open_ = 1;
            pqxx::work w(*db_);
            // The table has to exist before it can be locked.
            w.exec(std::string(schema::kCreateVersionTable));
            // One server at a time migrates; the others wait here and find it done.
            w.exec("LOCK TABLE schema_migrations IN EXCLUSIVE MODE");
            const int version = w.exec_prepared1("current_version")[0].as<int>();
            const auto& migrations = schema::Migrations();
            // Returning leaves `w` uncommitted, which rolls it back and releases the lock.
            if (version > static_cast<int>(migrations.size())) {
                if (error)
                    *error = "the database is at schema version " + std::to_string(version) +
                             ", newer than this server knows";
                return false;
            }
            w.commit();
            // Each step has a transaction of its own, so a failure keeps the steps before it. At
            // version 3 with 5 migrations known, v takes 4 and 5 and uses entries 3 and 4 of the
            // list.
            for (int v = version + 1; v <= static_cast<int>(migrations.size()); ++v) {
                pqxx::work m(*db_);
                m.exec("LOCK TABLE schema_migrations IN EXCLUSIVE MODE");
                // The commit before the loop released the lock, so another server may have made
                // this step since. The version is therefore read again under the lock, and `m` is
                // rolled back if there is nothing to do.
                if (m.exec_prepared1("current_version")[0].as<int>() >= v) continue;
                for (std::string_view sql : migrations[static_cast<std::size_t>(v - 1)])
                    m.exec(schema::WithIdType(sql, "BIGSERIAL PRIMARY KEY"));
                // Recorded in the step's own transaction, so the schema change and its version are
                // stored together or not at all.
                m.exec_params(std::string(schema::kRecordVersion), v, NowMs());
                m.commit();
            }
            return true;
        } catch (const std::exception& e) {
            if (error) *error = std::string("postgresql: ") + e.what();
            return false;
        }
    }

    // The token, the run, the best entry and the pruning form one transaction. Both early returns
    // leave it uncommitted, so a refused run leaves no trace, not even a used token.
    StoreResult Add(const AcceptedRun& r) override {
        using Outcome = StoreResult::Outcome;
        return Call<StoreResult>({}, [&] {
            StoreResult out;
            try {
                pqxx::work w(*db_);
                if (!r.token.empty()) {
                    // A token used already: nothing is stored.
                    try {
                        // A clash on the token and one on the run throw the same exception type.
                        // The inner try tells them apart: here it means TokenUsed, in the outer
                        // handler SameReplay.
                        pqxx::subtransaction s(w);
                        s.exec_prepared0("insert_token", r.board, r.token, r.install, r.key,
                                         r.player, r.score, NowMs());
                        s.commit();
                    } catch (const pqxx::unique_violation&) {
                        out.outcome = Outcome::TokenUsed;
                        return out;
                    }
                }
                // PostgreSQL has no unsigned integers, so the seed is widened to 64 bits; FindRun
                // narrows it back to uint32_t.
                const int64_t id =
                    w.exec_prepared1("insert_run", r.board, r.player, r.version,
                                     static_cast<int64_t>(r.seed), r.world, r.score, r.frames,
                                     r.address, r.replay, NowMs(), r.key, r.fingerprint, r.install,
                                     r.worldScore, r.best, r.again ? 1 : 0, r.deleteKey)[0]
                        .as<int64_t>();
                // Needs the id of the row just inserted, so the run has to go in first.
                w.exec_prepared0("upsert_best", r.board, r.player, r.score, id);
                w.exec_prepared0("prune_player", r.board, r.player, kKeptPerPlayer);
                w.commit();
            } catch (const pqxx::unique_violation&) {
                out.outcome = Outcome::SameReplay;
                return out;
            }
            // `w` ended with the try block, which matters because a pqxx connection carries one
            // transaction at a time and StandingLocked opens another. The assignment replaces the
            // whole of `out`, so the outcome is set after it.
            out = StandingLocked(r.board, r.player);
            out.outcome = Outcome::Stored;
            return out;
        });
    }

    // An empty answer means no such token is recorded for the board. A failed query throws from
    // Read instead, so the two cannot be confused.
    std::optional<UsedToken> TokenUse(const std::string& board, const std::string& token) override {
        return Read([&] { return UseLocked("find_token", board, token); });
    }

    std::optional<UsedToken> KeyUse(const std::string& board, const std::string& key) override {
        return Read([&] { return UseLocked("find_key", board, key); });
    }

    bool HasFingerprint(const std::string& board, const std::string& fingerprint) override {
        return Read([&] {
            pqxx::read_transaction t(*db_);
            return t.exec_prepared1("find_fingerprint", board, fingerprint)[0].as<int64_t>() > 0;
        });
    }

    StoreResult Standing(const std::string& board, const std::string& player) override {
        return Read([&] { return StandingLocked(board, player); });
    }

    // Whether the budget allowed the cost is told by whether the statement returned a row. A
    // database failure throws and does not pass for a refusal.
    bool TakeBudget(const std::string& bucket, double cost, double capacity, double rate,
                    int64_t nowMs) override {
        return Read([&] {
            pqxx::work w(*db_);
            const bool taken =
                !w.exec_prepared("bucket_take", bucket, capacity, cost, rate, nowMs).empty();
            w.commit();
            return taken;
        });
    }

    // Call's answer is dropped, so a failure here neither throws nor reaches the caller.
    void ChargeBudget(const std::string& bucket, double extra) override {
        Call<bool>(false, [&] {
            pqxx::work w(*db_);
            w.exec_prepared0("bucket_charge", bucket, extra);
            w.commit();
            return true;
        });
    }

    // Answers the number of buckets left, counted in the same transaction, or -1 when the database
    // failed.
    int64_t ForgetFullBudgets(double capacity, double rate, int64_t nowMs) override {
        return Call<int64_t>(-1, [&] {
            pqxx::work w(*db_);
            w.exec_prepared0("buckets_forget", rate, nowMs, capacity);
            const int64_t left = w.exec_prepared1("bucket_count")[0].as<int64_t>();
            w.commit();
            return left;
        });
    }

    // A count cannot be negative, so -1 marks a failed query; RunCount does the same.
    int64_t AcceptedCount() override {
        return Call<int64_t>(-1, [&] {
            pqxx::read_transaction t(*db_);
            return t.exec_prepared1("accepted_count")[0].as<int64_t>();
        });
    }

    std::vector<BoardEntry> Top(const std::string& board, int limit) override {
        return Read([&] { return PageLocked(board, limit, 0); });
    }

    std::vector<BoardEntry> Around(const std::string& board, const std::string& player,
                                   int radius) override {
        return Read([&]() -> std::vector<BoardEntry> {
            pqxx::read_transaction t(*db_);
            const auto best = t.exec_prepared("player_best", board, player);
            if (best.empty()) return {};
            const int64_t rank = t.exec_prepared1("rank_of", board, best[0][0].as<int64_t>(),
                                                  best[0][1].as<int64_t>())[0]
                                     .as<int64_t>();
            // For rank 10 and radius 3 the offset is 6 and the limit 7, which gives ranks 7 to 13.
            // For rank 2 the offset would be -2 and is held at 0, so the limit becomes 5 and ranks
            // 1 to 5 are shown.
            const int64_t offset = std::max<int64_t>(0, rank - 1 - radius);
            return Page(t, board, rank + radius - offset, offset);
        });
    }

    std::optional<StoredRun> FindRun(const std::string& board, int64_t run) override {
        return Read([&]() -> std::optional<StoredRun> {
            pqxx::read_transaction t(*db_);
            const auto rows = t.exec_prepared("find_run", board, run);
            if (rows.empty()) return std::nullopt;
            const auto& row = rows[0];
            StoredRun out;
            out.player = row[0].as<std::string>();
            out.score = row[1].as<int64_t>();
            out.seed = static_cast<uint32_t>(row[2].as<int64_t>());
            out.world = row[3].as<int>();
            // The three start values count only together: if one of them is NULL, startKnown is
            // false and the others are not read either.
            out.startKnown = !row[4].is_null() && !row[5].is_null() && !row[6].is_null();
            if (out.startKnown) {
                out.worldScore = row[4].as<int>();
                out.best = row[5].as<int>();
                out.again = row[6].as<int>() != 0;
            }
            out.replay = row[7].as<std::string>();
            out.fingerprint = row[8].is_null() ? std::string() : row[8].as<std::string>();
            return out;
        });
    }

    int64_t RunCount() override {
        return Call<int64_t>(-1, [&] {
            pqxx::read_transaction t(*db_);
            return t.exec_prepared1("run_count")[0].as<int64_t>();
        });
    }

    std::string Check() override {
        return Call<std::string>("cannot query the database", [&] {
            pqxx::read_transaction t(*db_);
            // CountsProblem supplies the statements; each must give a number in the first column
            // of its first row.
            return CountsProblem(
                [&](std::string_view sql) { return t.exec(std::string(sql))[0][0].as<int64_t>(); });
        });
    }

    int SchemaVersion() override {
        return Call<int>(-1, [&] {
            pqxx::read_transaction t(*db_);
            return t.exec_prepared1("current_version")[0].as<int>();
        });
    }

    bool Transact(const std::function<bool(SqlTransaction&)>& work) override {
        // Not tried again on a broken connection: `work` runs once. What it throws passes on.
        std::exception_ptr thrown;
        bool committed = false;
        // Exceptions are caught inside the lambda and carried out in `thrown`, because Call would
        // try again after a broken connection and turn other errors into its failure value. The
        // lambda itself answers true, so `ran` is false only when no connection could be opened
        // and `work` was not run.
        const bool ran = Call<bool>(false, [&] {
            try {
                pqxx::work w(*db_);
                PostgresTransaction t(w);
                // When `work` returns false, `w` is destroyed without a commit, which rolls back
                // what it did. `work` should keep to the transaction it is given: another call on
                // the store would lease a second connection while holding this one, and may wait
                // for it.
                if (work(t)) {
                    w.commit();
                    committed = true;
                }
            } catch (const pqxx::broken_connection& e) {
                thrown = std::make_exception_ptr(StoreUnavailable(
                    std::string("the board's database cannot be reached: ") + e.what()));
            } catch (...) {
                thrown = std::current_exception();
            }
            return true;
        });
        if (thrown) std::rethrow_exception(thrown);
        if (!ran) throw StoreUnavailable("the board's database cannot be reached");
        return committed;
    }

  private:
    // The statements of a transaction, their values bound as texts (the database infers each
    // one's type from the statement).
    class PostgresTransaction : public SqlTransaction {
      public:
        explicit PostgresTransaction(pqxx::work& w) : w_(w) {}
        std::vector<SqlRow> Query(std::string_view sql,
                                  const std::vector<SqlValue>& args) override {
            std::vector<SqlRow> rows;
            for (const auto& r : Run(sql, args)) {
                SqlRow row;
                // A NULL and an empty text both become "", so a caller that must tell them apart
                // asks for IS NULL in its SQL.
                for (const auto& field : r) row.push_back(field.is_null() ? "" : field.c_str());
                rows.push_back(std::move(row));
            }
            return rows;
        }
        // The count is of rows changed; Moderation::Unblock takes 0 to mean that nothing matched.
        int64_t Execute(std::string_view sql, const std::vector<SqlValue>& args) override {
            return static_cast<int64_t>(Run(sql, args).affected_rows());
        }

      private:
        // SQL errors, unique violations included, leave as StoreUnavailable, so callers need not
        // know pqxx. A broken connection passes on to Transact, which turns it into the same type.
        pqxx::result Run(std::string_view sql, const std::vector<SqlValue>& args) {
            std::vector<std::string> texts;
            for (const auto& a : args)
                texts.push_back(std::holds_alternative<int64_t>(a)
                                    ? std::to_string(std::get<int64_t>(a))
                                    : std::get<std::string>(a));
            try {
                return w_.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(texts));
            } catch (const pqxx::broken_connection&) {
                throw;
            } catch (const pqxx::sql_error& e) {
                throw StoreUnavailable(std::string("postgresql: ") + e.what());
            }
        }
        pqxx::work& w_;
    };

    // Throws broken_connection when the server cannot be reached, which Call answers with its
    // second attempt.
    std::unique_ptr<pqxx::connection> Connect() {
        auto c = std::make_unique<pqxx::connection>(url_);
        for (const auto& q : kQueries) c->prepare(q.name, std::string(q.sql));
        return c;
    }

    // A connection of the store's no other call uses, or null when the caller may open one;
    // waits while all kConnections are in use.
    std::unique_ptr<pqxx::connection> Take() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !idle_.empty() || open_ < kConnections; });
        if (idle_.empty()) {
            // The place is counted now, though the caller connects later and outside the lock.
            // With 3 open and none idle, the first of two callers makes it 4 and the second waits;
            // counting after connecting would let both through.
            ++open_;
            return nullptr;
        }
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }

    // Back for the next call; a broken connection (null) frees its place.
    void Give(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(mutex_);
            if (c)
                idle_.push_back(std::move(c));
            else
                --open_;
        }
        // One call has given back one connection or one place, so waking one waiter is enough.
        freed_.notify_one();
    }

    // Runs `fn` on a connection of its own (db_ names it); a broken connection is opened again
    // and `fn` tried once more. Any other failure answers `failed`.
    template <class R, class F>
    R Call(R failed, F fn) {
        // The destructor runs on every way out of Call. If a place were not given back, open_
        // would stay too high and Take could end up waiting for good.
        struct Lease {
            PostgresStore& store;
            std::unique_ptr<pqxx::connection> c;
            ~Lease() {
                db_ = nullptr;
                store.Give(std::move(c));
            }
        } lease{*this, Take()};
        // The second attempt runs `fn` again from its start, so `fn` must not count on its
        // captures being untouched.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // Covers a new place, a connection dropped by the first attempt, and one that came
                // back to the pool closed, as can happen after Transact.
                if (!lease.c || !lease.c->is_open()) lease.c = Connect();
                db_ = lease.c.get();
                return fn();
            } catch (const pqxx::broken_connection&) {
                // Makes the next attempt connect afresh. After the last attempt the lease holds
                // null, and Give lowers open_.
                lease.c.reset();
            } catch (const std::exception&) {
                return failed;
            }
        }
        return failed;
    }

    // Call for a read: a failure throws StoreUnavailable rather than answering empty.
    template <class F>
    auto Read(F fn) -> decltype(fn()) {
        // The empty value Call answers on failure looks just like a true answer of nothing. This
        // flag is set only once `fn` has returned, so an empty board is returned as such while a
        // failed query throws.
        bool answered = false;
        auto out = Call<decltype(fn())>({}, [&] {
            auto r = fn();
            answered = true;
            return r;
        });
        if (!answered) throw StoreUnavailable("the board's database cannot be reached");
        return out;
    }

    // A player without an entry gets StoreResult's default best and rank. Both columns of the best
    // entry go into the rank query, as in Around.
    StoreResult StandingLocked(const std::string& board, const std::string& player) {
        pqxx::read_transaction t(*db_);
        StoreResult out;
        const auto best = t.exec_prepared("player_best", board, player);
        if (!best.empty()) {
            out.best = best[0][0].as<int64_t>();
            out.rank = t.exec_prepared1("rank_of", board, out.best, best[0][1].as<int64_t>())[0]
                           .as<int64_t>();
        }
        return out;
    }

    // `query` is "find_token" or "find_key"; both have to return four columns in the order of
    // UsedToken's fields.
    std::optional<UsedToken> UseLocked(const char* query, const std::string& board,
                                       const std::string& value) {
        pqxx::read_transaction t(*db_);
        const auto row = t.exec_prepared(query, board, value);
        if (row.empty()) return std::nullopt;
        return UsedToken{row[0][0].as<std::string>(), row[0][1].as<std::string>(),
                         row[0][2].as<std::string>(), row[0][3].as<int64_t>()};
    }

    // Opens the transaction that Page needs. Around calls Page directly, as it has one open
    // already.
    std::vector<BoardEntry> PageLocked(const std::string& board, int64_t limit, int64_t offset) {
        pqxx::read_transaction t(*db_);
        return Page(t, board, limit, offset);
    }

    static std::vector<BoardEntry> Page(pqxx::transaction_base& t, const std::string& board,
                                        int64_t limit, int64_t offset) {
        std::vector<BoardEntry> out;
        // The rank is the row's place on the board: with offset 6 the first row gets 6 + 0 + 1 =
        // 7, since `out` is still empty then.
        for (const auto& row : t.exec_prepared("page", board, limit, offset))
            out.push_back({offset + static_cast<int64_t>(out.size()) + 1, row[0].as<std::string>(),
                           row[1].as<int64_t>(), row[2].as<int64_t>()});
        return out;
    }

    std::string url_;
    std::mutex mutex_;  // guards idle_ and open_
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0;  // connections in idle_ or in a call
    // The connection of the call this thread is in.
    static inline thread_local pqxx::connection* db_ = nullptr;
};

}  // namespace

// On failure the store is destroyed with its connection, and `error`, if given, says why.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, std::string* error) {
    auto store = std::make_unique<PostgresStore>(url);
    if (!store->Init(error)) return nullptr;
    return store;
}
#else
// Keeps the same signature, so callers build either way and learn at run time that this store is
// not available.
std::unique_ptr<Store> OpenPostgresStore(const std::string&, std::string* error) {
    if (error) *error = "this server was built without PostgreSQL (libpqxx-dev)";
    return nullptr;
}
#endif

}  // namespace hop::server

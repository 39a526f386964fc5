#include "server/schema.h"

namespace hop::server::schema {

const std::vector<std::vector<std::string_view>>& Migrations() {
    static const std::vector<std::vector<std::string_view>> m = {
        // 1: the runs accepted and each player's best per board.
        {
            "CREATE TABLE runs (id {id}, board TEXT NOT NULL, player TEXT NOT NULL, "
            "version TEXT NOT NULL, seed BIGINT NOT NULL, world INTEGER NOT NULL, "
            "score BIGINT NOT NULL, frames BIGINT NOT NULL, address TEXT NOT NULL, "
            "replay TEXT NOT NULL, created_ms BIGINT NOT NULL, run_key TEXT)",
            // A client's own id for a run: a run sent again is known, not stored twice.
            "CREATE UNIQUE INDEX runs_key ON runs (board, run_key)",
            "CREATE TABLE best (board TEXT NOT NULL, player TEXT NOT NULL, score BIGINT NOT NULL, "
            "run_id BIGINT NOT NULL, PRIMARY KEY (board, player))",
            "CREATE INDEX best_order ON best (board, score DESC, run_id)",
        },
        // 2: runs under tokens. Each accepted run's token is kept as used (with who sent it, to
        // answer a resend); a replay's fingerprint is unique on its board; only each player's
        // best few runs are kept, so a player's runs are found by score.
        {
            "ALTER TABLE runs ADD COLUMN fingerprint TEXT",
            "ALTER TABLE runs ADD COLUMN install TEXT",
            "CREATE UNIQUE INDEX runs_fingerprint ON runs (board, fingerprint)",
            "CREATE INDEX runs_player ON runs (board, player, score DESC, id)",
            "CREATE TABLE tokens_used (board TEXT NOT NULL, token TEXT NOT NULL, "
            "install TEXT NOT NULL, run_key TEXT NOT NULL, player TEXT NOT NULL, "
            "score BIGINT NOT NULL, used_ms BIGINT NOT NULL, PRIMARY KEY (board, token))",
            "CREATE INDEX tokens_used_key ON tokens_used (board, run_key)",
        },
        // 3: the admission budgets of address prefixes, shared by every server of the board.
        {
            "CREATE TABLE admission (bucket TEXT PRIMARY KEY, level DOUBLE PRECISION NOT NULL, "
            "at_ms BIGINT NOT NULL)",
        },
        // 4: runs keep no client address (only the admission budgets hold a network's prefix,
        // and only until its bucket is full again): the addresses earlier servers stored go.
        {
            "UPDATE runs SET address = ''",
        },
        // 5: how each run started beside its seed and world (the points it started its world at,
        // the player's best then, whether it came from "play again"), so that it can be watched
        // as it was played. Runs stored before keep NULL there: their start is not known.
        {
            "ALTER TABLE runs ADD COLUMN world_score BIGINT",
            "ALTER TABLE runs ADD COLUMN best_before BIGINT",
            "ALTER TABLE runs ADD COLUMN again INTEGER",
        },
        // 6: moderation and the install's own delete. A moderator hides a run (it stays stored
        // and can be restored); bans refuse a player's name, the installs that sent its runs, or
        // an address prefix; a run keeps what checks its install's signed delete (runs stored
        // before have none and cannot be deleted that way), and a delete's nonce is kept while
        // its time may still be sent.
        {
            "ALTER TABLE runs ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE runs ADD COLUMN delete_key TEXT",
            "CREATE INDEX runs_install ON runs (board, install)",
            "CREATE TABLE bans (kind TEXT NOT NULL, value TEXT NOT NULL, note TEXT NOT NULL, "
            "since_ms BIGINT NOT NULL, PRIMARY KEY (kind, value))",
            "CREATE TABLE delete_nonces (nonce TEXT PRIMARY KEY, used_ms BIGINT NOT NULL)",
        },
    };
    return m;
}

std::string WithIdType(std::string_view sql, std::string_view idType) {
    std::string out(sql);
    for (std::size_t at = out.find("{id}"); at != std::string::npos; at = out.find("{id}", at))
        out.replace(at, 4, idType);
    return out;
}

}  // namespace hop::server::schema

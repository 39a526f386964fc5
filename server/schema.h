#pragma once
// The board database's schema as numbered migrations, and the queries, written once for both
// back ends: `$1`..`$n` are bound values and `{id}` the auto-numbered key type of the back end.
#include <string>
#include <string_view>
#include <vector>

namespace hop::server::schema {

// Migration N (1-based) takes the schema from version N-1 to N; each runs in one transaction.
const std::vector<std::vector<std::string_view>>& Migrations();

inline constexpr std::string_view kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
    "applied_ms BIGINT NOT NULL)";
inline constexpr std::string_view kCurrentVersion =
    "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
inline constexpr std::string_view kRecordVersion =
    "INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, $2)";

inline constexpr std::string_view kInsertRun =
    "INSERT INTO runs (board, player, version, seed, world, score, frames, address, replay, "
    "created_ms, run_key, fingerprint, install, world_score, best_before, again, delete_key) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, NULLIF($11, ''), NULLIF($12, ''), "
    "NULLIF($13, ''), $14, $15, $16, NULLIF($17, '')) RETURNING id";
inline constexpr std::string_view kInsertToken =
    "INSERT INTO tokens_used (board, token, install, run_key, player, score, used_ms) VALUES ($1, "
    "$2, $3, $4, $5, $6, $7)";
inline constexpr std::string_view kFindToken =
    "SELECT install, run_key, player, score FROM tokens_used WHERE board = $1 AND token = $2";
inline constexpr std::string_view kFindKey =
    "SELECT install, run_key, player, score FROM tokens_used WHERE board = $1 AND run_key = $2";
inline constexpr std::string_view kFindFingerprint =
    "SELECT COUNT(*) FROM runs WHERE board = $1 AND fingerprint = $2";
// Each player keeps their best `$3` shown runs on a board (the best of all among them); runs a
// moderator hid stay until restored.
inline constexpr std::string_view kPrunePlayer =
    "DELETE FROM runs WHERE board = $1 AND player = $2 AND hidden = 0 AND id NOT IN (SELECT id "
    "FROM runs WHERE board = $1 AND player = $2 AND hidden = 0 ORDER BY score DESC, id ASC LIMIT "
    "$3)";
inline constexpr std::string_view kAcceptedCount = "SELECT COUNT(*) FROM tokens_used";

// Token buckets: `$1` the bucket, `$2` its capacity, `$3` the cost, `$4` its refill a second,
// `$5` now (ms). Takes the cost when the bucket, refilled since it was last used, holds it: one
// row back (the level left); none when it does not (nothing changes). One statement, so that
// servers sharing the database take from one level.
inline constexpr std::string_view kBucketTake =
    "INSERT INTO admission (bucket, level, at_ms) VALUES ($1, CAST($2 AS DOUBLE PRECISION) - "
    "CAST($3 AS DOUBLE PRECISION), CAST($5 AS BIGINT)) ON CONFLICT (bucket) DO UPDATE SET "
    "level = (CASE WHEN admission.level + CAST($4 AS DOUBLE PRECISION) * CAST(CAST($5 AS "
    "BIGINT) - admission.at_ms AS DOUBLE PRECISION) / 1000 < CAST($2 AS DOUBLE PRECISION) "
    "THEN admission.level + CAST($4 AS DOUBLE PRECISION) * CAST(CAST($5 AS BIGINT) - "
    "admission.at_ms AS DOUBLE PRECISION) / 1000 ELSE CAST($2 AS DOUBLE PRECISION) END) - "
    "CAST($3 AS DOUBLE PRECISION), at_ms = CAST($5 AS BIGINT) WHERE (CASE WHEN "
    "admission.level + CAST($4 AS DOUBLE PRECISION) * CAST(CAST($5 AS BIGINT) - "
    "admission.at_ms AS DOUBLE PRECISION) / 1000 < CAST($2 AS DOUBLE PRECISION) THEN "
    "admission.level + CAST($4 AS DOUBLE PRECISION) * CAST(CAST($5 AS BIGINT) - "
    "admission.at_ms AS DOUBLE PRECISION) / 1000 ELSE CAST($2 AS DOUBLE PRECISION) END) >= "
    "CAST($3 AS DOUBLE PRECISION) RETURNING level";
// Takes `$2` more (a refund when negative) from the bucket `$1`.
inline constexpr std::string_view kBucketCharge =
    "UPDATE admission SET level = level - CAST($2 AS DOUBLE PRECISION) WHERE bucket = $1";
// Forgets the buckets full again by now (`$1` refill a second, `$2` now, `$3` capacity): a full
// bucket is the same as none, so the table holds only the prefixes seen lately.
inline constexpr std::string_view kBucketsForget =
    "DELETE FROM admission WHERE level + CAST($1 AS DOUBLE PRECISION) * CAST(CAST($2 AS BIGINT) "
    "- at_ms AS DOUBLE PRECISION) / 1000 >= CAST($3 AS DOUBLE PRECISION)";
inline constexpr std::string_view kBucketCount = "SELECT COUNT(*) FROM admission";
// A banned player gets no best (a run accepted while the ban was made is stored, not shown).
inline constexpr std::string_view kUpsertBest =
    "INSERT INTO best (board, player, score, run_id) SELECT $1, $2, CAST($3 AS BIGINT), CAST($4 "
    "AS BIGINT) WHERE NOT EXISTS (SELECT 1 FROM bans WHERE kind = 'player' AND value = $2) "
    "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, run_id = excluded.run_id "
    "WHERE excluded.score > best.score";
// A player's best on a board made again from their shown runs (`$1` board, `$2` player): none
// when they are banned or have no shown run.
inline constexpr std::string_view kDropBest = "DELETE FROM best WHERE board = $1 AND player = $2";
inline constexpr std::string_view kRemakeBest =
    "INSERT INTO best (board, player, score, run_id) SELECT board, player, score, id FROM runs "
    "WHERE board = $1 AND player = $2 AND hidden = 0 AND NOT EXISTS (SELECT 1 FROM bans WHERE "
    "kind = 'player' AND value = $2) ORDER BY score DESC, id ASC LIMIT 1";
inline constexpr std::string_view kPlayerBest =
    "SELECT score, run_id FROM best WHERE board = $1 AND player = $2";
inline constexpr std::string_view kRankOf =
    "SELECT COUNT(*) + 1 FROM best WHERE board = $1 AND (score > $2 OR (score = $2 AND run_id < "
    "$3))";
inline constexpr std::string_view kPage =
    "SELECT player, score, run_id FROM best WHERE board = $1 ORDER BY score DESC, run_id ASC LIMIT "
    "$2 "
    "OFFSET $3";
// A stored run to watch: its player, score, start and canonical replay (a start of NULL: stored
// before starts were kept). A hidden run, or a banned player's, is not found.
inline constexpr std::string_view kFindReplay =
    "SELECT player, score, seed, world, world_score, best_before, again, replay, fingerprint FROM "
    "runs WHERE board = $1 AND id = $2 AND hidden = 0 AND NOT EXISTS (SELECT 1 FROM bans WHERE "
    "kind = 'player' AND value = runs.player)";
inline constexpr std::string_view kRunCount = "SELECT COUNT(*) FROM runs";
// The consistency of the two tables: best rows that are not their player's best shown run (or
// whose player is banned), and players with shown runs, not banned, but no best.
inline constexpr std::string_view kBadBests =
    "SELECT COUNT(*) FROM best b WHERE NOT EXISTS (SELECT 1 FROM runs r WHERE r.id = b.run_id "
    "AND r.board = b.board AND r.player = b.player AND r.score = b.score AND r.hidden = 0) OR "
    "b.score < (SELECT MAX(r.score) FROM runs r WHERE r.board = b.board AND r.player = b.player "
    "AND r.hidden = 0) OR EXISTS (SELECT 1 FROM bans WHERE kind = 'player' AND value = b.player)";
inline constexpr std::string_view kPlayersWithoutBest =
    "SELECT COUNT(*) FROM (SELECT DISTINCT board, player FROM runs WHERE hidden = 0) p WHERE NOT "
    "EXISTS (SELECT 1 FROM best b WHERE b.board = p.board AND b.player = p.player) AND NOT EXISTS "
    "(SELECT 1 FROM bans WHERE kind = 'player' AND value = p.player)";

// `sql` with `{id}` replaced by `idType`.
std::string WithIdType(std::string_view sql, std::string_view idType);

}  // namespace hop::server::schema

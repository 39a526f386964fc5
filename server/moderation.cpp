/*
 * Carries out a moderator's changes to the boards, decides whether a submission is banned, and
 * looks for runs with unlikely scores. A change is one Store::Transact callback: it checks its
 * input, writes its rows, brings `best` into line with `runs` where it touches them, and returns
 * true to commit. A refusal fills in the result and returns false, as do the plain lookups, which
 * have nothing to commit. The `bans` table joins the parts: Moderation writes it, while
 * SubmissionBan and FindOutliers read it.
 */
#include "server/moderation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "server/address_block.h"
#include "server/names.h"
#include "server/schema.h"

namespace hop::server {
namespace {

// Query results are texts, and the PostgreSQL store gives a NULL as "", which counts as 0 here. A
// text that does not start with a number makes stoll throw.
int64_t Int(const std::string& text) { return text.empty() ? 0 : std::stoll(text); }

// ToRun reads these columns by position, so the two must change together. The last one tells only
// whether a delete key is stored.
constexpr std::string_view kRunColumns =
    "SELECT id, board, player, score, frames, hidden, delete_key IS NOT NULL FROM runs";

// The last column is a truth value, which has several spellings as text: PostgreSQL sends "t",
// while SQLite has no boolean type and gives 1.
ModeratedRun ToRun(const SqlRow& r) {
    return {Int(r[0]),
            r[1],
            r[2],
            Int(r[3]),
            Int(r[4]),
            Int(r[5]) != 0,
            r[6] == "1" || r[6] == "t" || r[6] == "true"};
}

std::optional<ModeratedRun> FindRun(SqlTransaction& t, int64_t id) {
    const auto rows = t.Query(std::string(kRunColumns) + " WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return ToRun(rows[0]);
}

std::string Describe(const ModeratedRun& r) {
    return "run " + std::to_string(r.id) + " (" + r.player + ", " + std::to_string(r.score) +
           " on " + r.board + ")";
}

ModerationResult Wrong(std::string why) { return {false, std::move(why)}; }

bool Banned(SqlTransaction& t, const std::string& kind, const std::string& value) {
    return !t.Query("SELECT 1 FROM bans WHERE kind = $1 AND value = $2", {kind, value}).empty();
}

// The boards a player has runs on.
std::vector<std::string> BoardsOf(SqlTransaction& t, const std::string& player) {
    // Hidden runs count too, so a board where all of the player's runs are hidden is still listed.
    std::vector<std::string> boards;
    for (const auto& r :
         t.Query("SELECT DISTINCT board FROM runs WHERE player = $1 ORDER BY board", {player}))
        boards.push_back(r[0]);
    return boards;
}

// Takes a copy, so sorting leaves the caller's order alone. `v` must not be empty; FindOutliers
// sees to that with kOutlierMinRuns. For 1, 2, 4, 9 the answer is (2 + 4) / 2 = 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

// Call it inside the transaction that changed the runs, after the change, so that both are
// committed together. The old entry is dropped first, so a player with no run left to show ends up
// without one, and the text then says they are not on the board.
std::string RemakeBest(SqlTransaction& t, const std::string& board, const std::string& player) {
    t.Execute(schema::kDropBest, {board, player});
    t.Execute(schema::kRemakeBest, {board, player});
    const auto best = t.Query(schema::kPlayerBest, {board, player});
    if (best.empty()) return player + " is not on " + board + " now";
    const auto rank = t.Query(schema::kRankOf, {board, Int(best[0][0]), Int(best[0][1])});
    return player + "'s best on " + board + " is " + best[0][0] + ", rank " + rank[0][0];
}

ModerationResult Moderation::SetHidden(int64_t runId, bool hidden) {
    ModerationResult out;
    store_.Transact([&](SqlTransaction& t) {
        const auto run = FindRun(t, runId);
        if (!run) {
            out = Wrong("no run " + std::to_string(runId) + " is stored (see `admin runs`)");
            return false;
        }
        // Asking for the state the run is in already is refused, so a repeated command writes
        // nothing.
        if (run->hidden == hidden) {
            out = Wrong(Describe(*run) + " is " + (hidden ? "hidden" : "shown") + " already");
            return false;
        }
        // The flag has to be written before RemakeBest runs, because the best entry is made from
        // the runs as they stand then.
        t.Execute("UPDATE runs SET hidden = $1 WHERE id = $2", {int64_t{hidden ? 1 : 0}, runId});
        out = {true, std::string(hidden ? "hid " : "restored ") + Describe(*run) + "; " +
                         RemakeBest(t, run->board, run->player)};
        return true;
    });
    return out;
}

ModerationResult Moderation::Hide(int64_t runId) { return SetHidden(runId, true); }
ModerationResult Moderation::Restore(int64_t runId) { return SetHidden(runId, false); }

// Only the new name has to pass NameProblem, so a stored name that would fail it can still be
// changed. Renaming to the same name is refused as in use, since its own runs are counted.
ModerationResult Moderation::Rename(const std::string& from, const std::string& to) {
    if (std::string why = NameProblem(to); !why.empty()) return Wrong("\"" + to + "\": " + why);
    ModerationResult out;
    store_.Transact([&](SqlTransaction& t) {
        const int64_t runs =
            Int(t.Query("SELECT COUNT(*) FROM runs WHERE player = $1", {from})[0][0]);
        if (runs == 0) {
            out = Wrong("no runs are stored under the name \"" + from + "\"");
            return false;
        }
        // Two players' runs are not merged under one name.
        if (Int(t.Query("SELECT COUNT(*) FROM runs WHERE player = $1", {to})[0][0]) > 0 ||
            Banned(t, "player", to)) {
            out = Wrong("the name \"" + to + "\" is in use (or banned): choose another");
            return false;
        }
        // Listed before the updates: afterwards no run carries the old name and the list would be
        // empty.
        const auto boards = BoardsOf(t, from);
        t.Execute("UPDATE runs SET player = $1 WHERE player = $2", {to, from});
        t.Execute("UPDATE best SET player = $1 WHERE player = $2", {to, from});
        t.Execute("UPDATE tokens_used SET player = $1 WHERE player = $2", {to, from});
        out.ok = true;
        out.text = "renamed \"" + from + "\" to \"" + to + "\": " + std::to_string(runs) + " runs";
        for (const auto& board : boards) out.text += "; " + RemakeBest(t, board, to);
        return true;
    });
    return out;
}

// Each install ban carries the player's name in `note`, which is how Unban finds it again. An
// install that is banned already is skipped and keeps its earlier note, so the reported number
// counts only the newly refused ones.
ModerationResult Moderation::Ban(const std::string& player) {
    if (std::string why = NameProblem(player); !why.empty())
        return Wrong("\"" + player + "\": " + why);
    ModerationResult out;
    store_.Transact([&](SqlTransaction& t) {
        if (Banned(t, "player", player)) {
            out = Wrong("\"" + player + "\" is banned already");
            return false;
        }
        const int64_t now = NowMs();
        t.Execute("INSERT INTO bans (kind, value, note, since_ms) VALUES ('player', $1, '', $2)",
                  {player, now});
        // The installs that sent the player's runs are refused too, so a new name does not
        // lift the ban.
        const int64_t installs = t.Execute(
            "INSERT INTO bans (kind, value, note, since_ms) SELECT DISTINCT 'install', install, "
            "CAST($1 AS TEXT), CAST($2 AS BIGINT) FROM runs WHERE player = $1 AND install IS NOT "
            "NULL AND NOT "
            "EXISTS (SELECT 1 FROM bans b WHERE b.kind = 'install' AND b.value = runs.install)",
            {player, now});
        // Only the board entries go; the rows in `runs` stay, so Unban can make the entries again.
        const int64_t shown = t.Execute("DELETE FROM best WHERE player = $1", {player});
        out = {true, "banned \"" + player + "\": " + std::to_string(shown) +
                         " board entries no longer shown, " + std::to_string(installs) +
                         " installs refused; its submissions are refused from now on"};
        return true;
    });
    return out;
}

ModerationResult Moderation::Unban(const std::string& player) {
    ModerationResult out;
    store_.Transact([&](SqlTransaction& t) {
        if (!Banned(t, "player", player)) {
            out = Wrong("\"" + player + "\" is not banned");
            return false;
        }
        t.Execute("DELETE FROM bans WHERE kind = 'player' AND value = $1", {player});
        // Matches on the note Ban wrote, so installs banned on account of another player stay
        // banned.
        const int64_t installs =
            t.Execute("DELETE FROM bans WHERE kind = 'install' AND note = $1", {player});
        out.ok = true;
        out.text =
            "lifted the ban on \"" + player + "\" (and " + std::to_string(installs) + " installs)";
        for (const auto& board : BoardsOf(t, player))
            out.text += "; " + RemakeBest(t, board, player);
        return true;
    });
    return out;
}

// The ban is stored in CanonicalBlock's form, so that Unblock finds it by the same form. An empty
// block means the input could not be read, and `why` then holds the reason.
ModerationResult Moderation::Block(const std::string& prefix) {
    std::string why;
    const std::string block = CanonicalBlock(prefix, &why);
    if (block.empty()) return Wrong(why);
    ModerationResult out;
    store_.Transact([&](SqlTransaction& t) {
        if (Banned(t, "prefix", block)) {
            out = Wrong(block + " is blocked already");
            return false;
        }
        // The note keeps the prefix as the moderator typed it.
        t.Execute("INSERT INTO bans (kind, value, note, since_ms) VALUES ('prefix', $1, $2, $3)",
                  {block, prefix, NowMs()});
        out = {true, "blocked " + block + ": runs and token requests from it are refused"};
        return true;
    });
    return out;
}

ModerationResult Moderation::Unblock(const std::string& prefix) {
    std::string why;
    const std::string block = CanonicalBlock(prefix, &why);
    if (block.empty()) return Wrong(why);
    ModerationResult out;
    store_.Transact([&](SqlTransaction& t) {
        // The number of deleted rows doubles as the check that the block existed, so no query is
        // needed first.
        if (t.Execute("DELETE FROM bans WHERE kind = 'prefix' AND value = $1", {block}) == 0) {
            out = Wrong(block + " is not blocked");
            return false;
        }
        out = {true, "unblocked " + block};
        return true;
    });
    return out;
}

std::vector<ModeratedRun> Moderation::Runs(const std::string& board, const std::string& player,
                                           int limit) {
    // An empty board or player turns its half of the WHERE clause off. The id breaks ties between
    // equal scores, so the order is the same from call to call.
    std::vector<ModeratedRun> runs;
    store_.Transact([&](SqlTransaction& t) {
        for (const auto& r : t.Query(std::string(kRunColumns) +
                                         " WHERE ($1 = '' OR board = $1) AND ($2 = '' OR player = "
                                         "$2) ORDER BY board, score DESC, id LIMIT $3",
                                     {board, player, int64_t{limit}}))
            runs.push_back(ToRun(r));
        return false;
    });
    return runs;
}

std::vector<std::string> Moderation::Bans() {
    std::vector<std::string> lines;
    store_.Transact([&](SqlTransaction& t) {
        // For an install the note holds the player's name, so its line ends like (sent runs of
        // "ann"). The notes of other kinds are not printed.
        for (const auto& r :
             t.Query("SELECT kind, value, note FROM bans ORDER BY kind, since_ms, value", {}))
            lines.push_back(r[0] + " " + r[1] +
                            (r[0] == "install" ? " (sent runs of \"" + r[2] + "\")" : ""));
        return false;
    });
    return lines;
}

// All prefix bans are fetched, because whether an address lies in a block is worked out by InBlock
// and not in SQL; player and install bans are matched by the query. The first row that applies
// gives the reason.
std::string SubmissionBan(Store& store, const std::string& player, const std::string& installHash,
                          const std::string& address) {
    std::string why;
    store.Transact([&](SqlTransaction& t) {
        for (const auto& r : t.Query("SELECT kind, value FROM bans WHERE kind = 'prefix' OR (kind "
                                     "= 'player' AND value = $1) OR (kind = 'install' AND value "
                                     "= $2)",
                                     {player, installHash})) {
            if (r[0] == "player")
                why = "the player \"" + player + "\" is banned from this board";
            else if (r[0] == "install")
                why = "this install is banned from this board";
            else if (InBlock(address, r[1]))
                why = "submissions from this network are blocked on this board";
            if (!why.empty()) break;
        }
        return false;
    });
    return why;
}

// The runs are gathered in one transaction and judged after it has ended, so the arithmetic holds
// no connection. Hidden runs and those of banned players are left out of the medians as well as
// the result.
std::vector<Outlier> FindOutliers(Store& store, double k) {
    std::map<std::string, std::vector<ModeratedRun>> boards;
    store.Transact([&](SqlTransaction& t) {
        for (const auto& r : t.Query(std::string(kRunColumns) +
                                         " WHERE hidden = 0 AND frames >= $1 AND NOT EXISTS "
                                         "(SELECT 1 FROM bans WHERE kind = 'player' AND value = "
                                         "runs.player)",
                                     {kOutlierMinFrames}))
            boards[r[1]].push_back(ToRun(r));
        return false;
    });
    std::vector<Outlier> out;
    for (const auto& [board, runs] : boards) {
        if (runs.size() < kOutlierMinRuns) continue;
        // Scales the score to 3600 frames, taken as a minute: 500 points in 1800 frames make 1000
        // a minute. The query's lower bound on frames keeps the divisor above zero.
        const auto rate = [](const ModeratedRun& r) {
            return static_cast<double>(r.score) * 3600.0 / static_cast<double>(r.frames);
        };
        std::vector<double> rates;
        for (const auto& r : runs) rates.push_back(rate(r));
        const double median = Median(rates);
        std::vector<double> deviations;
        for (double v : rates) deviations.push_back(std::fabs(v - median));
        // A board of near-equal runs has a MAD near 0: a tenth of the median is the least
        // spread, so that only a run far above them all is flagged.
        const double spread = std::max(1.4826 * Median(deviations), 0.1 * median);
        // With a median of 100 and a MAD of 2, the scaled MAD is about 3, so the floor of 10 is
        // used and k = 6 flags only rates above 160. When median and MAD are both 0 there is
        // nothing to divide by, and the board is skipped.
        if (spread <= 0) continue;
        for (const auto& r : runs) {
            const double v = rate(r), above = (v - median) / spread;
            // One-sided: a rate far below the median gives a negative value and is not flagged.
            if (above <= k) continue;
            char reason[200];
            std::snprintf(reason, sizeof reason,
                          "%.1f points a minute, %.1f spreads above %s's median of %.1f (flagged "
                          "past %.1f; spread %.1f)",
                          v, above, board.c_str(), median, k, spread);
            out.push_back({r, v, reason});
        }
    }
    // Sorts the runs of all boards together by points a minute, not by how many spreads each lies
    // above its median.
    std::sort(out.begin(), out.end(),
              [](const Outlier& a, const Outlier& b) { return a.perMinute > b.perMinute; });
    return out;
}

}  // namespace hop::server

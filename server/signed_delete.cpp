/*
 * Answers one signed request to delete an install's runs from a board. The body's shape and time
 * are checked before the database is touched; the signature, the nonce and the deletion then share
 * one write transaction. Each refusal inside it fills the outcome and returns false, which rolls
 * everything back, so a nonce stays spent only when its delete commits.
 */
#include "server/signed_delete.h"

#include <nlohmann/json.hpp>

#include "hop/platform/services/board_signature.h"
#include "server/moderation.h"
#include "server/tokens.h"

namespace hop::server {
namespace {

// Both length bounds are inclusive, and the type is tested first because get_ref throws on a value
// that is not a string.
bool HexField(const nlohmann::json& v, std::size_t lo, std::size_t hi) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    return s.size() >= lo && s.size() <= hi && IsHex(s);
}

DeleteOutcome Refused(int status, std::string why) { return {status, std::move(why), 0}; }

}  // namespace

DeleteOutcome DeleteSignedRuns(Store& store, const std::string& path, const std::string& board,
                               const std::string& body, int64_t now) {
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
    // ends in the 400 below.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    // Each contains() must come before its j[...]: operator[] on a const object has no defined
    // result for a missing key.
    if (!j.is_object() || !j.contains("install") || !HexField(j["install"], 32, 32) ||
        !j.contains("nonce") || !HexField(j["nonce"], 16, 64) || !j.contains("signature") ||
        !HexField(j["signature"], 64, 64) || !j.contains("time") || !j["time"].is_number_integer())
        return Refused(400,
                       "a delete names \"install\" (32 of 0-9 a-f), \"time\" (seconds), "
                       "\"nonce\" (16 to 64 of 0-9 a-f) and \"signature\" (64 of 0-9 a-f)");
    const std::string install = j["install"], nonce = j["nonce"], signature = j["signature"];
    const int64_t time = j["time"];
    // A time exactly kDeleteWindowSeconds away, either side, still passes.
    if (time < now - board::kDeleteWindowSeconds || time > now + board::kDeleteWindowSeconds)
        return Refused(403, "the delete's time is more than " +
                                std::to_string(board::kDeleteWindowSeconds) +
                                " s from the board's clock: check this device's clock");
    const std::string message = board::DeleteMessage(path, board, install, time, nonce);
    DeleteOutcome out;
    store.Transact([&](SqlTransaction& t) {
        // The install's runs all keep one delete key (made from its one install key).
        std::string key;
        // Should the rows hold several keys, the one that verifies the signature is picked, and
        // the later statements touch its runs alone.
        for (const auto& row : t.Query("SELECT DISTINCT delete_key FROM runs WHERE board = $1 AND "
                                       "install = $2 AND delete_key IS NOT NULL",
                                       {board, install}))
            if (SameText(board::HmacSha256Hex(row[0], message), signature)) key = row[0];
        if (key.empty()) {
            const bool any = !t.Query(
                                   "SELECT 1 FROM runs WHERE board = $1 AND install = $2 AND "
                                   "delete_key IS NOT NULL",
                                   {board, install})
                                  .empty();
            out = any ? Refused(403, "the delete is not signed by this install's key")
                      : Refused(404,
                                "this install has no runs on this board that it can delete (runs "
                                "stored before the board kept delete keys cannot be deleted so)");
            return false;
        }
        // A request can be accepted from one window before its time to one window after, so a
        // nonce must be remembered for two. With a window of 300 s, time 1000 is accepted from 700
        // to 1300; at 1300 the cutoff is 700, and the strict comparison still keeps a nonce used
        // at 700.
        const int64_t nowMs = now * 1000;
        t.Execute("DELETE FROM delete_nonces WHERE used_ms < $1",
                  {nowMs - 2 * board::kDeleteWindowSeconds * 1000});
        // No row changed means the nonce is already there. It is inserted only after the signature
        // matched, so unsigned requests cannot fill the table.
        if (t.Execute("INSERT INTO delete_nonces (nonce, used_ms) VALUES ($1, $2) ON CONFLICT "
                      "(nonce) DO NOTHING",
                      {nonce, nowMs}) == 0) {
            out = Refused(409, "this delete was sent before: a request is sent once");
            return false;
        }
        // The players must be read before the DELETE, which removes the rows that name them; their
        // best entries are remade after it, from what is left.
        std::vector<std::string> players;
        for (const auto& row : t.Query("SELECT DISTINCT player FROM runs WHERE board = $1 AND "
                                       "install = $2 AND delete_key = $3",
                                       {board, install, key}))
            players.push_back(row[0]);
        out.deleted =
            t.Execute("DELETE FROM runs WHERE board = $1 AND install = $2 AND delete_key = $3",
                      {board, install, key});
        for (const auto& player : players) RemakeBest(t, board, player);
        out.status = 200;
        return true;
    });
    return out;
}

}  // namespace hop::server

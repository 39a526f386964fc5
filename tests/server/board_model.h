#pragma once
// What a board should show, from the runs sent to it: each player's best shown run, ranked by
// score, then by the earlier run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/server/genuine_runs.h"

namespace hop::test {

// A board entry as the server answers it.
struct Entry {
    std::string player;
    int64_t score = 0;
    bool operator==(const Entry&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
        return out << e.player << ' ' << e.score;
    }
};

// A run sent, in order.
struct Sent {
    std::string player;
    int64_t score = 0;
    bool hidden = false;
};
inline std::vector<Entry> Model(const std::vector<Sent>& sent,
                                const std::vector<std::string>& banned = {}) {
    std::map<std::string, std::size_t> best;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto& s = sent[i];
        if (s.hidden || std::count(banned.begin(), banned.end(), s.player)) continue;
        auto it = best.find(s.player);
        if (it == best.end() || s.score > sent[it->second].score) best[s.player] = i;
    }
    std::vector<std::size_t> order;
    for (const auto& [p, i] : best) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sent[a].score != sent[b].score ? sent[a].score > sent[b].score : a < b;
    });
    std::vector<Entry> out;
    for (std::size_t i : order) out.push_back({sent[i].player, sent[i].score});
    return out;
}

// The board as the server shows it (its top 100).
inline std::vector<Entry> ShownBoard(httplib::Client& http) {
    auto res = http.Get((std::string("/v1/boards/") + kBoard + "?limit=100").c_str());
    EXPECT_TRUE(res && res->status == 200);
    std::vector<Entry> out;
    if (!res) return out;
    const nlohmann::json board = nlohmann::json::parse(res->body);
    for (const auto& e : board["entries"]) out.push_back({e["player"], e["score"]});
    return out;
}

}  // namespace hop::test

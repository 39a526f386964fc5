/*
 * Turns a board's run into text and back, and fetches one from a server. DownloadWatchRun checks
 * the URL, connects, and hands the body of a 200 answer to ParseWatchRun, which finds the `#run`
 * line in the leading comments, has ReadRunLine check its numbers, and then reads the whole text
 * as a replay to get the inputs and the seed. FormatWatchRun writes what ParseWatchRun reads, so
 * the two must change together.
 */
#include "hop/platform/services/watch_run.h"

#include <charconv>
#include <map>
#include <nlohmann/json.hpp>

#include "hop/platform/services/board_url.h"
#include "hop/platform/services/http_client.h"
#include "hop/platform/services/player_name.h"

namespace hop {
namespace {

// The trailing space is part of the tag, so a comment such as "#runs" does not match.
constexpr std::string_view kRunTag = "#run ";

// The `key=value` words after "#run " as numbers; "" or what is wrong.
std::string ReadRunLine(std::string_view line, WatchRun& out) {
    std::map<std::string, int64_t, std::less<>> values;
    // The caller has already matched the tag; on a shorter line this would be undefined.
    line.remove_prefix(kRunTag.size());
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // Two spaces in a row give an empty word, which is skipped.
        if (word.empty()) continue;
        const std::size_t eq = word.find('=');
        if (eq == std::string_view::npos) return "\"" + std::string(word) + "\" is not key=value";
        const std::string_view digits = word.substr(eq + 1);
        int64_t v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // from_chars stops at the first character that is no digit, so "12x" is caught by the end
        // check, a number too big for 64 bits by `ec`, and "-1" by the sign check.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v < 0)
            return "\"" + std::string(word) + "\" is not a whole number";
        // A repeated key keeps its last value, and a key not listed below is accepted and ignored.
        values[std::string(word.substr(0, eq))] = v;
    }
    struct Field {
        const char* key;
        int64_t hi;
    };
    // All five keys are required. The upper limits also make the casts to int below fit, the
    // largest being 1000000000.
    for (const Field f :
         {Field{"world", 3}, Field{"worldscore", 1000000}, Field{"best", 1000000000},
          Field{"again", 1}, Field{"score", 1000000000}}) {
        const auto it = values.find(f.key);
        if (it == values.end()) return std::string("no ") + f.key + "=";
        if (it->second > f.hi)
            return std::string(f.key) + " must be at most " + std::to_string(f.hi);
    }
    out.start.world = static_cast<int>(values["world"]);
    out.start.worldScore = static_cast<int>(values["worldscore"]);
    out.start.best = static_cast<int>(values["best"]);
    out.start.again = values["again"] == 1;
    out.score = values["score"];
    return "";
}

// A board's JSON refusal as one line of text for the player, or "".
std::string Reason(const std::string& body) {
    // With exceptions turned off, a body that is not JSON gives a discarded value, which fails the
    // object test.
    const nlohmann::json why = nlohmann::json::parse(body, nullptr, false);
    if (!why.is_object() || !why.contains("error") || !why["error"].is_string()) return "";
    std::string text = why["error"].get<std::string>().substr(0, 200);
    if (!IsUtf8(text)) return "";
    // Line breaks and other control characters become spaces, keeping the text on one line. The
    // cast keeps UTF-8 bytes from 0x80 up from counting as negative where char is signed.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::string FormatWatchRun(const std::string& title, const RunStartInfo& start, int64_t score,
                           const std::string& replayText) {
    // The title's line starts with "# ", so it cannot be taken for the `#run ` line. The seed in
    // `start` is not written: the replay text must carry it.
    return "# " + title + "\n" + std::string(kRunTag) + "world=" + std::to_string(start.world) +
           " worldscore=" + std::to_string(start.worldScore) +
           " best=" + std::to_string(start.best) + " again=" + (start.again ? "1" : "0") +
           " score=" + std::to_string(score) + "\n" + replayText;
}

std::optional<WatchRun> ParseWatchRun(std::string_view text, std::string* error) {
    WatchRun out;
    bool found = false;
    // The header: comment lines before the first event.
    for (std::string_view rest = text; !rest.empty() && rest.front() == '#';) {
        const std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // Without this, a CRLF ending would leave "42\r" as the last number and the line would be
        // refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        if (line.substr(0, kRunTag.size()) != kRunTag) continue;
        // The first `#run` line decides: a bad one ends the reading, and later ones are not looked
        // at.
        if (std::string why = ReadRunLine(line, out); !why.empty()) {
            if (error) *error = "bad #run line: " + why;
            return std::nullopt;
        }
        found = true;
        break;
    }
    if (!found) {
        if (error) *error = "no #run line: not a board's run to watch";
        return std::nullopt;
    }
    auto replay = ParseReplay(text, error);
    if (!replay) return std::nullopt;
    const InputEvent* seed = nullptr;
    for (const InputEvent& e : replay->events)
        if (e.kind == InputEvent::Kind::Seed) {
            // A seed marks the start of a run, so just one is allowed, at frame 0.
            if (e.frame != 0 || seed) {
                if (error) *error = "the replay holds more than the one run";
                return std::nullopt;
            }
            seed = &e;
        }
    if (!seed) {
        if (error) *error = "the replay names no seed";
        return std::nullopt;
    }
    // `seed` points into the replay's events, so it is read before they are moved out.
    out.start.seed = seed->seed;
    out.replay = std::move(*replay);
    return out;
}

std::optional<WatchRun> DownloadWatchRun(const std::string& url, std::string* error) {
    if (std::string why = BoardUrlProblem(url); !why.empty()) {
        Fail(error, why);
        return std::nullopt;
    }
    std::string why;
    auto client = HttpClient::Connect(UrlOrigin(url), {}, &why);
    if (!client) {
        Fail(error, "cannot reach the board server: " + why);
        return std::nullopt;
    }
    // An empty result covers both no answer and one over the limit, hence the message naming both.
    const auto reply = client->Get(UrlPath(url), kMaxWatchReply);
    if (!reply) {
        Fail(error, "the board server sent no answer, or one larger than " +
                        std::to_string(kMaxWatchReply) + " bytes");
        return std::nullopt;
    }
    if (reply->status != 200) {
        // The board's reason is added when there is one, as in "answered 404: unknown run";
        // otherwise the status stands alone.
        const std::string reason = Reason(reply->body);
        Fail(error, "the board server answered " + std::to_string(reply->status) +
                        (reason.empty() ? std::string() : ": " + reason));
        return std::nullopt;
    }
    std::string bad;
    auto run = ParseWatchRun(reply->body, &bad);
    if (!run) Fail(error, "the board server's answer is not a run to watch: " + bad);
    return run;
}

}  // namespace hop

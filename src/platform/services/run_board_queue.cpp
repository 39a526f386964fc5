/*
 * Keeps finished runs as files until the online board has answered for them, and reads what the
 * board sends back. RunBody makes a run's JSON, QueueRun stores it, QueuedRuns lists the waiting
 * files oldest first, and SettleRun deletes, renames or leaves a file according to the server's
 * answer. Run tokens pass from ParseTokens into a stock that WriteStock and ReadStock keep on disk
 * and TakeStockToken draws from. ParseTop builds the standings and ParseOwn then adds the player's
 * own rank. The functions share no state in memory, only files, and the requests themselves are
 * left to the caller.
 */
#include "hop/platform/services/run_board_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/data_directory.h"
#include "hop/platform/data/json_text.h"
#include "hop/platform/data/storage_sync.h"
#include "hop/platform/services/player_name.h"

namespace hop::board {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Percent-encodes each byte except letters, digits and - _ . ~, so a name holding a slash or
// question mark stays one path segment: "a b/c" becomes "a%20b%2Fc". The loop variable is unsigned
// so that bytes from 0x80 up give valid indices into the digits.
std::string PathSegment(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Lower-case digits only, which is what RandomId writes; the 64 characters InstallKey makes are
// the longest accepted.
bool IsHexKey(const std::string& s) {
    if (s.size() < 32 || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The time is padded to 13 digits so that sorting the names as text sorts the runs by time, which
// QueuedRuns and BoundQueue rely on. The sequence tells apart runs queued in the same millisecond;
// it is cut to four digits, so 12345 gives 2345.
std::string QueueName(int64_t sequence) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    char name[64];
    std::snprintf(name, sizeof name, "run-%013lld-%04lld.json", static_cast<long long>(now),
                  static_cast<long long>(sequence % 10000));
    return name;
}

std::string BoardPath(const RunBoardConfig& config) {
    return "/v1/boards/" + PathSegment(config.board);
}

// The pointer returned points into `holder`, which must therefore outlive it. Parsing is done
// without exceptions: text that is not JSON gives a discarded value and so nullptr.
const json* Entries(const std::string& answer, json& holder) {
    holder = json::parse(answer, nullptr, false);
    if (holder.is_discarded() || !holder.is_object() || !holder.contains("entries") ||
        !holder["entries"].is_array())
        return nullptr;
    return &holder["entries"];
}

// The same ten as the limit in TopPath; change the two together.
constexpr std::size_t kTopRows = 10;

// A row of the board's answer; nullopt when its fields are not what a board sends.
std::optional<BoardStanding::Row> Row(const json& e) {
    if (!e.is_object() || !e.contains("player") || !e["player"].is_string()) return std::nullopt;
    const auto rank = e.contains("rank") ? JsonInt(e["rank"], 0, INT64_MAX) : std::nullopt;
    const auto score = e.contains("score") ? JsonInt(e["score"], 0, INT64_MAX) : std::nullopt;
    if (!rank || !score) return std::nullopt;
    // Drawn on the card as it is: only a name the board itself would take.
    std::string player = e["player"].get<std::string>();
    if (!NameProblem(player).empty()) return std::nullopt;
    // The run the row shows, to watch it; 0 from a board that does not say.
    const auto run = e.contains("run") ? JsonInt(e["run"], 1, INT64_MAX) : std::nullopt;
    return BoardStanding::Row{*rank, std::move(player), *score, run.value_or(0)};
}

// A board's reason as the player may see it: at most kMaxReason bytes of text, no control
// characters (a hostile answer could hold megabytes, or a terminal's escape sequences).
constexpr std::size_t kMaxReason = 1024;
std::string CleanReason(const std::string& text) {
    if (!IsUtf8(text)) return "(the board's reason is not text)";
    std::string out;
    // The limit is tested before each byte, so a character can be split at the end: a three-byte
    // one starting when 1023 bytes are held leaves one byte, which the loop below removes.
    for (std::size_t i = 0; i < text.size() && out.size() < kMaxReason; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            ++i;  // a C1 control character
            out += ' ';
        } else {
            out += static_cast<char>(c);
        }
    }
    // Cut on a character's boundary.
    while (!out.empty() && !IsUtf8(out)) out.pop_back();
    return out;
}

}  // namespace

// Four 32-bit draws of eight hex digits each give 32 characters.
std::string RandomId() {
    static const char* hex = "0123456789abcdef";
    std::random_device rd;
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const uint32_t v = rd();
        for (int b = 0; b < 8; ++b) out += hex[(v >> (4 * b)) & 15];
    }
    return out;
}

std::string RunsPath(const RunBoardConfig& config) { return BoardPath(config) + "/runs"; }
std::string DeletePath(const RunBoardConfig& config) { return RunsPath(config) + "/delete"; }
std::string TopPath(const RunBoardConfig& config) { return BoardPath(config) + "?limit=10"; }
std::string OwnPath(const RunBoardConfig& config, const std::string& player) {
    return BoardPath(config) + "/around/" + PathSegment(player) + "?radius=0";
}

std::string WatchPath(const RunBoardConfig& config, int64_t run) {
    return BoardPath(config) + "/runs/" + std::to_string(run) + "/replay";
}

// Each call draws a new run_id, so build the body once per run and queue that text; sending the
// file again then repeats the same id. The player may still be empty here, and NamedRun fills it
// in later.
std::string RunBody(const RunBoardConfig& c, const RunStartInfo& start, int64_t score,
                    const Replay& replay) {
    json body = {{"install", c.installKey},
                 {"player", c.player},
                 {"version", c.version},
                 {"seed", start.seed},
                 {"world", start.world},
                 {"worldscore", start.worldScore},
                 {"best", start.best},
                 {"again", start.again},
                 {"score", score},
                 {"run_id", RandomId()},
                 {"replay", FormatReplay(replay)}};
    if (!start.token.empty()) body["token"] = start.token;
    return DumpJson(body);
}

// Whole seconds, the unit of a token's life and of startBy; QueueName counts milliseconds.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string PlayerNameFile(const std::string& dataDir) {
    return (fs::path(dataDir) / "board-name").string();
}

// Takes the first line only and checks it again, since the file may have been edited. A line
// ending in a carriage return fails the check, as that is a control character, and counts as no
// name.
std::string KeptPlayerName(const std::string& file) {
    const FileRead r = ReadFile(file, 4096);
    if (!r.ok()) return "";
    std::string name = r.text.substr(0, r.text.find('\n'));
    return NameProblem(name).empty() ? name : "";
}

bool KeepPlayerName(const std::string& file, const std::string& name) {
    std::string error;
    if (WriteFileAtomic(file, name + "\n", &error)) return true;
    std::fprintf(stderr, "hopball: cannot keep the board name in %s (%s)\n", file.c_str(),
                 error.c_str());
    return false;
}

// Eleven characters, which fits both the buffer and the limit NameProblem sets.
std::string NeutralPlayerName() {
    std::random_device random;
    char made[16];
    std::snprintf(made, sizeof made, "player-%04x", static_cast<unsigned>(random() & 0xFFFF));
    return made;
}

// Fills in the name only where the run was queued with an empty one. A run already named, or a
// body that does not parse, comes back unchanged, so calling this on each queued run does no harm.
std::string NamedRun(const std::string& body, const std::string& player) {
    json run = json::parse(body, nullptr, false);
    if (!run.is_object() || !run.contains("player") || run["player"] != "") return body;
    run["player"] = player;
    return DumpJson(run);
}

std::string InstallKey(const std::string& dataDir) {
    const std::string path = (fs::path(dataDir) / "board-install.key").string();
    const FileRead r = ReadFile(path, 4096);
    if (r.ok()) {
        std::string key = r.text;
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
        if (IsHexKey(key)) return key;
    }
    // A file that is there but cannot be read is left alone: writing a new key over it would lose
    // the identity this install already has. A missing file, or one whose text is not a key, goes
    // on to get a new key.
    if (r.status != FileRead::Status::Missing && !r.ok()) {
        std::fprintf(stderr, "hopball: cannot read %s (%s); runs are not ranked\n", path.c_str(),
                     r.error.c_str());
        return "";
    }
    const std::string key = RandomId() + RandomId();
    std::string error;
    if (!WriteFileAtomic(path, key + "\n", &error)) {
        std::fprintf(stderr, "hopball: cannot write %s (%s); runs are not ranked\n", path.c_str(),
                     error.c_str());
        // A key that could not be saved is not used, since the next start would make a different
        // one.
        return "";
    }
    // A secret: readable by its owner alone.
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                    ec);
    return key;
}

// A file that is absent or not a JSON array gives an empty stock, and a bad entry is skipped
// without losing the others. The seed's range keeps the cast to uint32_t exact.
std::vector<StockToken> ReadStock(const std::string& path) {
    std::vector<StockToken> out;
    const auto text = ReadFileText(path, 1u << 20);
    if (!text) return out;
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& t : j) {
        if (!t.is_object() || !t.contains("token") || !t["token"].is_string()) continue;
        const auto seed = t.contains("seed") ? JsonInt(t["seed"], 0, UINT32_MAX) : std::nullopt;
        const auto by =
            t.contains("start_by") ? JsonInt(t["start_by"], 0, INT64_MAX) : std::nullopt;
        if (!seed || !by) continue;
        out.push_back({{t["token"].get<std::string>(), static_cast<uint32_t>(*seed)}, *by});
    }
    return out;
}

// Expired tokens are dropped first, then the oldest in the list is handed out: at 100, a token
// with startBy 100 is gone and one with 101 is still good. Only the vector changes, so the caller
// has to save it with WriteStock or the used token returns at the next ReadStock.
std::optional<RunToken> TakeStockToken(std::vector<StockToken>& stock, int64_t now) {
    std::erase_if(stock, [now](const StockToken& t) { return t.startBy <= now; });
    if (stock.empty()) return std::nullopt;
    RunToken out = stock.front().token;
    stock.erase(stock.begin());
    return out;
}

// Turns the board's reason into one of two fixed lines, so the server's own words do not reach the
// note. The prefix is the one SettleRun tests for; keep them the same.
std::string RefusedNote(const std::string& reason) {
    if (reason.rfind("update the game", 0) == 0) return "update the game to rank your runs";
    return "a run was refused by the online board";
}

// Holds one note at a time, a new one replacing the last. An empty note deletes the file, which
// ReadNote reports as "".
void KeepNote(const std::string& queueDir, const std::string& note) {
    const fs::path file = fs::path(queueDir) / "note.txt";
    std::error_code ec;
    if (note.empty()) {
        fs::remove(file, ec);
        return;
    }
    fs::create_directories(queueDir, ec);
    WriteFileAtomic(file.string(), note + "\n");
}

std::string ReadNote(const std::string& queueDir) {
    auto text = ReadFileText((fs::path(queueDir) / "note.txt").string(), 4096);
    if (!text) return "";
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    return *text;
}

// The keys written here are the ones ReadStock looks for; an entry lacking any of them is dropped
// on reading.
bool WriteStock(const std::string& path, const std::vector<StockToken>& stock) {
    json j = json::array();
    for (const auto& t : stock)
        j.push_back({{"token", t.token.token}, {"seed", t.token.seed}, {"start_by", t.startBy}});
    return WriteFileAtomic(path, DumpJson(j) + "\n");
}

std::string TokensBody(const std::string& installKey) {
    return DumpJson(json{{"install", installKey}});
}

// The answer carries one life for all its tokens: with now 1000 and life 600, each gets startBy
// 1600 and can be taken up to 1599. Without a valid life no token is accepted. The cap of a year
// also keeps now + life from overflowing.
std::vector<StockToken> ParseTokens(const std::string& answer, int64_t now) {
    std::vector<StockToken> out;
    const json j = json::parse(answer, nullptr, false);
    if (!j.is_object() || !j.contains("tokens") || !j["tokens"].is_array()) return out;
    // The token's life, counted on this device's clock from when it arrived.
    const auto life = j.contains("life") ? JsonInt(j["life"], 0, 365ll * 24 * 3600) : std::nullopt;
    for (const auto& t : j["tokens"]) {
        if (!t.is_object() || !t.contains("token") || !t["token"].is_string() ||
            t["token"].get<std::string>().size() > 200)
            continue;
        const auto seed = t.contains("seed") ? JsonInt(t["seed"], 0, UINT32_MAX) : std::nullopt;
        if (!seed || !life) continue;
        out.push_back({{t["token"].get<std::string>(), static_cast<uint32_t>(*seed)}, now + *life});
    }
    return out;
}

void SetAsideUnranked(const std::string& queueDir, const std::string& body, int64_t sequence,
                      const std::string& why) {
    // Kept, not sent: the board would not rank it.
    std::error_code ec;
    fs::create_directories(queueDir, ec);
    // The name ends in ".json.unranked", so its extension is no longer ".json" and QueuedRuns
    // passes over it.
    const std::string file = (fs::path(queueDir) / QueueName(sequence)).string() + ".unranked";
    WriteFileAtomic(file, body);
    WriteFileAtomic(file + ".reason", why + "\n");
}

// The queue must lie directly inside the data directory, and its path must have no trailing slash:
// the parent of "data/queue/" is "data/queue", and the wrong directory would be claimed.
void PrepareQueue(const std::string& queueDir) {
    std::error_code ec;
    fs::create_directories(queueDir, ec);
    // Only the owner of the data directory: another instance's write may be under way.
    const std::string dataDir = fs::path(queueDir).parent_path().string();
    std::string why;
    if (DataDirectory::Claim(dataDir, why)) {
        if (const int n = RemoveStaleTempFiles(queueDir))
            Debug::Log("removed " + std::to_string(n) +
                       " temporary file(s) of an earlier run from " + queueDir);
    }
    DataDirectory::Release(dataDir);
}

namespace {
// Drops the oldest runs until the queue is within its bounds; the newest always stays.
void BoundQueue(const std::string& queueDir, std::size_t maxRuns, std::uintmax_t maxBytes) {
    const auto files = QueuedRuns(queueDir);
    std::vector<std::uintmax_t> sizes;
    std::uintmax_t total = 0;
    for (const auto& f : files) {
        std::error_code ec;
        const auto n = fs::file_size(f, ec);
        // On failure file_size returns the largest possible value, which would spoil the total, so
        // such a file counts as 0 bytes.
        sizes.push_back(ec ? 0 : n);
        total += sizes.back();
    }
    std::size_t count = files.size();
    // Stopping one short of the end protects the newest run even when it alone exceeds maxBytes.
    // With four files and maxRuns 2, the first two go.
    for (std::size_t i = 0; i + 1 < files.size() && (count > maxRuns || total > maxBytes); ++i) {
        std::error_code ec;
        // A file that was not removed stays in the count and the total, so the next oldest is
        // tried instead.
        if (!fs::remove(files[i], ec)) continue;
        Debug::LogWarning("the board queue " + queueDir + " is full (at most " +
                          std::to_string(maxRuns) + " runs, " + std::to_string(maxBytes) +
                          " bytes): dropped its oldest run " +
                          fs::path(files[i]).filename().string());
        --count;
        total -= sizes[i];
    }
    // Called even when nothing was dropped, because QueueRun has just added a file.
    StorageChanged();
}
}  // namespace

// Returns false only when the run could not be written. The bounds are applied after the write, so
// the new run counts towards them, and nothing old is dropped for a run that was never saved.
bool QueueRun(const std::string& queueDir, const std::string& body, int64_t sequence,
              std::size_t maxRuns, std::uintmax_t maxBytes) {
    const std::string name = QueueName(sequence);
    std::error_code ec;
    fs::create_directories(queueDir, ec);
    std::string error;
    if (!WriteFileAtomic((fs::path(queueDir) / name).string(), body, &error)) {
        Debug::LogError("cannot queue a run for the board in " + queueDir + ": " + error);
        return false;
    }
    BoundQueue(queueDir, maxRuns, maxBytes);
    return true;
}

// Refused and unranked runs and their reason files share the directory but end in other
// extensions, so only waiting runs are listed. A directory that does not exist gives an empty
// list.
std::vector<std::string> QueuedRuns(const std::string& queueDir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(queueDir, ec))
        if (e.path().extension() == ".json" && e.path().filename().string().rfind("run-", 0) == 0)
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Decides what becomes of a queued file from the HTTP status, with 0 standing for no answer. Later
// leaves the file untouched for another try, Stored deletes it, and Refused renames it so that it
// is not sent again. `reason` may be null and is written only for Refused.
Sent SettleRun(const std::string& file, int status, const std::string& answer,
               std::string* reason) {
    // No answer, too many runs from this address, or the server busy or failing: try later.
    if (status == 0 || status == 429 || status >= 500) return Sent::Later;
    std::error_code ec;
    // 201: stored now; 200: the server knew the run already (an earlier send it answered after
    // the client had given up waiting).
    if (status == 200 || status == 201) {
        fs::remove(file, ec);
        StorageChanged();  // in the browser the storage keeps the queue: drop it there too
        return Sent::Stored;
    }
    // A refusal by the board names its rule; any other 4xx (a proxy's page, a timeout) is not
    // the board's word on the run.
    const json why = json::parse(answer, nullptr, false);
    // Losing a run is worse than sending it twice, so a refusal needs both a 4xx status and a JSON
    // object with an "error" text. A 404 with an HTML page gives Later, as does a redirect, or a
    // 408 whatever its body.
    if (status < 400 || status >= 500 || status == 408 || !why.is_object() ||
        !why.contains("error") || !why["error"].is_string())
        return Sent::Later;
    const std::string said = CleanReason(why["error"].get<std::string>());
    if (reason) *reason = said;
    // The added ".refused" takes the run out of QueuedRuns while keeping it on disk beside its
    // reason.
    fs::rename(file, file + ".refused", ec);
    std::string note = std::to_string(status) + " " + said + "\n";
    // The board checks runs with its own version of the game: this one is older or newer.
    if (said.rfind("update the game", 0) == 0)
        note += "update the game to the board's version to send runs to it\n";
    WriteFileAtomic(file + ".refused.reason", note);
    return Sent::Refused;
}

// Returns nullopt when the answer holds no list of entries; an empty list is a valid, empty board.
// Bad rows are skipped and do not count towards the ten. The player's own rank and best stay 0
// until ParseOwn sets them.
std::optional<BoardStanding> ParseTop(const std::string& answer) {
    json holder;
    const json* entries = Entries(answer, holder);
    if (!entries) return std::nullopt;
    BoardStanding out;
    // The card shows ten rows; a board that sends more sends no more than that.
    for (const auto& e : *entries)
        if (auto row = Row(e); row && out.top.size() < kTopRows) out.top.push_back(std::move(*row));
    return out;
}

// Changes the standing only when a row's name equals `player` byte for byte. Otherwise the earlier
// values remain, so after ParseTop a rank of 0 still means the player is not on the board.
void ParseOwn(const std::string& answer, const std::string& player, BoardStanding& standing) {
    json holder;
    const json* entries = Entries(answer, holder);
    if (!entries) return;
    for (const auto& e : *entries)
        if (auto row = Row(e); row && row->player == player) {
            standing.ownRank = row->rank;
            standing.ownBest = row->score;
        }
}

}  // namespace hop::board

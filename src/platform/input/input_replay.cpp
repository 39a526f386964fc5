/*
 * Turns input recordings into text and back, and captures, cuts and plays them. Text reaches
 * ReplayReader in pieces, is split into lines and words, and becomes InputEvents ordered by frame;
 * FormatReplay writes the same line forms. InputRecorder fills a Replay by observing an
 * InputDevice, SliceReplay cuts a range of frames out of one, and ReplayFeeder pushes the events
 * back into a device frame by frame. Frame order is what ties these together: the reader enforces
 * it, and slicing and feeding depend on it.
 */
#include "hop/platform/input/input_replay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#include "hop/platform/base/screen.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/number_text.h"
#include "hop/platform/math/mathf.h"

namespace hop {
namespace {

using Kind = InputEvent::Kind;

// Coordinates and finger ids beyond these are not from a screen.
constexpr float kMaxCoordinate = 1e6f;
constexpr int kMaxFingerId = 1 << 20;
// The largest frame a line may name. It is far below the int64_t limit, so adding a word count to
// a frame in ReplayReader::Line cannot overflow.
constexpr int64_t kMaxFrame = 2147483647;

struct NamedKey {
    const char* name;
    KeyCode code;
};
// KeyFromName and KeyName both search this table, so a name added here is read and written alike.
constexpr NamedKey kNamedKeys[] = {
    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},          {"return", KeyCode::Return},
    {"escape", KeyCode::Escape},       {"space", KeyCode::Space},      {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},      {"right", KeyCode::RightArrow}, {"left", KeyCode::LeftArrow},
};

constexpr std::string_view kCodePrefix = "code";
// Frame times of consecutive frames written on one `dt` line, at most.
constexpr std::size_t kFrameTimesPerLine = 10;

// Gives the key code for a word, or 0 (KeyCode::None) when the word names no key. Forms are tried
// from the most specific to the plain number, and names are matched in lower case.
int KeyFromName(std::string_view s) {
    for (const auto& k : kNamedKeys)
        if (s == k.name) return static_cast<int>(k.code);
    // A single digit is the key with that character, not a code: "5" gives 53. Code 5 has to be
    // written "code5".
    if (s.size() == 1 && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= '0' && s[0] <= '9')))
        return s[0];
    // A lone "f" was already taken as the letter. "f12" gives 282 + 12 - 1 = 293, while "f13"
    // falls through and ends as unknown because it does not start with a digit.
    if (s.size() >= 2 && s.size() <= 3 && s[0] == 'f') {
        int n = 0;
        auto [p, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), n);
        if (ec == std::errc{} && p == s.data() + s.size() && n >= 1 && n <= 12)
            return static_cast<int>(KeyCode::F1) + n - 1;
    }
    // code<N>, or a bare number of two or more digits (one digit is the digit key above).
    std::string_view digits = s.substr(0, 4) == kCodePrefix ? s.substr(4) : s;
    // from_chars would accept a leading minus, so the first character must be a digit.
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return 0;
    int code = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The whole word has to be consumed, which rejects "12x". Codes stop at 511 because
    // InputDevice's key arrays have KeyCode::Count entries and its Index() maps larger codes to 0.
    if (ec == std::errc{} && p == digits.data() + digits.size() && code > 0 &&
        code < static_cast<int>(KeyCode::Count))
        return code;
    return 0;
}

// The words of one line, comment removed.
std::vector<std::string_view> Words(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // The words are views into `line`, so they are valid only as long as the text behind it is.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Blanks at the end of the line leave j equal to i, and no empty word is added.
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Reads a word as a number and succeeds only if the whole word is one. A value out of range for T
// fails as well, and so does a minus sign when T is unsigned. `out` may have been changed even on
// failure.
template <class T>
bool Number(std::string_view s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return ParseFloat(s, out);
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc{} && p == s.data() + s.size();
    }
}

bool Coordinate(std::string_view s, float& out) {
    return Number(s, out) && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

// Parses the words after the frame number into `e`; an error message, or "" when it is good.
std::string ParseEvent(const std::vector<std::string_view>& w, InputEvent& e) {
    // The caller has checked that there are at least two words.
    const std::string_view what = w[1];
    // Reads x and y from words `at` and `at + 1`, which must be the last on the line, so surplus
    // words are an error. In "5 down 0 100 200" the position starts at word 3 and the line has 3 +
    // 2 words.
    auto position = [&](std::size_t at) -> std::string {
        if (w.size() != at + 2) return "expects an x and a y position";
        if (!Coordinate(w[at], e.pos.x) || !Coordinate(w[at + 1], e.pos.y))
            return "bad position \"" + std::string(w[at]) + " " + std::string(w[at + 1]) + "\"";
        return "";
    };
    // A cancel line carries a position too, although ReplayFeeder passes only its finger id on.
    constexpr std::pair<const char*, Kind> fingers[] = {{"down", Kind::FingerDown},
                                                        {"move", Kind::FingerMove},
                                                        {"up", Kind::FingerUp},
                                                        {"cancel", Kind::FingerCancel}};
    for (const auto& [name, kind] : fingers) {
        if (what != name) continue;
        e.kind = kind;
        if (w.size() < 3 || !Number(w[2], e.id) || e.id < 0 || e.id > kMaxFingerId)
            return std::string(name) + " expects a finger id (0.." + std::to_string(kMaxFingerId) +
                   ")";
        return position(3);
    }
    if (what == "key") {
        if (w.size() != 4 || (w[2] != "down" && w[2] != "up"))
            return "key expects \"down\" or \"up\" and a key";
        e.kind = w[2] == "down" ? Kind::KeyDown : Kind::KeyUp;
        e.id = KeyFromName(w[3]);
        if (e.id == 0) return "unknown key \"" + std::string(w[3]) + "\"";
        return "";
    }
    if (what == "mouse") {
        if (w.size() >= 3 && w[2] == "move") {
            e.kind = Kind::MouseMove;
            return position(3);
        }
        // The size is tested first so that w[2] and w[3] exist. The button takes word 3, which
        // moves the position to word 4, one further than in a move line.
        if (w.size() < 4 || (w[2] != "down" && w[2] != "up") || !Number(w[3], e.id) || e.id < 0 ||
            e.id > 2)
            return "mouse expects \"move x y\" or \"down|up button x y\" (button 0..2)";
        e.kind = w[2] == "down" ? Kind::MouseDown : Kind::MouseUp;
        return position(4);
    }
    if (what == "focus") {
        e.kind = Kind::Focus;
        if (w.size() != 3 || (w[2] != "0" && w[2] != "1")) return "focus expects 0 or 1";
        e.id = w[2] == "1";
        return "";
    }
    if (what == "screen") {
        e.kind = Kind::Screen;
        // Parsed as whole numbers, so "800.5" is refused. Values up to 16384 are exact when stored
        // as floats in `pos`.
        int width = 0, height = 0;
        if (w.size() != 4 || !Number(w[2], width) || !Number(w[3], height) || width < 1 ||
            height < 1 || width > 16384 || height > 16384)
            return "screen expects a width and a height in pixels (1..16384)";
        e.pos = {static_cast<float>(width), static_cast<float>(height)};
        return "";
    }
    if (what == "seed") {
        e.kind = Kind::Seed;
        if (w.size() != 3 || !Number(w[2], e.seed))
            return "seed expects a whole number from 0 to 4294967295";
        return "";
    }
    if (what == "end") {
        e.kind = Kind::End;
        return w.size() == 2 ? "" : "end takes no arguments";
    }
    return "unknown event \"" + std::string(what) + "\"";
}

}  // namespace

// The reverse of KeyFromName for codes 1 to 511. Codes without a name of their own get the prefix
// even if they have one digit: 5 becomes "code5", since a bare "5" would be read back as the digit
// key. 330 becomes "code330".
std::string KeyName(int code) {
    for (const auto& k : kNamedKeys)
        if (code == static_cast<int>(k.code)) return k.name;
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
        return std::string(1, static_cast<char>(code));
    const int f1 = static_cast<int>(KeyCode::F1);
    if (code >= f1 && code < f1 + 12) return "f" + std::to_string(code - f1 + 1);
    return std::string(kCodePrefix) + std::to_string(code);
}

// Compares event by event, in order; the sizes are compared first so that one index serves both
// lists.
bool SameReplay(const Replay& a, const Replay& b) {
    if (a.endFrame != b.endFrame || a.events.size() != b.events.size()) return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const InputEvent &x = a.events[i], &y = b.events[i];
        if (x.frame != y.frame || x.kind != y.kind || x.id != y.id || !SameBits(x.pos, y.pos) ||
            !SameBits(x.value, y.value) || x.seed != y.seed)
            return false;
    }
    return true;
}

// Keeps the first error and ignores later ones. It returns false so that callers can report and
// leave in one statement.
bool ReplayReader::Fail(const std::string& why) {
    if (error_.empty()) error_ = "line " + std::to_string(lineNo_) + ": " + why;
    return false;
}

// Takes one line without its newline. Blank and comment lines count towards the line number and
// are accepted even after the end line. After an error nothing more is parsed.
bool ReplayReader::Line(std::string_view line) {
    if (!error_.empty()) return false;
    ++lineNo_;
    const auto w = Words(line);
    if (w.empty()) return true;
    if (ended_) return Fail("nothing may follow the end line");
    InputEvent e;
    if (!Number(w[0], e.frame) || e.frame < 0 || e.frame > kMaxFrame)
        return Fail("expects a frame number first, found \"" + std::string(w[0]) + "\"");
    // Equal frames are allowed, as many events can share one. Going back is refused because
    // SliceReplay's binary search and ReplayFeeder's forward cursor need events sorted by frame.
    if (e.frame < lastFrame_)
        return Fail("frame " + std::to_string(e.frame) + " comes after frame " +
                    std::to_string(lastFrame_));
    if (w.size() < 2) return Fail("expects an event after the frame number");
    if (w[1] == "dt") {
        // One frame time for each frame from this one on.
        if (w.size() < 3 || e.frame + static_cast<int64_t>(w.size()) - 3 > kMaxFrame)
            return Fail("dt expects frame times in seconds (above 0, at most 1)");
        // Word i belongs to frame e.frame + i - 2: "10 dt 0.02 0.03" yields events for frames 10
        // and 11. The limit above tests the last of them, 10 + 4 words - 3 = 11.
        for (std::size_t i = 2; i < w.size(); ++i) {
            InputEvent t{e.frame + static_cast<int64_t>(i) - 2, Kind::FrameTime, 0, {}, 0};
            // Written as !(value > 0) so that a NaN is rejected too.
            if (!Number(w[i], t.value) || !(t.value > 0) || t.value > 1)
                return Fail("dt expects frame times in seconds (above 0, at most 1), found \"" +
                            std::string(w[i]) + "\"");
            replay_.events.push_back(t);
            // The next line may not start before the last frame given here, not merely the first
            // number of this line.
            lastFrame_ = t.frame;
        }
        return true;
    }
    if (std::string why = ParseEvent(w, e); !why.empty()) return Fail(why);
    lastFrame_ = e.frame;
    // The end is kept as endFrame and not as an event, so the list never receives an End from the
    // reader.
    if (e.kind == Kind::End) {
        replay_.endFrame = e.frame;
        ended_ = true;
    } else {
        replay_.events.push_back(e);
    }
    return true;
}

// Accepts text cut at any point: "5 key do" followed by "wn a\n" is one line. Returns true while
// more text is welcome and false once there is an error, at which point the caller can stop
// reading.
bool ReplayReader::Text(std::string_view piece) {
    while (error_.empty()) {
        const std::size_t nl = piece.find('\n');
        if (nl == std::string_view::npos) {
            partial_.append(piece);
            // A line longer than any the writer makes is not a replay.
            if (partial_.size() > (1u << 20)) {
                // Line() has not seen this line, so it is counted here for the error message to
                // name the right one.
                ++lineNo_;
                return Fail("line too long");
            }
            return true;
        }
        // A line that lies wholly within the piece is parsed in place; only one begun in an
        // earlier piece is joined in partial_ first.
        if (partial_.empty()) {
            Line(piece.substr(0, nl));
        } else {
            partial_.append(piece.substr(0, nl));
            Line(partial_);
            partial_.clear();
        }
        piece.remove_prefix(nl + 1);
    }
    return false;
}

// Parses what is left as the last line, since a file need not end in a newline, then hands the
// replay over. The replay is moved out, so the reader is not to be used again.
std::optional<Replay> ReplayReader::Finish() {
    if (error_.empty()) {
        Line(partial_);
        partial_.clear();
    }
    if (!error_.empty()) return std::nullopt;
    // Without an end line the run ends after the frame of its last event.
    if (!ended_) replay_.endFrame = replay_.events.empty() ? 0 : lastFrame_ + 1;
    return std::move(replay_);
}

std::optional<Replay> ParseReplay(std::string_view text, std::string* error) {
    ReplayReader reader;
    // The result can be ignored because Finish() returns nothing when an error is set. On success
    // `error` receives an empty string.
    reader.Text(text);
    auto r = reader.Finish();
    if (error) *error = reader.error();
    return r;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error) {
    ReplayReader reader;
    std::string why;
    if (!ReadFilePieces(
            path, [&reader](std::string_view piece) { return reader.Text(piece); }, &why)) {
        // When reading fails, the reason comes from the file code, and lines already parsed are
        // discarded.
        if (error) *error = why;
        return std::nullopt;
    }
    auto r = reader.Finish();
    if (error) *error = reader.error();
    return r;
}

// Writes one line per event, except that runs of frame times share lines. Positions and times go
// through AppendFloat, and keys through KeyName, whose names KeyFromName reads.
std::string FormatReplay(const Replay& replay) {
    std::string out = "# hopball input replay: <frame> <event> <arguments>\n";
    // Starts a line with frame and event name. The newline is added after the switch, once the
    // arguments are written.
    auto line = [&out](const InputEvent& e, const char* what) {
        out += std::to_string(e.frame);
        out += ' ';
        out += what;
    };
    auto pos = [&out](Vector2 p) {
        out += ' ';
        AppendFloat(out, p.x);
        out += ' ';
        AppendFloat(out, p.y);
    };
    const std::vector<InputEvent>& ev = replay.events;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        const InputEvent& e = ev[i];
        switch (e.kind) {
            case Kind::FingerDown:
            case Kind::FingerMove:
            case Kind::FingerUp:
            case Kind::FingerCancel: {
                // Indexed by the enum value, so the order must match the first four members of
                // InputEvent::Kind.
                constexpr const char* names[] = {"down", "move", "up", "cancel"};
                line(e, names[static_cast<int>(e.kind)]);
                out += ' ' + std::to_string(e.id);
                pos(e.pos);
                break;
            }
            case Kind::KeyDown:
            case Kind::KeyUp:
                line(e, e.kind == Kind::KeyDown ? "key down " : "key up ");
                out += KeyName(e.id);
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                line(e, e.kind == Kind::MouseDown ? "mouse down " : "mouse up ");
                out += std::to_string(e.id);
                pos(e.pos);
                break;
            case Kind::MouseMove:
                line(e, "mouse move");
                pos(e.pos);
                break;
            case Kind::Focus:
                line(e, e.id ? "focus 1" : "focus 0");
                break;
            case Kind::FrameTime: {
                line(e, "dt");
                // The frame times of the frames after it that follow it directly share its line.
                std::size_t n = 0;
                for (;;) {
                    out += ' ';
                    AppendFloat(out, ev[i + n].value);
                    const std::size_t next = i + n + 1;
                    // The reader gives the times on a line consecutive frames, so a gap, a
                    // repeated frame or another kind of event has to start a new line. Times for
                    // frames 4, 5 and 7 become "4 dt a b" and "7 dt c".
                    if (++n == kFrameTimesPerLine || next == ev.size() ||
                        ev[next].kind != Kind::FrameTime ||
                        ev[next].frame != ev[next - 1].frame + 1)
                        break;
                }
                // The loop's own ++i accounts for the last event written; for n = 3 this adds 2.
                i += n - 1;
                break;
            }
            case Kind::Screen:
                line(e, "screen ");
                out += std::to_string(static_cast<int>(e.pos.x)) + ' ' +
                       std::to_string(static_cast<int>(e.pos.y));
                break;
            case Kind::Seed:
                line(e, "seed ");
                out += std::to_string(e.seed);
                break;
            case Kind::End:
                // Skips the newline as well as the event: the end line is written below from
                // endFrame, and a negative endFrame writes none.
                continue;
        }
        out += '\n';
    }
    if (replay.endFrame >= 0) out += std::to_string(replay.endFrame) + " end\n";
    return out;
}

// From here on the device calls OnInput for each raw event. The device must outlive the recorder,
// whose destructor still uses it.
InputRecorder::InputRecorder(InputDevice& device) : device_(device) { device_.SetObserver(this); }

// Leaves the device without a pointer to a destroyed recorder.
InputRecorder::~InputRecorder() { device_.SetObserver(nullptr); }

// Records a time only when it differs from the last one, because a FrameTime event holds until the
// next. Times 0.02, 0.02, 0.03 give two events.
void InputRecorder::FrameTime(float dt) {
    if (dt != dt_) {
        dt_ = dt;
        Add({frame_, Kind::FrameTime, 0, {}, dt});
    }
}

void InputRecorder::ScreenSize(int width, int height) {
    const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    if (!(size == screen_)) {
        screen_ = size;
        Add({frame_, Kind::Screen, 0, size, 0});
    }
}

// Once begun_ is set, the run belongs to the following frame: with frame_ at 9 the seed is stamped
// 10. The same frame is kept in runFrom_, where CurrentRun starts its slice.
void InputRecorder::RunStarts(uint32_t seed) {
    const int64_t at = begun_ ? frame_ + 1 : frame_;
    runFrom_ = at;
    InputEvent e{at, Kind::Seed, 0, {}, 0};
    e.seed = seed;
    Add(e);
}

void InputRecorder::OnInput(const InputEvent& e) {
    InputEvent stamped = e;
    // InputDevice sends its events with frame 0, so the real frame is filled in here.
    stamped.frame = frame_;
    Add(stamped);
}

void InputRecorder::Add(InputEvent e) { replay_.events.push_back(e); }

// Copies the events of frames 0 to frames - 1 and leaves the recording as it was, so recording can
// go on afterwards.
Replay InputRecorder::Finish(int64_t frames) const {
    Replay r;
    for (const InputEvent& e : replay_.events)
        if (e.frame < frames) r.events.push_back(e);
    r.endFrame = frames;
    return r;
}

Replay InputRecorder::CurrentRun(int64_t frames) const {
    return SliceReplay(replay_, runFrom_, frames);
}

// Cuts out frames from `from` up to but not including `to`, renumbered from 0. With 100 and 160,
// an event at frame 130 moves to 30 and endFrame is 60. Fingers, buttons and keys already down at
// `from` are not carried over.
Replay SliceReplay(const Replay& replay, int64_t from, int64_t to) {
    const auto& ev = replay.events;
    // Finds the first event at or after `from`; the search relies on the events being sorted by
    // frame.
    const auto first = std::lower_bound(ev.begin(), ev.end(), from,
                                        [](const InputEvent& e, int64_t f) { return e.frame < f; });
    Replay out;
    // What was in force when the slice starts: the last frame time, screen size and focus.
    const InputEvent* dt = nullptr;
    const InputEvent* screen = nullptr;
    const InputEvent* focus = nullptr;
    // Later events overwrite earlier ones, which leaves the newest of each kind before the slice.
    for (auto it = ev.begin(); it != first; ++it) {
        if (it->kind == Kind::FrameTime) dt = &*it;
        if (it->kind == Kind::Screen) screen = &*it;
        if (it->kind == Kind::Focus) focus = &*it;
    }
    // These go in ahead of the slice's own events, so a change made in frame `from` itself still
    // takes effect after them.
    for (const InputEvent* e : {dt, screen})
        if (e) {
            out.events.push_back(*e);
            out.events.back().frame = 0;
        }
    // Only a lost focus is carried over; a slice that starts focused gets no event for it.
    if (focus && focus->id == 0) {
        out.events.push_back(*focus);
        out.events.back().frame = 0;
    }
    for (auto it = first; it != ev.end() && it->frame < to; ++it) {
        out.events.push_back(*it);
        out.events.back().frame -= from;
    }
    // A range that ends before it starts gives length 0, not a negative endFrame, which
    // FormatReplay would take as no end.
    out.endFrame = std::max<int64_t>(0, to - from);
    return out;
}

ReplayFeeder::ReplayFeeder(Replay replay, std::function<void(bool)> onFocus)
    : replay_(std::move(replay)), onFocus_(std::move(onFocus)) {}

// Gives the seed for the frame after the last one fed, so it is asked before that frame's Feed:
// after Feed(41) it looks at frame 42. A seed further ahead stays in place for a later call, and
// one returned is not returned again.
std::optional<uint32_t> ReplayFeeder::TakeSeed() {
    const auto& ev = replay_.events;
    const int64_t now = fed_ + 1;
    // Seeds have their own cursor, separate from Feed's next_, because they are taken before the
    // other events of their frame.
    while (nextSeed_ < ev.size() && (ev[nextSeed_].kind != Kind::Seed || ev[nextSeed_].frame < now))
        ++nextSeed_;
    if (nextSeed_ >= ev.size() || ev[nextSeed_].frame != now) return std::nullopt;
    return ev[nextSeed_++].seed;
}

// Pushes the events of one frame in recorded order; they show in the device's state from its next
// BeginFrame. Frames must be fed in rising order, since the cursor never goes back, and events of
// frames passed over are dropped, whatever their kind.
void ReplayFeeder::Feed(int64_t frame, InputDevice& device) {
    fed_ = frame;
    const auto& ev = replay_.events;
    while (next_ < ev.size() && ev[next_].frame < frame) ++next_;  // frames skipped by the caller
    for (; next_ < ev.size() && ev[next_].frame == frame; ++next_) {
        const InputEvent& e = ev[next_];
        switch (e.kind) {
            case Kind::FingerDown:
                device.FingerDown(e.id, e.pos);
                break;
            case Kind::FingerMove:
                device.FingerMove(e.id, e.pos);
                break;
            case Kind::FingerUp:
                device.FingerUp(e.id, e.pos);
                break;
            case Kind::FingerCancel:
                device.FingerCancel(e.id);
                break;
            case Kind::KeyDown:
                device.Key(static_cast<KeyCode>(e.id), true);
                break;
            case Kind::KeyUp:
                device.Key(static_cast<KeyCode>(e.id), false);
                break;
            case Kind::MouseMove:
                device.MouseMove(e.pos);
                break;
            case Kind::MouseDown:
            case Kind::MouseUp:
                // MouseButton takes no position, so the mouse is moved to where the button changed
                // first.
                device.MouseMove(e.pos);
                device.MouseButton(e.id, e.kind == Kind::MouseDown);
                break;
            case Kind::Focus:
                if (onFocus_) onFocus_(e.id != 0);
                break;
            case Kind::FrameTime:
                // Stays in force until another FrameTime event, which is why the recorder can
                // leave out repeats.
                dt_ = e.value;
                break;
            case Kind::Screen:
                Screen::SetSize(static_cast<int>(e.pos.x), static_cast<int>(e.pos.y));
                break;
            case Kind::Seed:  // taken by the run that starts (TakeSeed)
            case Kind::End:
                break;
        }
    }
}

}  // namespace hop

#pragma once
/// \file
/// Input replays: the raw platform inputs of a run, frame by frame, as plain text. A replay fed
/// into a run with the same seed repeats it exactly, because the engine's only outside inputs are
/// these events and the frame times.
///
/// One event a line, `<frame> <what> <arguments>`; frames count from 0 (the first frame the run
/// executes) and never decrease; an event belongs to the frame it is consumed by. Blank lines and
/// text after '#' are ignored. Numbers are decimal. A file may be of any length: it is read line by
/// line.
///
/// \verbatim
///   <f> down <finger> <x> <y>     finger pressed at screen pixel (x, y), origin bottom-left
///   <f> move <finger> <x> <y>     finger moved
///   <f> up <finger> <x> <y>       finger released
///   <f> cancel <finger> <x> <y>   finger stopped without a release (focus lost)
///   <f> key down <key>            key pressed: a name (escape, return, space, backspace, tab,
///   <f> key up <key>              a..z, 0..9, up, down, left, right, f1..f12) or, for a key
///                                 without a name, code<N> (N its decimal code; a bare number of
///                                 two or more digits reads as a code too)
///   <f> mouse down <b> <x> <y>    mouse button b (0 left, 1 right, 2 middle) pressed, released
///   <f> mouse up <b> <x> <y>
///   <f> mouse move <x> <y>
///   <f> focus 0|1                 the window lost (0) or gained (1) the focus
///   <f> dt <s0> [<s1> ...]        frame f lasts s0 seconds, f+1 lasts s1, ...; every frame after
///                                 the last one named lasts as long as it (above 0, at most 1)
///   <f> screen <width> <height>   the screen's size in pixels from frame f on
///   <f> seed <n>                  a run of the game starts at frame f, its random source seeded
///                                 with n (0..4294967295)
///   <f> end                       the run ended after f frames (the last line); without it the
///                                 run ends after the frame of the last event
/// \endverbatim
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hop/platform/input/input.h"
#include "hop/platform/input/input_event.h"

namespace hop {

/// A replay: its events, in order, and where the run ended.
struct Replay {
    std::vector<InputEvent> events;  ///< the events, frames never decreasing
    /// The frame count of the run: its `end` line, else the frame after the last event's (a replay
    /// read from text always has one); -1 for a replay built in memory without one.
    int64_t endFrame = -1;
};

/// The same events (floats compared bit for bit) and the same end.
bool SameReplay(const Replay& a, const Replay& b);

/// Reads a replay a line at a time, so that a file of any length streams through it.
class ReplayReader {
  public:
    /// Reads the next line (without its '\n'); false from the first line at fault on.
    bool Line(std::string_view line);
    /// Reads the next piece of the text; lines may span pieces.
    bool Text(std::string_view piece);
    /// The replay read (the text's last line ends here); nullopt after a fault.
    std::optional<Replay> Finish();
    /// "line N: what is wrong" after a fault.
    const std::string& error() const { return error_; }

  private:
    bool Fail(const std::string& why);

    Replay replay_;
    bool ended_ = false;
    int64_t lastFrame_ = 0;
    std::size_t lineNo_ = 0;
    std::string partial_;  ///< a line not yet ended by Text
    std::string error_;
};

/// Reads a replay; on a fault returns nullopt and sets `error` to "line N: what is wrong".
std::optional<Replay> ParseReplay(std::string_view text, std::string* error);
/// Reads a replay file (a regular file, opened without blocking); on a fault returns nullopt and
/// sets `error` to the system's reason or "line N: what is wrong".
std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error);
/// The text of a replay. Frame times of consecutive frames share one `dt` line.
std::string FormatReplay(const Replay& replay);
/// "escape", "a", ... or code<N> for keys without a name.
std::string KeyName(int code);

/// The part of `replay` from frame `from` up to (not including) frame `to`, its frames counted
/// from `from`: a run cut out of a session. It starts with the frame time, screen size and focus
/// in force at `from`, so that it plays alone as it played within the session.
Replay SliceReplay(const Replay& replay, int64_t from, int64_t to);

/// Collects the events a device pushes, stamped with the frame the loop says is next.
class InputRecorder : public InputObserver {
  public:
    /// Observes `device` until destroyed.
    explicit InputRecorder(InputDevice& device);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// The events pushed from now on are consumed by frame `frame`.
    void BeginFrame(int64_t frame) {
        frame_ = frame;
        begun_ = true;
    }
    /// The frame events are recorded for.
    int64_t frame() const { return frame_; }
    /// That frame lasts `dt` seconds (recorded when it changes).
    void FrameTime(float dt);
    /// The screen's size during that frame (recorded when it changes).
    void ScreenSize(int width, int height);
    /// The window lost or gained the focus during that frame.
    void Focus(bool focused) { Add({frame_, InputEvent::Kind::Focus, focused ? 1 : 0, {}, 0}); }
    /// A run starts with this seed: at the next frame when called during a frame (a scene loads at
    /// a frame's end), else at the frame about to begin.
    void RunStarts(uint32_t seed);
    /// Records a raw input for the current frame.
    void OnInput(const InputEvent& e) override;
    /// The replay of everything recorded, ended after `frames` frames.
    Replay Finish(int64_t frames) const;
    /// The replay of the run started last (all that was recorded when none started), ended after
    /// `frames` frames of the session.
    Replay CurrentRun(int64_t frames) const;

  private:
    void Add(InputEvent e);

    InputDevice& device_;
    Replay replay_;
    int64_t frame_ = 0;
    float dt_ = -1;
    Vector2 screen_{-1, -1};
    bool begun_ = false;  ///< a frame has begun: what happens now belongs to frame_
    int64_t runFrom_ = 0;
};

/// Plays a replay into a device, frame by frame.
class ReplayFeeder {
  public:
    /// `onFocus` is called for the focus events, in their place among the others.
    ReplayFeeder(Replay replay, std::function<void(bool)> onFocus);
    /// Pushes the events of `frame` (frames are fed in increasing order) into `device`; a screen
    /// size is applied to Screen.
    void Feed(int64_t frame, InputDevice& device);
    /// The seed of a run starting now (a seed line for the frame after the one fed last, or for
    /// frame 0 before any is fed), taken once; nullopt when the replay names none.
    std::optional<uint32_t> TakeSeed();
    /// The frame time the replay sets for the frame last fed; 0 before any `dt` line.
    float frameTime() const { return dt_; }
    /// The replay's frame count (Replay::endFrame).
    int64_t endFrame() const { return replay_.endFrame; }

  private:
    Replay replay_;
    std::function<void(bool)> onFocus_;
    std::size_t next_ = 0;
    std::size_t nextSeed_ = 0;
    int64_t fed_ = -1;
    float dt_ = 0;
};

}  // namespace hop

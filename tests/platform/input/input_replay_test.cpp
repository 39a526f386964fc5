// Input replays: what a recording captures plays back into the same frame states; awkward values
// survive the text; bad files are refused with the line at fault.
#include "hop/platform/input/input_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/engine_fixture.h"
#include "common/sdl_events.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/runtime/frame_clock.h"
#include "hop/platform/window/event_translator.h"
#include "hop/platform/window/window.h"

namespace hop::test {
namespace {

// What game code can read of one frame's input.
std::string FrameState() {
    // Text makes two frames easy to compare and to print on failure. std::to_string writes floats
    // with six decimals, so smaller differences in position don't show here;
    // ValuesSurviveTheTextExactly covers exact values.
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        s.append("t").append(std::to_string(t.fingerId)).append(":");
        s.append(std::to_string(static_cast<int>(t.phase))).append("@");
        s.append(std::to_string(t.position.x)).append(",");
        s.append(std::to_string(t.position.y)).append(" ");
    }
    // Two digits a key, down then up. With P pressed in this frame the eight digits are 00001000;
    // when P is released and F5 pressed they are 00000110.
    for (KeyCode k : {KeyCode::Escape, KeyCode::Return, KeyCode::P, KeyCode::F5})
        s.append(std::to_string(Input::GetKeyDown(k))).append(std::to_string(Input::GetKeyUp(k)));
    s.append(" m").append(std::to_string(Input::GetMouseButtonDown(0)));
    s.append(std::to_string(Input::GetMouseButtonUp(0)));
    s.append(" f").append(std::to_string(Application::isFocused()));
    return s;
}

class InputReplayTest : public EngineTest {};

// Runs the session live while recording it, turns the recording into text and back, then feeds it
// to a second engine and compares what game code could read on each of the 12 frames.
TEST_F(InputReplayTest, ARecordedSessionPlaysBackFrameByFrame) {
    // A window session: mouse (finger 0), two real fingers, keys, a focus loss mid-press, and a
    // press and release inside one frame. Each row is one window event before its frame.
    struct Row {
        int frame;
        SDL_Event event;
    };
    // The loop below scans the whole table for each frame, so only the order of rows within one
    // frame matters. Frames without rows, such as 0 and 7, still run and are compared.
    const Row session[] = {
        {1, MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 200)},
        {2, MouseEvent(SDL_MOUSEMOTION, 101, 203)},
        {3, MouseEvent(SDL_MOUSEBUTTONUP, 101, 203)},
        {3, FingerEvent(SDL_FINGERDOWN, 77, 0.3337f, 0.75f)},
        {4, FingerEvent(SDL_FINGERDOWN, 78, 0.9f, 0.1f)},
        {4, FingerEvent(SDL_FINGERMOTION, 77, 0.3f, 0.7f)},
        {4, KeyEvent(SDL_KEYDOWN, SDLK_p)},
        {5, KeyEvent(SDL_KEYUP, SDLK_p)},
        {5, KeyEvent(SDL_KEYDOWN, SDLK_F5)},
        {6, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {8, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {8, KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
        {8, KeyEvent(SDL_KEYUP, SDLK_ESCAPE)},
        {8, MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10)},
        {8, MouseEvent(SDL_MOUSEBUTTONUP, 10, 10)},
    };
    // Translator and recorder are both bound to this engine's input, so what the translator passes
    // on is what gets recorded.
    EventTranslator tr(engine->input());
    // The second pair is twice the first and matches the size recorded with ScreenSize below.
    tr.SetSizes(270, 480, 540, 960);
    std::vector<std::string> live;
    Replay recorded;
    {
        // The inner scope ends the recorder while the engine it is bound to still exists; that
        // engine is replaced further down.
        InputRecorder rec(engine->input());
        for (int frame = 0; frame < 12; ++frame) {
            // Must come before the events, so that they are recorded under this frame's number.
            rec.BeginFrame(frame);
            for (const Row& row : session) {
                if (row.frame != frame) continue;
                // The window loop tells the game and the recording of a change of focus.
                const EventTranslator::Result r = tr.Handle(row.event);
                if (r == EventTranslator::Result::FocusLost ||
                    r == EventTranslator::Result::FocusGained) {
                    const bool focused = r == EventTranslator::Result::FocusGained;
                    // Focus has to go to both sides. Without the call to rec.Focus the replay
                    // would keep the game focused, and the states from frame 6 on would differ.
                    NotifyApplicationFocus(*engine, focused);
                    rec.Focus(focused);
                }
            }
            // The engine isn't given this value here; it goes only into the recording. The change
            // at frame 5 lets the replay show that each frame gets its own time.
            rec.FrameTime(frame < 5 ? 1.0f / 60 : 1.0f / 144);
            rec.ScreenSize(540, 960);
            engine->Frame();
            live.push_back(FrameState());
        }
        // The end is exclusive: the last frame run is 11.
        recorded = rec.Finish(12);
    }
    const std::string text = FormatReplay(recorded);
    std::string error;
    auto parsed = ParseReplay(text, &error);
    ASSERT_TRUE(parsed) << error << "\n" << text;
    EXPECT_EQ(parsed->endFrame, 12);
    EXPECT_EQ(FormatReplay(*parsed), text) << "formatting what was read gives the same text";

    // The new engine is built before the assignment destroys the old one. From here on tr refers
    // to an input that is gone and must not be used.
    engine = std::make_unique<Engine>();
    engine->CreateScene("replay");
    // Takes over the parsed replay, so parsed isn't read again. The callback stands in for the
    // window loop's focus notice.
    ReplayFeeder feeder(std::move(*parsed), [this](bool f) { NotifyApplicationFocus(*engine, f); });
    std::vector<std::string> replayed;
    std::vector<float> dts;
    for (int frame = 0; frame < 12; ++frame) {
        // Feed comes first: it delivers the frame's input and sets the frameTime that Frame is
        // then run with.
        feeder.Feed(frame, engine->input());
        dts.push_back(feeder.frameTime());
        engine->Frame(feeder.frameTime());
        replayed.push_back(FrameState());
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(replayed[i], live[i]) << "frame " << i << "\n" << text;
    // Exact comparison is intended: a float must come back from the text as the same float.
    EXPECT_EQ(dts[4], 1.0f / 60);
    EXPECT_EQ(dts[5], 1.0f / 144);
}

TEST(InputReplay, ValuesSurviveTheTextExactly) {
    Replay r;
    // Values that lose something when printed with few digits: fractions with no exact binary
    // form, one just below 540, a very small one, negative zero and one with many digits.
    const float xs[] = {0.1f, 1.0f / 3, 539.99994f, 1e-7f, -0.0f, 123456.79f};
    int64_t frame = 0;
    // Each value gets a frame of its own and is used with both signs.
    for (float x : xs) r.events.push_back({frame++, InputEvent::Kind::FingerMove, 7, {x, -x}, 0});
    r.events.push_back({frame, InputEvent::Kind::FrameTime, 0, {}, 1.0f / 60});
    r.events.push_back({frame, InputEvent::Kind::KeyDown, static_cast<int>(KeyCode::F12), {}, 0});
    r.events.push_back({frame, InputEvent::Kind::KeyUp, 300, {}, 0});  // a key without a name
    // Key codes without a name, the low ones included, are not read back as the digit keys.
    for (int code : {1, 7, 10, 48, 57})
        r.events.push_back({frame, InputEvent::Kind::KeyDown, code, {}, 0});
    r.events.push_back({frame, InputEvent::Kind::Screen, 0, {1080, 1920}, 0});
    r.events.push_back({frame, InputEvent::Kind::Seed, 0, {}, 0});
    // The largest 32-bit seed; 4294967296, one more, is refused in the bad-file cases.
    r.events.back().seed = 4294967295u;
    // A window's frame times, one a frame (among them a clock that stood still and one that
    // stepped back), then an input between two of them.
    const float times[] = {0.016f,
                           0.0171f,
                           RealtimeClock::Clamp(0.0f),
                           RealtimeClock::Clamp(-3.0f),
                           0.1f,
                           1e-4f,
                           0.33f,
                           0.5f,
                           0.25f,
                           0.125f,
                           0.0625f,
                           1.0f / 60,
                           1.0f};
    // The increment comes first, so the 13 times take frames 7 to 19, right after the events of
    // frame 6.
    for (float t : times) r.events.push_back({++frame, InputEvent::Kind::FrameTime, 0, {}, t});
    r.events.push_back({frame, InputEvent::Kind::FingerDown, 0, {1, 2}, 0});
    r.events.push_back({++frame, InputEvent::Kind::FrameTime, 0, {}, 0.02f});
    // One past the last event, the same end a text without an end line would be given.
    r.endFrame = frame + 1;
    std::string error;
    const std::string text = FormatReplay(r);
    auto back = ParseReplay(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(SameReplay(*back, r)) << text;
    EXPECT_EQ(FormatReplay(*back), text);
    // Code 1 has no name, so it is written as code1; a bare 1 would be read back as the digit key.
    EXPECT_NE(text.find("key down code1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key down 0\n"), std::string::npos) << text;
    // The frame times of consecutive frames share lines (ten to a line at most).
    std::size_t dtLines = 0;
    for (std::size_t at = text.find(" dt "); at != std::string::npos;
         at = text.find(" dt ", at + 1))
        ++dtLines;
    // Frame 6 has one line. Frames 7 to 19 need two, ten times and then three. The finger press on
    // frame 19 breaks the run, so frame 20 starts the fourth.
    EXPECT_EQ(dtLines, 4u) << text;
}

TEST(InputReplay, AReplayWithoutAnEndLineEndsAfterItsLastEvent) {
    struct Case {
        const char* text;
        int64_t end;
    };
    // The end is one past the last frame covered: an event on frame 7 gives 8, and three times
    // starting at frame 5 cover 5, 6 and 7, also giving 8. An explicit end line wins, so the last
    // case ends at 9 and not at 4.
    for (const Case& c : {Case{"", 0}, Case{"# nothing\n", 0}, Case{"0 end\n", 0},
                          Case{"3 down 0 1 2\n7 up 0 1 2", 8}, Case{"5 dt 0.1 0.2 0.3\n", 8},
                          Case{"3 down 0 1 2\n9 end\n", 9}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto r = ParseReplay(c.text, &error);
        ASSERT_TRUE(r) << error;
        EXPECT_EQ(r->endFrame, c.end);
    }
}

// A long window session: a frame time on nearly every frame, streamed in pieces of any size.
TEST(InputReplay, ALongSessionStreamsThroughTheReader) {
    Replay r;
    const int64_t frames = 200000;
    for (int64_t f = 0; f < frames; ++f) {
        // The times cycle through 97 different values, so the size check below can't be met merely
        // by folding equal times together.
        r.events.push_back({f, InputEvent::Kind::FrameTime, 0, {}, 0.016f + (f % 97) * 1e-5f});
        if (f % 1000 == 0) r.events.push_back({f, InputEvent::Kind::FingerDown, 0, {1, 2}, 0});
    }
    r.endFrame = frames;
    const std::string text = FormatReplay(r);
    EXPECT_LT(text.size(), static_cast<std::size_t>(frames) * 13) << "bytes a frame";
    // Pieces of 7 bytes cut through numbers and lines, so the reader has to carry an unfinished
    // line over to the next call. The larger size splits this text only now and then.
    for (std::size_t piece : {std::size_t{1} << 16, std::size_t{7}}) {
        ReplayReader reader;
        for (std::size_t at = 0; at < text.size(); at += piece)
            ASSERT_TRUE(reader.Text(std::string_view(text).substr(at, piece))) << reader.error();
        auto back = reader.Finish();
        ASSERT_TRUE(back) << reader.error();
        EXPECT_TRUE(SameReplay(*back, r));
    }
}

// A run cut out of a session plays alone: it carries the frame time, screen size and lost focus
// in force where it starts, its seed line, and only its own frames.
TEST(InputReplay, ARunCutFromASessionCarriesItsStartAndOnlyItsFrames) {
    std::string error;
    // At frame 9 the values in force come from different places: the frame time from frame 6, the
    // screen from frame 0 and the lost focus from frame 8.
    const auto session = ParseReplay(
        "0 dt 0.016666668\n0 screen 540 960\n0 seed 1\n3 down 0 10 20\n4 up 0 10 20\n"
        "5 focus 0\n6 dt 0.008333334\n7 focus 1\n8 focus 0\n9 seed 77\n9 down 0 5 5\n"
        "11 up 0 5 5\n12 down 0 1 1\n14 end\n",
        &error);
    ASSERT_TRUE(session) << error;
    // The range is half open. Frames 9 to 11 become 0 to 2 and the end becomes 3, while the press
    // on frame 12 stays out.
    const Replay run = SliceReplay(*session, 9, 12);
    EXPECT_EQ(FormatReplay(run),
              "# hopball input replay: <frame> <event> <arguments>\n0 dt 0.008333334\n"
              "0 screen 540 960\n0 focus 0\n0 seed 77\n0 down 0 5 5\n2 up 0 5 5\n3 end\n");
    // The feeder gives each run's seed as that run starts: before frame 0, then after frame 8.
    ReplayFeeder feeder(*session, nullptr);
    InputDevice device;
    EXPECT_EQ(feeder.TakeSeed(), 1u);
    EXPECT_EQ(feeder.TakeSeed(), std::nullopt) << "taken once";
    for (int64_t f = 0; f <= 7; ++f) feeder.Feed(f, device);
    EXPECT_EQ(feeder.TakeSeed(), std::nullopt);
    // The seed written at frame 9 is available once frame 8 has been fed, so the caller can reseed
    // before the new run's first frame.
    feeder.Feed(8, device);
    EXPECT_EQ(feeder.TakeSeed(), 77u);
}

TEST(InputReplay, HandWrittenNamesAndCommentsAreRead) {
    std::string error;
    // Covers leading spaces, a blank line, a comment after an event, a Windows line ending, and
    // keys given by name or by number.
    auto r = ParseReplay(
        "# a tap and the pause key\n\n  3 down 0 270 480  # press\n4 up 0 270 480\r\n"
        "4 key down escape\n5 key up 27\n6 key down f1\n6 key up z\n9 end\n",
        &error);
    ASSERT_TRUE(r) << error;
    // The end line sets endFrame and isn't counted as an event.
    ASSERT_EQ(r->events.size(), 6u);
    EXPECT_EQ(r->events[2].id, static_cast<int>(KeyCode::Escape));
    // The text gives 27 here, the numeric code of the key named escape on the line before.
    EXPECT_EQ(r->events[3].id, static_cast<int>(KeyCode::Escape));
    EXPECT_EQ(r->events[4].id, static_cast<int>(KeyCode::F1));
    EXPECT_EQ(r->events[5].id, static_cast<int>(KeyCode::Z));
    EXPECT_EQ(r->endFrame, 9);
}

TEST(InputReplay, ABadFileIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"1 down 0 1 2\nbanana down 0 1 2\n", "line 2:", "frame number"},
        {"-1 down 0 1 2\n", "line 1:", "frame number"},
        {"99999999999 down 0 1 2\n", "line 1:", "frame number"},
        {"5 down 0 1 2\n\n4 up 0 1 2\n", "line 3:", "comes after frame 5"},
        {"1 jump 0\n", "line 1:", "unknown event \"jump\""},
        {"1\n", "line 1:", "an event"},
        {"1 down 0 1\n", "line 1:", "x and a y"},
        {"1 down 0 1 2 3\n", "line 1:", "x and a y"},
        {"1 down -3 1 2\n", "line 1:", "finger id"},
        {"1 down 0 nan 2\n", "line 1:", "bad position"},
        {"1 move 0 1 1e30\n", "line 1:", "bad position"},
        {"1 up 0 1,5 2\n", "line 1:", "bad position"},
        {"1 key down hyper\n", "line 1:", "unknown key"},
        {"1 key press a\n", "line 1:", "\"down\" or \"up\""},
        {"1 key down 9999\n", "line 1:", "unknown key"},
        {"1 mouse down 5 1 2\n", "line 1:", "button 0..2"},
        {"1 focus yes\n", "line 1:", "focus expects"},
        {"1 dt 0\n", "line 1:", "frame times"},
        {"1 dt 2\n", "line 1:", "frame times"},
        {"1 dt\n", "line 1:", "frame times"},
        {"1 dt 0.1 0 0.1\n", "line 1:", "found \"0\""},
        {"1 dt 0.1 0.1 0.1\n2 up 0 1 2\n", "line 2:", "comes after frame 3"},
        {"2147483647 dt 0.1 0.1\n", "line 1:", "frame times"},
        {"+1 down 0 1 2\n", "line 1:", "frame number"},
        {"0x1 down 0 1 2\n", "line 1:", "frame number"},
        {"1 key down code\n", "line 1:", "unknown key"},
        {"1 key down code-1\n", "line 1:", "unknown key"},
        {"1 screen 0 960\n", "line 1:", "width and a height"},
        {"1 end now\n", "line 1:", "no arguments"},
        {"1 seed -1\n", "line 1:", "seed expects"},
        {"1 seed 4294967296\n", "line 1:", "seed expects"},
        {"1 end\n2 down 0 1 2\n", "line 2:", "follow the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, &error));
        // The message has to begin with the line number; the reason may stand anywhere after it.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hop::test

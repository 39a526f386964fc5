// Withheld input: what a screen-wide layer takes in one frame stays from the game until it is
// released, release included; a touch the game already knew ends as a cancel.
#include <string>
#include <vector>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"

namespace hop::test {
namespace {

// Feeds events to the input device and builds its frames by hand, without running a whole engine
// frame, so a test can call Withhold at the exact point between BeginFrame and the game's reads.
class InputWithholdTest : public EngineTest {
  protected:
    InputDevice& in() { return engine->input(); }
    // Builds the next frame's input state, as the engine does at a frame's start.
    void Next() { in().BeginFrame(1.0f / 60.0f); }
    // The phases of `finger` this frame ("-" when it is not in the touch list).
    static std::string PhaseOf(int finger) {
        // Indexed by the phase's numeric value, so the order here must be the order of the
        // TouchPhase enumerators.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == finger)
                return names[static_cast<int>(Input::GetTouch(i).phase)];
        return "-";
    }
};

// Runs each case as a script of frames for finger 4. A step sends its events, builds the frame,
// withholds it if asked, and compares the phase the game would then read.
TEST_F(InputWithholdTest, FingersAreWithheldUntilTheirReleaseAndKnownTouchesEndAsCancels) {
    struct Step {
        void (*act)(InputDevice&);  // events before the frame
        // Steps that leave this out are ordinary frames. What they see may still depend on an
        // earlier step that withheld the finger.
        bool withhold = false;      // the layer takes this frame
        const char* seen;           // what the game sees of finger 4
    };
    // The name goes into the failure trace, and the frame number printed beside it is the index
    // into the steps, from 0.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    auto none = [](InputDevice&) {};
    auto down = [](InputDevice& d) { d.FingerDown(4, {10, 10}); };
    auto move = [](InputDevice& d) { d.FingerMove(4, {30, 10}); };
    auto up = [](InputDevice& d) { d.FingerUp(4); };
    auto tap = [](InputDevice& d) {
        d.FingerDown(4, {10, 10});
        d.FingerUp(4);
    };
    // In the third case, for example, frame 0 shows Began and frame 1 is taken, so the game gets
    // Canceled. The move and the release in frames 2 and 3 stay hidden, and the press in frame 4
    // is Began again.
    const Case cases[] = {
        {"a press taken in its first frame is never seen, nor its moves or release",
         {{.act = down, .withhold = true, .seen = "-"},
          {.act = move, .seen = "-"},
          {.act = none, .seen = "-"},
          {.act = up, .seen = "-"},
          {.act = down, .seen = "Began"}}},
        {"a tap shorter than a frame is taken whole",
         {{.act = tap, .withhold = true, .seen = "-"},
          {.act = none, .seen = "-"},
          {.act = down, .seen = "Began"}}},
        {"a held touch the game knew ends as a cancel, then nothing until it lifts",
         {{.act = down, .seen = "Began"},
          {.act = none, .withhold = true, .seen = "Canceled"},
          {.act = move, .seen = "-"},
          {.act = up, .seen = "-"},
          {.act = down, .seen = "Began"}}},
        {"a moving touch the game knew ends as a cancel",
         {{.act = down, .seen = "Began"},
          {.act = move, .withhold = true, .seen = "Canceled"},
          {.act = none, .seen = "-"}}},
        {"a release in the taken frame is reported as a cancel",
         {{.act = down, .seen = "Began"},
          {.act = up, .withhold = true, .seen = "Canceled"},
          {.act = down, .seen = "Began"}}},
        {"a new press after the release is the game's again, even if the release and the press "
         "share a frame",
         {{.act = down, .withhold = true, .seen = "-"},
          {.act =
               [](InputDevice& d) {
                   // The release ends the withheld press and the new press waits its turn: this
                   // frame still shows nothing, and Began comes one frame later although no
                   // further event arrives.
                   d.FingerUp(4);
                   d.FingerDown(4, {5, 5});
               },
           .seen = "-"},
          {.act = none, .seen = "Began"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is shared by the cases, and some end with finger 4 still down, so its state
        // must be dropped before the next one starts.
        in().Clear();
        int frame = 0;
        for (const Step& s : c.steps) {
            s.act(in());
            Next();
            // Withhold works on the frame that BeginFrame has just built, so it must come after
            // Next and before anything reads the input.
            if (s.withhold) in().Withhold();
            EXPECT_EQ(PhaseOf(4), s.seen) << "frame " << frame;
            ++frame;
        }
    }
}

// Follows one finger, one key and one mouse button that are held down while a frame is taken, next
// to input that starts later and must get through.
TEST_F(InputWithholdTest, OtherFingersPassAndKeysAndMouseButtonsAreWithheldUntilReleased) {
    in().FingerDown(1, {1, 1});
    in().MouseButton(0, true);
    in().Key(KeyCode::Escape, true);
    Next();
    in().Withhold();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // Finger 1, Escape and the mouse button are still held in this frame. Withholding lasts for as
    // long as each is down, not just for the frame that was taken.
    in().FingerDown(2, {2, 2});  // pressed after the layer went away
    Next();
    EXPECT_EQ(PhaseOf(2), "Began");
    EXPECT_EQ(PhaseOf(1), "-");
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "a withheld key is not seen held";
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Releasing ends the withholding, but the release itself is hidden too: the game never saw the
    // press, so a lone key-up would make no sense to it.
    in().Key(KeyCode::Escape, false);
    in().MouseButton(0, false);
    in().Key(KeyCode::Return, true);
    Next();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape)) << "nor its release";
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "another key is the game's";
    EXPECT_TRUE(Input::anyKeyDown());

    // The hidden release has cleared the mark on both, so this press counts as a new one.
    in().Key(KeyCode::Escape, true);
    in().MouseButton(0, true);
    Next();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "pressed again after its release";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputWithholdTest, WithholdingAllocatesNothing) {
    // The finger is pressed and its frame built before counting starts, so the loop begins with a
    // touch the game already knows.
    in().FingerDown(1, {1, 1});
    Next();
    AllocCounter count;
    for (int i = 0; i < 10; ++i) {
        in().FingerMove(1, {static_cast<float>(i), 1});
        // Space goes down on even passes and up on odd ones, so both key presses and key releases
        // are withheld while allocations are counted.
        in().Key(KeyCode::Space, i % 2 == 0);
        Next();
        in().Withhold();
    }
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test

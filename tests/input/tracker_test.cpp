// The tracker's per-frame touch and mouse paths, driven through scripted platform touches.
#include <gmock/gmock.h>

#include <functional>
#include <utility>
#include <vector>

#include "hop/platform/core/scene_manager.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TrackerTest = TouchTest;

TEST_F(TrackerTest, PressOnColliderReleasedOutsideStaysWithThatCollider) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    ObserverCollider* b = Button("b", {14, 5, 0});
    Watch(a);
    Watch(b);
    WatchNC(observer);
    Frame();

    Down(4, 10, 5);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0"));
    const ObserverTouch& t = observer->Touches()[0];
    EXPECT_TRUE(t.Running);
    EXPECT_EQ(t.FingerId, 4);
    EXPECT_EQ(t.SystemTouchId, 0);
    EXPECT_EQ(t.TouchCollider.get(), a);
    EXPECT_EQ(t.CurrentState, FingerState::FingerDown);
    EXPECT_EQ(t.StartPos, Vector3(10, 5, -10)) << "records hold the world point under the finger";

    // Released far away without a reported move: TouchUp on a, no EndMove.
    engine->input().FingerUp(4, At(0, 0));
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Up#0"));
    EXPECT_FALSE(t.Running);
    EXPECT_EQ(t.CurrentState, FingerState::Ended);
    EXPECT_EQ(t.LastPos, Vector3(0, 0, -10));

    // Dragged onto b: moves are a's, b raises nothing.
    Down(4, 10, 5);
    Frame();
    MoveTo(4, 12, 5);
    Frame();
    Frame();  // stationary: nothing
    MoveTo(4, 14, 5);
    Frame();
    Up(4);
    Frame();
    EXPECT_THAT(TakeEvents(),
                ElementsAre("a:Down#0", "a:BeginMove#0", "a:Moving#0", "a:EndMove#0", "a:Up#0"));

    // A touch that begins on no collider raises the NC events in the same pattern.
    Down(5, 0, 0);
    Frame();
    MoveTo(5, 10, 5);
    Frame();
    MoveTo(5, 11, 5);
    Frame();
    Up(5);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("NC:Down#0", "NC:BeginMove#0", "NC:Moving#0",
                                          "NC:EndMove#0", "NC:Up#0"));
}

TEST_F(TrackerTest, SecondFingerOnHeldColliderUnlessManyTouchesAllowed) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    Watch(a);
    WatchNC(observer);
    bool allow = false;
    a->TouchDown += ObserverColliderTouchEventHandler::FromCallable(
        [&allow](ObserverTouch& t) { t.AllowManyTouches = allow; });
    for (bool allowMany : {false, true}) {
        allow = allowMany;
        Down(1, 10, 5);
        Frame();
        Down(2, 10.5f, 5);
        Frame();
        engine->input().FingerCancel(1);
        Up(2);
        Frame();
        if (allowMany)
            EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0", "a:Down#1", "a:Up#0", "a:Up#1"));
        else
            EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0", "NC:Down#1", "a:Up#0", "NC:Up#1"));
    }
}

TEST_F(TrackerTest, NinthFingerGetsNoRecordForItsWholeLife) {
    WatchNC(observer);
    for (int f = 0; f < 9; ++f) Down(10 + f, static_cast<float>(f), 0);
    Frame();
    std::vector<std::string> downs = TakeEvents();
    EXPECT_EQ(downs.size(), 8u);
    EXPECT_EQ(observer->GetFirstTouch(), 0);
    int running = 0;
    for (int i = observer->GetFirstTouch(); i >= 0; i = observer->GetNextTouch(i)) ++running;
    EXPECT_EQ(running, 8);

    MoveTo(18, 3, 3);  // the ninth
    Frame();
    Up(18);
    Frame();
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // A freed slot serves the next press.
    Up(10);
    Frame();
    Down(30, 1, 1);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("NC:Up#0", "NC:Down#0"));
    EXPECT_EQ(observer->Touches()[0].FingerId, 30);
}

// Counts the tracker's hit tests, leaving the built-in one to decide.
class CountingHitTest : public IDragObserverHitTest {
  public:
    explicit CountingHitTest(DragObserver* o) : inner(o) {}
    ObserverCollider* HitTest(Vector3& position) override {
        ++calls;
        return inner->HitTest(position);
    }
    DragObserver* inner;
    int calls = 0;
};

TEST_F(TrackerTest, StationaryTouchIsHitTestedEveryFrameAndRaisesNothing) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    Watch(a);
    CountingHitTest counting(observer);
    observer->HitTestDelegate = &counting;
    Down(1, 10, 5);
    Frame();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(counting.calls, 6);
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0"));
    Up(1);
    Frame();
    EXPECT_EQ(counting.calls, 7);
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Up#0"));
    Frame();
    EXPECT_EQ(counting.calls, 7) << "no touches, no tests";
}

TEST_F(TrackerTest, CollidersAreHitWhereTheyAreNowAfterMovesBetweenAndWithinFrames) {
    Transform* panel = Make("panel")->transform();
    ObserverCollider* a = Button("a", {10, 5, 0});
    ObserverCollider* b = Button("b", {14, 5, 0});
    GameObject* inner = Make("c", panel);
    inner->transform()->SetLocalPosition({10, 9, 0});
    inner->AddComponent<ObserverCollider>()->SetColliderSize({2, 1, 0});
    Frame();
    EXPECT_EQ(PressAt(10, 5), "a");
    EXPECT_EQ(PressAt(10, 9), "c");

    // Between frames: the object itself, and the parent of another.
    a->transform()->SetPosition({18, 5, 0});
    panel->SetPosition({0, -2, 0});
    EXPECT_EQ(PressAt(10, 5), "");
    EXPECT_EQ(PressAt(18, 5), "a");
    EXPECT_EQ(PressAt(10, 7), "c");

    // Within one frame: b's press grows a's box and brings it in front of b; the second finger,
    // tested after that handler, finds a at its new size and depth.
    b->TouchDown += ObserverColliderTouchEventHandler::FromCallable([a](ObserverTouch&) {
        a->SetColliderSize({12, 1, 0});
        a->transform()->SetPosition({18, 5, -1});
    });
    Down(1, 14, 5);
    Down(2, 14.5f, 5);
    Frame();
    EXPECT_EQ(observer->Touches()[0].TouchCollider.get(), b);
    EXPECT_EQ(observer->Touches()[1].TouchCollider.get(), a);
}

TEST_F(TrackerTest, DestroyedColliderMidTouchGivesNoColliderEvents) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    Watch(a);
    WatchNC(observer);
    Frame();
    ASSERT_EQ(observer->ObserverClients().size(), 1u);
    Down(1, 10, 5);
    Frame();
    Destroy(a->gameObject());
    Frame();  // destroyed at the end of this frame
    EXPECT_THAT(observer->ObserverClients(), IsEmpty());
    MoveTo(1, 11, 5);
    Frame();
    MoveTo(1, 12, 5);
    Frame();
    Up(1);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0", "NC:BeginMove#0", "NC:Moving#0",
                                          "NC:EndMove#0", "NC:Up#0"));
    Down(2, 10, 5);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("NC:Down#0"));
}

TEST_F(TrackerTest, DisabledColliderStillEndsTheTouchThatHoldsIt) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    Watch(a);
    WatchNC(observer);
    Down(1, 10, 5);
    Frame();
    a->SetEnabled(false);
    Down(2, 10, 5);
    Frame();
    Up(1);
    Up(2);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0", "NC:Down#1", "a:Up#0", "NC:Up#1"));
}

// A TouchDown handler destroys the tracker: the rest of that event's handlers and the rest of the
// frame's touches are passed over, and nothing freed is read.
TEST_F(TrackerTest, HandlerEndingTheTrackerStopsThePass) {
    bool first = true;
    for (bool onCollider : {true, false}) {
        SCOPED_TRACE(onCollider ? "collider event" : "no-collider event");
        if (!std::exchange(first, false)) {
            TearDown();  // a fresh engine, scene and tracker for each case
            SetUp();
        }
        ObserverCollider* a = Button("a", {10, 5, 0});
        int after = 0;
        ObserverColliderTouchEvent& down = onCollider ? a->TouchDown : observer->NCTouchDown;
        down += ObserverColliderTouchEventHandler::FromCallable(
            [this](ObserverTouch&) { DestroyImmediate(observer->gameObject()); });
        down += ObserverColliderTouchEventHandler::FromCallable([&](ObserverTouch&) { ++after; });
        const Ref<DragObserver> tracker(observer);
        Down(1, onCollider ? 10.0f : 0.0f, onCollider ? 5.0f : 0.0f);
        Down(2, 0, 0);
        Frame();
        EXPECT_FALSE(tracker);
        EXPECT_EQ(after, 0);
        Up(1);
        Up(2);
        Frame();
    }
}

// A touch cancelled (or ended by a focus loss) in the frame of a queued move ends where the finger
// was last seen, as a release does.
TEST_F(TrackerTest, CancelledTouchEndsAtTheLatestQueuedPosition) {
    std::vector<Vector3> ends;
    observer->NCTouchUp += ObserverColliderTouchEventHandler::FromCallable(
        [&](ObserverTouch& t) { ends.push_back(t.LastPos); });
    struct Case {
        const char* name;
        std::function<void(InputDevice&)> end;
    };
    const std::vector<Case> cases = {
        {"release", [](InputDevice& in) { in.FingerUp(1); }},
        {"cancel", [](InputDevice& in) { in.FingerCancel(1); }},
        {"focus loss", [](InputDevice& in) { in.CancelAllFingers(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        Down(1, 0, 0);
        Frame();
        MoveTo(1, 3, 1);
        c.end(engine->input());
        Frame();
        Frame();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], Vector3(3, 1, -10));
    }
}

class EditorTrackerTest : public TouchTest {
  protected:
    void SetUp() override {
        TouchTest::SetUp();
        Application::SetIsEditor(true);
        DestroyImmediate(observer->gameObject());
        observer = MakeObserver(/*emulateMouse=*/true);
        a = Button("a", {10, 5, 0});
        Watch(a);
        WatchNC(observer);
    }
    void Mouse(float wx, float wy) { engine->input().MouseMove(At(wx, wy)); }
    ObserverCollider* a = nullptr;
};

TEST_F(EditorTrackerTest, MouseActsAsTouchWhenNoFingersAreDown) {
    InputDevice& in = engine->input();
    Mouse(10, 5);
    Frame();
    Mouse(10.5f, 5);
    Frame();
    EXPECT_THAT(TakeEvents(), IsEmpty()) << "motion before any press raises nothing";

    in.MouseButton(0, true);
    Frame();
    const ObserverTouch& m = observer->Touches()[DragObserver::MouseTouchIndex];
    EXPECT_TRUE(m.Running);
    EXPECT_EQ(m.SystemTouchId, -1);
    EXPECT_EQ(m.FingerId, 0);
    EXPECT_EQ(observer->MouseButton(), 0);
    Frame();  // held still: nothing
    Mouse(12, 5);
    Frame();
    Mouse(13, 5);
    Frame();
    in.MouseButton(0, false);
    Frame();
    EXPECT_EQ(observer->MouseButton(), -1);
    EXPECT_EQ(m.LastPos, Vector3(13, 5, -10));
    EXPECT_THAT(TakeEvents(),
                ElementsAre("a:Down#7", "a:BeginMove#7", "a:Moving#7", "a:EndMove#7", "a:Up#7"));

    // The secondary button, pressed on no collider.
    Mouse(0, 0);
    in.MouseButton(1, true);
    Frame();
    EXPECT_EQ(observer->MouseButton(), 1);
    in.MouseButton(1, false);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("NC:Down#7", "NC:Up#7"));

    // A release whose press came while a finger was down ends nothing.
    Down(3, 0, 0);
    in.MouseButton(0, true);
    Frame();
    Up(3);
    Frame();
    TakeEvents();
    in.MouseButton(0, false);
    Frame();
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// Press and release between two frames: Down in the first frame, Up in the next, as for a finger.
TEST_F(EditorTrackerTest, MouseClickBetweenTwoFramesIsReportedDownThenUp) {
    InputDevice& in = engine->input();
    const ObserverTouch& m = observer->Touches()[DragObserver::MouseTouchIndex];
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        Mouse(10, 5);
        in.MouseButton(button, true);
        in.MouseButton(button, false);
        Frame();
        EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#7"));
        Frame();
        EXPECT_THAT(TakeEvents(), ElementsAre("a:Up#7"));
        EXPECT_FALSE(m.Running);
        EXPECT_EQ(observer->MouseButton(), -1);
        Mouse(12, 5);
        Frame();
        EXPECT_THAT(TakeEvents(), IsEmpty()) << "no moves after the release";
    }
}

TEST_F(TrackerTest, MouseIsIgnoredOutsideTheEditor) {
    DestroyImmediate(observer->gameObject());
    observer = MakeObserver(/*emulateMouse=*/true);
    EXPECT_FALSE(observer->EmulateMouse);
    WatchNC(observer);
    engine->input().MouseButton(0, true);
    Frame();
    engine->input().MouseButton(0, false);
    Frame();
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(observer->MouseButton(), -1);
}

TEST_F(TrackerTest, MissingCameraIsReportedOnceAndTouchesStillFlow) {
    Button("a", {10, 5, 0});
    WatchNC(observer);
    observer->Cam = nullptr;
    LogCapture log;
    Down(1, 10, 5);
    Frame();
    Frame();
    Up(1);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("NC:Down#0", "NC:Up#0"));
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace hop::test

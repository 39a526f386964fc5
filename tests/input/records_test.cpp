// Touch and group records, the collider's events and the tracker's singleton.
#include <gmock/gmock.h>

#include "hop/platform/core/scene_manager.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {
using ::testing::ElementsAre;

using RecordsTest = TouchTest;

TEST_F(RecordsTest, FreshRecordsAndSendMessage) {
    ObserverTouch t(3);
    EXPECT_FALSE(t.Running);
    EXPECT_EQ(t.TouchId, 3);
    EXPECT_EQ(t.CurrentState, FingerState::Idle);
    EXPECT_FALSE(t.TouchCollider);
    // The constructor got only an id, yet the record refers to the scene's tracker.
    EXPECT_EQ(t.Observer.get(), observer);
    EXPECT_TRUE(t.SendMessage());
    struct Case {
        bool multi, sendWhile, expected;
    };
    // SendMessage is false only for a grouped touch with SendMessagesWhileMultiTouch off. Outside
    // a group that flag has no effect, as the first case shows.
    for (Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, true, true},
                   Case{true, false, false}}) {
        t.MultiTouch = c.multi;
        t.SendMessagesWhileMultiTouch = c.sendWhile;
        EXPECT_EQ(t.SendMessage(), c.expected) << c.multi << c.sendWhile;
    }

    ObserverMultiTouch g(5);
    EXPECT_FALSE(g.Running);
    EXPECT_EQ(g.TouchCount, 0);
    EXPECT_EQ(g.MultiTouchId, 5);
    EXPECT_EQ(g.Touches.size(), 8u);
    // A new group has all eight slots in place but null, so code that walks Touches must stop at
    // TouchCount.
    for (ObserverTouch* slot : g.Touches) EXPECT_EQ(slot, nullptr);

    // In both pools the id equals the index, which is why an id seen in an event can be used to
    // index Touches().
    for (int i = 0; i < DragObserver::MaxTouchCount; ++i) {
        EXPECT_EQ(observer->Touches()[static_cast<std::size_t>(i)].TouchId, i);
        EXPECT_EQ(observer->MultiTouches[static_cast<std::size_t>(i)].MultiTouchId, i);
    }
    EXPECT_EQ(DragObserver::MouseTouchIndex, 7);
    EXPECT_EQ(observer->MouseButton(), -1);
}

TEST_F(RecordsTest, ColliderEventsAndFocus) {
    ObserverCollider* c = Button("btn", {10, 5, 0});
    ObserverTouch t(0);
    c->OnTouchDown(t);  // no subscriber: nothing happens
    // Focus is kept by the collider itself and changes even with no subscriber.
    c->OnFocusOn(t);
    EXPECT_TRUE(c->HasFocus());
    c->OnFocusOff(t);
    EXPECT_FALSE(c->HasFocus());

    std::vector<int> calls;
    struct Handler {
        std::vector<int>* calls;
        int id;
        void On(ObserverTouch&) { calls->push_back(id); }
    } a{&calls, 1}, b{&calls, 2};
    c->TouchDown += ObserverColliderTouchEventHandler(&a, &Handler::On);
    c->TouchDown += ObserverColliderTouchEventHandler(&b, &Handler::On);
    // The same handler may be added twice and is then called twice, in the order of subscription.
    c->TouchDown += ObserverColliderTouchEventHandler(&a, &Handler::On);
    c->OnTouchDown(t);
    EXPECT_THAT(calls, ElementsAre(1, 2, 1));
    calls.clear();
    // A newly built handler matches by its object and method. Removing the first match instead
    // would leave 2, 1.
    c->TouchDown -= ObserverColliderTouchEventHandler(&a, &Handler::On);  // the latest one
    c->OnTouchDown(t);
    EXPECT_THAT(calls, ElementsAre(1, 2));
}

TEST_F(RecordsTest, InstanceIsCachedSearchedAgainAndReportsAbsence) {
    EXPECT_EQ(DragObserver::Instance(), observer);
    // Instance() has just cached this tracker, so the next call must notice that it is destroyed
    // and search again.
    DestroyImmediate(observer->gameObject());
    {
        LogCapture log;
        EXPECT_EQ(DragObserver::Instance(), nullptr);
        EXPECT_THAT(
            log.texts(LogLevel::Error),
            ElementsAre("[DragObserver] Could not locate an DragObserver object. You have to "
                        "have exactly one DragObserver in the scene. (scene \"test\")"));
    }
    DragObserver* second = MakeObserver(false, "Second");
    // The failed search is not remembered: a tracker made later is found.
    EXPECT_EQ(DragObserver::Instance(), second);
}

TEST_F(RecordsTest, DebugLogCountsRunningRecords) {
    Down(1, 0, 0);
    Down(2, 1, 1);
    Frame();
    int32_t idx[] = {0, 1};
    ASSERT_NE(observer->CreateMultiTouch(idx), nullptr);
    // Capturing starts after the group is made, so the list holds only what DebugLog writes. Both
    // fingers went down in one frame and fill slots 0 and 1.
    LogCapture log;
    observer->DebugLog();
    EXPECT_THAT(log.texts(LogLevel::Info), ElementsAre("Touches: 2; MultiTouches: 1"));
}

}  // namespace
}  // namespace hop::test

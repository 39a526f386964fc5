// Multi-touch groups formed from the tracker's DispatchDelegate.
#include <gmock/gmock.h>

#include "input/touch_fixture.h"

namespace hop::test {
namespace {
using ::testing::ElementsAre;

// A two-finger client: groups the first two free running touches and records its notifications.
class PairClient {
  public:
    // The delegate is bound to this object, so the client must stay alive and in place while
    // frames run with it set.
    PairClient(DragObserver* o, std::vector<std::string>* log, bool silence)
        : observer(o), events(log), silence(silence) {
        o->DispatchDelegate = MultiTouchDispatchDelegate(this, &PairClient::Dispatch);
    }
    void Dispatch() {
        // Walks the touches that run outside a group until two are found or the walk returns -1. A
        // lone first finger leaves n at 1, so no group forms. Once the pair is grouped neither
        // touch is found here, and group keeps its value.
        int32_t idx[2];
        int n = 0;
        for (int i = observer->GetFirstNonMultiTouch(); i >= 0 && n < 2;
             i = observer->GetNextNonMultiTouch(i))
            idx[n++] = i;
        if (n < 2) return;
        group = observer->CreateMultiTouch(idx);
        if (!group) return;
        // Set for each new group, because ending a group clears its delegate.
        group->TouchDelegate = MultiTouchDelegate(this, &PairClient::Notify);
        if (silence)
            for (int i = 0; i < 2; ++i)
                group->Touches[static_cast<std::size_t>(i)]->SendMessagesWhileMultiTouch = false;
    }
    void Notify(ObserverMultiTouch& g) {
        events->push_back(std::string("group") + (g.Start ? ":Start" : "") + "#" +
                          std::to_string(g.ModifiedTouch()->TouchId));
    }
    DragObserver* observer;
    std::vector<std::string>* events;
    bool silence;
    ObserverMultiTouch* group = nullptr;
};

using MultiTouchTest = TouchTest;

// Finger ids 1 and 2 land in touch slots 0 and 1, and the # in the events is the slot number. In
// each frame the member's collider hears its event before the group does.
TEST_F(MultiTouchTest, GroupFormedAtSecondBeginNotifiesAfterMemberEvents) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    ObserverCollider* b = Button("b", {14, 5, 0});
    Watch(a);
    Watch(b);
    WatchNC(observer);
    PairClient client(observer, &events, /*silence=*/false);

    Down(1, 10, 5);
    Frame();
    EXPECT_EQ(client.group, nullptr);
    Down(2, 14, 5);
    Frame();
    ASSERT_NE(client.group, nullptr);
    EXPECT_TRUE(client.group->Running);
    EXPECT_EQ(client.group->TouchCount, 2);
    EXPECT_EQ(observer->Touches()[0].MultiTouchId, client.group->MultiTouchId);
    EXPECT_EQ(observer->GetFirstNonMultiTouch(), -1);
    MoveTo(1, 11, 5);
    Frame();
    Up(2);
    Frame();
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0", "b:Down#1", "group:Start#1", "a:BeginMove#0",
                                          "group#0", "b:Up#1", "group#1"));
    EXPECT_TRUE(observer->Touches()[1].MultiTouch) << "an ended member stays flagged";

    // Ending the group frees its members for the next group.
    observer->EndMultiTouch(*client.group);
    // Touch 1 has already ended, so touch 0 is the one free touch. Dispatch then counts only one
    // and forms no new group.
    EXPECT_FALSE(client.group->Running);
    EXPECT_FALSE(client.group->TouchDelegate);
    EXPECT_EQ(observer->GetFirstNonMultiTouch(), 0);
    MoveTo(1, 12, 5);
    Frame();
    // The drag began while grouped, so this is Moving and not a second BeginMove.
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Moving#0"));
}

TEST_F(MultiTouchTest, SilencedMembersFallBackToNoColliderEventsButEndQuietly) {
    ObserverCollider* a = Button("a", {10, 5, 0});
    ObserverCollider* b = Button("b", {14, 5, 0});
    Watch(a);
    Watch(b);
    WatchNC(observer);
    PairClient client(observer, &events, /*silence=*/true);
    Down(1, 10, 5);
    Frame();
    Down(2, 14, 5);
    Frame();
    MoveTo(1, 11, 5);
    Frame();
    // Lifting a silenced finger raises neither a:Up nor NC:Up; only the group is told.
    Up(1);
    Frame();
    // The pair is silenced in DispatchDelegate, before the second press's own event.
    EXPECT_THAT(TakeEvents(), ElementsAre("a:Down#0", "NC:Down#1", "group:Start#1",
                                          "NC:BeginMove#0", "group#0", "group#0"));
}

TEST_F(MultiTouchTest, PoolLimitsAndBadIndices) {
    for (int f = 0; f < 2; ++f) Down(f, static_cast<float>(f), 0);
    Frame();
    int32_t pair[] = {0, 1};
    // The same two touches may belong to several groups at once, so the number of groups is the
    // only limit reached here.
    for (int g = 0; g < DragObserver::MaxTouchCount; ++g)
        ASSERT_NE(observer->CreateMultiTouch(pair), nullptr);
    EXPECT_EQ(observer->CreateMultiTouch(pair), nullptr) << "all groups running";
    // Group 3 is now the only free one, so the next call must hand out that same record.
    observer->MultiTouches[3].EndMultiTouch();
    EXPECT_EQ(observer->CreateMultiTouch(pair), &observer->MultiTouches[3]);

    // Frees a group again; with all of them running, the calls below would return null whatever
    // their indices.
    observer->MultiTouches[3].EndMultiTouch();
    LogCapture log;
    int32_t outside[] = {0, 8};
    int32_t negative[] = {-1};
    // Nine entries that each name valid touch 0, so it is the length that exceeds a group's eight
    // slots.
    int32_t tooMany[9] = {};
    EXPECT_EQ(observer->CreateMultiTouch(outside), nullptr);
    EXPECT_EQ(observer->CreateMultiTouch(negative), nullptr);
    EXPECT_EQ(observer->CreateMultiTouch(tooMany), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 3u);
    EXPECT_FALSE(observer->MultiTouches[3].Running);
}

}  // namespace
}  // namespace hop::test

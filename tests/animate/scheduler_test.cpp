// The scheduler: instance look-up, the update pass, replacement, stopping and Finished.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "animate_fixture.h"
#include "common/alloc_counter.h"
#include "hop/animate/control_keyframes.h"
#include "hop/animate/transform_keyframes.h"
#include "hop/platform/core/scene_manager.h"

namespace hop::test {
namespace {

using SchedulerTest = AnimateTest;

// A probe writes its calls to `log` as "id.Start", "id.Update" and "id.Stop". It reports its end
// at update number `updates`, so the default of one million keeps it running for a whole test and
// 1 ends it at once. Probes with the same nonzero `key` replace each other; those left at 0 run
// side by side.
std::shared_ptr<ProbeKeyFrame> Probe(int id, std::vector<std::string>* log, int updates = 1000000,
                                     int key = 0) {
    return std::make_shared<ProbeKeyFrame>(id, log, updates, key);
}

TEST_F(SchedulerTest, InstanceFindsCachesAndSearchesAgainWhenDestroyed) {
    EXPECT_EQ(Animate::Instance(), animate);
    EXPECT_EQ(Animate::Instance(), animate);
    DestroyImmediate(animate->gameObject());
    LogCapture log;
    EXPECT_EQ(Animate::Instance(), nullptr);
    EXPECT_EQ(Animate::Instance(), nullptr);  // searched again, reported once for this scene
    // Two failed look-ups give one line, so the count is 1 and not 2.
    EXPECT_EQ(log.Count("Could not locate an Animate object. You have to have exactly one Animate "
                        "in the scene. (scene \"test\")"),
              1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    // A failed look-up must not be remembered: the scene now holds a new component, and the next
    // call has to find it.
    auto* second = Make("Other")->AddComponent<Animate>();
    EXPECT_EQ(Animate::Instance(), second);
}

// Follows one keyframe through its last pass. The order to keep is Update, Stop, Finished, then
// removal from the list, so a handler can still find the keyframe that it is told about.
TEST_F(SchedulerTest, KeyFrameEndingAtFirstUpdateIsStoppedAnnouncedAndRemovedInThatPass) {
    std::vector<std::string> log;
    auto k = Probe(3, &log, 1);
    bool playingInHandler = false, objectPlayingInHandler = false;
    // Records what the scheduler answers while the event is being raised; both look-ups, by id and
    // by object, must still be true there.
    animate->Finished += AnimateEventHandler::FromCallable([&](int id) {
        log.push_back("Finished(" + std::to_string(id) + ")");
        playingInHandler = animate->IsPlaying(3);
        objectPlayingInHandler = animate->IsPlaying(k);
    });
    // Start runs inside this call and not in the next frame, so the keyframe counts as playing
    // before any pass has run.
    animate->StartKeyFrame(k);
    EXPECT_TRUE(animate->IsPlaying(k));
    engine->Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"3.Start", "3.Update", "3.Stop", "Finished(3)"}));
    EXPECT_TRUE(playingInHandler);
    EXPECT_TRUE(objectPlayingInHandler);
    EXPECT_FALSE(animate->IsPlaying(3));
    EXPECT_FALSE(animate->IsPlaying(k));
    EXPECT_TRUE(animate->Animations().empty());
    engine->Frame();  // an empty list raises nothing
    // `FinishedIds` gives the ids announced so far; the second frame must not add another 3.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{3}));
}

TEST_F(SchedulerTest, StartingReplacesTheFirstEntryThatGivesWayWithoutFinished) {
    std::vector<std::string> log;
    // `a` and `b` share key 7 and replace each other, while `other` has key 8 and must survive.
    auto a = Probe(1, &log, 1000, 7), b = Probe(2, &log, 1000, 7), other = Probe(3, &log, 1000, 8);
    animate->StartKeyFrame(a);
    animate->StartKeyFrame(other);
    animate->StartKeyFrame(b);
    // The old keyframe is stopped before the new one starts, so the two never act on the same
    // target together.
    EXPECT_EQ(log, (std::vector<std::string>{"1.Start", "3.Start", "1.Stop", "2.Start"}));
    ASSERT_EQ(animate->Animations().size(), 2u);
    // The replaced entry is removed and the new one appended: [a, other] becomes [other, b], not
    // [b, other]. Update order changes with it.
    EXPECT_EQ(animate->Animations()[0], other);
    EXPECT_EQ(animate->Animations()[1], b);
    engine->Frame();
    EXPECT_TRUE(finished.empty());

    // Classes that never give way run side by side, even with the same id.
    animate->StartKeyFrame(std::make_shared<DelayKeyframe>(9, 1));
    animate->StartKeyFrame(std::make_shared<DelayKeyframe>(9, 1));
    // `other`, `b` and both delays: 2 + 2.
    EXPECT_EQ(animate->Animations().size(), 4u);
}

TEST_F(SchedulerTest, StopByIdStopsEveryMatchAndNothingElse) {
    std::vector<std::string> log;
    // With key 0 none of the three entries with id 5 replaces another, so the list really holds 5,
    // 1, 5, 5, 2. The two neighbouring matches would expose a loop that skips an entry after a
    // removal.
    for (int id : {5, 1, 5, 5, 2}) animate->StartKeyFrame(Probe(id, &log));
    log.clear();
    animate->Stop(5);
    EXPECT_EQ(log, (std::vector<std::string>{"5.Stop", "5.Stop", "5.Stop"}));
    ASSERT_EQ(animate->Animations().size(), 2u);
    // The survivors keep their relative order.
    EXPECT_EQ(animate->Animations()[0]->GetId(), 1);
    EXPECT_EQ(animate->Animations()[1]->GetId(), 2);
    EXPECT_FALSE(animate->IsPlaying(5));

    // Copies the shared pointer, because the list gives up its own entry in the next call and `k`
    // is used again afterwards.
    auto k = animate->Animations()[0];
    animate->StopKeyFrame(k);
    EXPECT_FALSE(animate->IsPlaying(k));
    EXPECT_TRUE(animate->IsPlaying(2));
    animate->StopKeyFrame(k);  // not running: stopped again, list untouched
    EXPECT_EQ(animate->Animations().size(), 1u);
    // A pass after the stops shows that Finished is not merely put off until the next frame.
    engine->Frame();
    EXPECT_TRUE(finished.empty());
}

TEST_F(SchedulerTest, StopAllStopsEveryKeyFrameWithoutFinishedAndDebugLogListsThem) {
    std::vector<std::string> log;
    for (int id : {4, 7, 4}) animate->StartKeyFrame(Probe(id, &log));
    // The delay does not write to `log`, which is why StopAll further down shows three stops for
    // four entries.
    animate->StartKeyFrame(std::make_shared<DelayKeyframe>(9, 5.0f));
    {
        LogCapture lines;
        animate->DebugLog();
        EXPECT_EQ(lines.texts(LogLevel::Info),
                  (std::vector<std::string>{
                      "Animate: test::ProbeKeyFrame id 4", "Animate: test::ProbeKeyFrame id 7",
                      "Animate: test::ProbeKeyFrame id 4", "Animate: DelayKeyframe id 9"}));
    }
    log.clear();
    animate->StopAll();
    EXPECT_EQ(log, (std::vector<std::string>{"4.Stop", "7.Stop", "4.Stop"}));
    EXPECT_TRUE(animate->Animations().empty());
    {
        LogCapture lines;
        animate->DebugLog();
        EXPECT_TRUE(lines.lines().empty());
    }

    // From inside the pass, by a keyframe's Update: the rest of the pass updates none of them, a
    // keyframe that a Stop starts keeps running, and nothing is announced.
    auto starter = Probe(2, &log);
    // Started first, so its Update calls StopAll before the pass reaches `starter`. That is why
    // the expected log has no "2.Update".
    auto first = Probe(1, &log);
    first->onUpdate = [&] { animate->StopAll(); };
    // Adds an entry while StopAll is still working. StopAll must stop only what was running when
    // it was called, otherwise "3.Stop" would follow "3.Start".
    starter->onStop = [&] { animate->StartKeyFrame(Probe(3, &log)); };
    animate->StartKeyFrame(first);
    animate->StartKeyFrame(starter);
    log.clear();
    engine->Frame();
    // The pass goes on after StopAll and reaches the entry added meanwhile, so keyframe 3 gets its
    // first update in this same frame.
    EXPECT_EQ(log,
              (std::vector<std::string>{"1.Update", "1.Stop", "2.Stop", "3.Start", "3.Update"}));
    ASSERT_EQ(animate->Animations().size(), 1u);
    EXPECT_TRUE(animate->IsPlaying(3));
    EXPECT_TRUE(finished.empty());
}

TEST_F(SchedulerTest, StopByIdReachesEveryMatchWhenAStopRemovesAnEarlierEntry) {
    std::vector<std::string> log;
    auto early = Probe(1, &log), first = Probe(5, &log), second = Probe(5, &log);
    // Stopping `first` also removes the entry before it. The list [early, first, second] shrinks
    // by two, and `second` moves from index 2 to 0. A loop that trusted its old index would miss
    // it.
    first->onStop = [&] { animate->StopKeyFrame(early); };
    for (const auto& k : {early, first, second}) animate->StartKeyFrame(k);
    log.clear();
    animate->Stop(5);
    // The nested "1.Stop" sits between the two matches, and the second match is still stopped
    // exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"5.Stop", "1.Stop", "5.Stop"}));
    EXPECT_FALSE(animate->IsPlaying(5));
    EXPECT_TRUE(animate->Animations().empty());
}

TEST_F(SchedulerTest, FinishedHandlerChangingTheListNeverRemovesTheWrongEntry) {
    // [1 running, 2 finishing now, 3 running]; the handler stops 1, before the finishing entry.
    std::vector<std::string> log;
    // `two` sits at index 1 when it finishes. Once the handler has removed `one`, index 1 belongs
    // to `three`, so removal by the remembered index would drop a running keyframe.
    auto one = Probe(1, &log), two = Probe(2, &log, 1), three = Probe(3, &log);
    animate->StartKeyFrame(one);
    animate->StartKeyFrame(two);
    animate->StartKeyFrame(three);
    animate->Finished += AnimateEventHandler::FromCallable([&](int id) {
        if (id == 2) animate->Stop(1);
    });
    engine->Frame();
    ASSERT_EQ(animate->Animations().size(), 1u);
    EXPECT_EQ(animate->Animations()[0], three);
    EXPECT_EQ(three->updated, 1) << "the entry behind the finishing one is updated once";
    // `one` comes first in the list and had its update before the handler stopped it.
    EXPECT_EQ(one->updated, 1);
}

TEST_F(SchedulerTest, FinishedHandlerReplacingOrRestartingTheFinishingKeyFrame) {
    std::vector<std::string> log;
    // `first` and `replacement` share key 4. The replacement ends at its second update, which
    // falls in the second frame because it already gets one update in the first.
    auto first = Probe(1, &log, 1, 4), after = Probe(2, &log), replacement = Probe(3, &log, 2, 4);
    animate->StartKeyFrame(first);
    animate->StartKeyFrame(after);
    animate->Finished += AnimateEventHandler::FromCallable([&](int id) {
        if (id == 1) animate->StartKeyFrame(replacement);  // `first` gives way to it
    });
    engine->Frame();
    // The replacement stopped `first` itself; the pass removes nothing else and reaches the
    // replacement, appended during the pass, in the same pass.
    EXPECT_EQ(log, (std::vector<std::string>{"1.Start", "2.Start", "1.Update", "1.Stop", "1.Stop",
                                             "3.Start", "2.Update", "3.Update"}));
    ASSERT_EQ(animate->Animations().size(), 2u);
    EXPECT_EQ(animate->Animations()[0], after);
    EXPECT_EQ(animate->Animations()[1], replacement);
    engine->Frame();
    // `replacement` is announced as 3 in the second frame, which leaves only `after` in the list.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(animate->Animations().size(), 1u);
}

// A keyframe that ends at its first update and is started again from its own Finished: each pass
// runs it once (it would otherwise restart without end inside one pass) and the list keeps one
// entry.
TEST_F(SchedulerTest, KeyFrameRestartedFromItsOwnFinishedRunsOncePerPass) {
    int calls = 0;
    const std::vector<std::pair<const char*, KeyFramePtr>> cases = {
        {"0 s delay", std::make_shared<DelayKeyframe>(4, 0.0f)},
        {"callback",
         std::make_shared<InvokeDelagate>(
             4, AnimateInvokeHandler::FromCallable([&](int, const std::any&) { ++calls; }))},
    };
    for (const auto& [name, keyFrame] : cases) {
        SCOPED_TRACE(name);
        finished.clear();
        // A lambda cannot capture a structured binding before C++20, so the handler captures this
        // ordinary variable.
        const KeyFramePtr k = keyFrame;
        int restarts = 0;
        const auto again = AnimateEventHandler::FromCallable([&](int id) {
            // The limit of 1000 turns an endless restart inside one pass into a failed expectation
            // instead of a hanging test.
            if (id == 4 && restarts < 1000) {
                ++restarts;
                animate->StartKeyFrame(k);
            }
        });
        // The delegate is kept in a variable because the same one has to be passed to -= below.
        animate->Finished += again;
        animate->StartKeyFrame(k);
        for (int frame = 1; frame <= 3; ++frame) {
            engine->Frame();
            // One restart per frame: the restarted keyframe must wait for the next pass although
            // it is already back in the list.
            EXPECT_EQ(restarts, frame);
            ASSERT_EQ(animate->Animations().size(), 1u);
            EXPECT_EQ(animate->Animations()[0], k);
        }
        animate->Finished -= again;
        EXPECT_EQ(finished.size(), 3u);
        // The last restart leaves the keyframe running. Without this stop the next case would find
        // two entries instead of one.
        animate->StopKeyFrame(k);
    }
    // The callback keyframe is started four times, once by the test and three times by the
    // handler, but no frame follows the last start.
    EXPECT_EQ(calls, 3);
}

// The scheduler destroyed by a keyframe's Update or by a Finished handler: the pass ends there.
TEST_F(SchedulerTest, SchedulerDestroyedDuringThePassEndsIt) {
    for (bool fromFinished : {false, true}) {
        SCOPED_TRACE(fromFinished ? "from a Finished handler" : "from an Update");
        // Each round needs its own scheduler, since the round before destroyed the one it used.
        animate = Make("Animate")->AddComponent<Animate>();
        std::vector<std::string> log;
        // `first` ends at its first update so that Finished is raised in that round. `second`
        // stands behind it and shows whether the pass went on.
        auto first = Probe(1, &log, 1), second = Probe(2, &log);
        const auto end = [this] { DestroyImmediate(animate->gameObject()); };
        if (fromFinished)
            animate->Finished += AnimateEventHandler::FromCallable([end](int) { end(); });
        else
            first->onUpdate = end;
        animate->StartKeyFrame(first);
        animate->StartKeyFrame(second);
        engine->Frame();
        // The test holds its own shared pointer, so the count can be read after the scheduler is
        // gone.
        EXPECT_EQ(second->updated, 0);
    }
}

TEST_F(SchedulerTest, KeyFrameStoppingItselfDuringItsUpdateIsNotAnnounced) {
    std::vector<std::string> log;
    // The probe reports its end in the very update that stops it. The pass has to notice that the
    // entry has already left the list, or it would announce a keyframe that was stopped.
    auto self = Probe(6, &log, 1);
    self->onUpdate = [&] { animate->Stop(6); };
    animate->StartKeyFrame(self);
    animate->StartKeyFrame(Probe(7, &log));
    engine->Frame();
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(animate->IsPlaying(6));
    EXPECT_TRUE(animate->IsPlaying(7));
}

TEST_F(SchedulerTest, MissingKeyFrameIsRefusedWithAMessage) {
    LogCapture log;
    // A null pointer is turned away before it reaches the list, with one error logged.
    animate->StartKeyFrame(nullptr);
    EXPECT_TRUE(animate->Animations().empty());
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

TEST_F(SchedulerTest, UpdatePassOfTenThousandKeyFramesAllocatesNothing) {
    std::vector<Transform*> objects;
    for (int i = 0; i < 10000; ++i) objects.push_back(Object("o"));
    // Each step starts four kinds of keyframe on four objects, so 2500 steps fill the list with
    // 10000 entries.
    for (int i = 0; i < 10000; i += 4) {
        animate->MoveTo(i, objects[i], {1, 2, 3}, 0.001f);
        // This longer overload is the eased move; its 1000 is a duration in seconds, far beyond
        // the few frames run here.
        animate->MoveTo(i + 1, objects[i + 1], {1, 2, 3}, 1000, 0, Ease::EaseInOutQuad);
        animate->ScaleTo(i + 2, objects[i + 2], {5, 5, 5}, 0.001f);
        // The sequence counts as one entry. Its 1000 s delay comes first, so the move behind it is
        // not reached.
        animate->PlaySequence(i + 3,
                              {std::make_shared<DelayKeyframe>(0, 1000),
                               std::make_shared<MoveToKeyFrame>(0, objects[i + 3], Vector3{}, 1)});
    }
    // Frames run before the counter exists, so anything allocated by the first updates is not
    // counted.
    engine->RunFrames(2);
    ASSERT_EQ(animate->Animations().size(), 10000u);
    AllocCounter count;
    engine->RunFrames(10);
    EXPECT_EQ(count.allocations(), 0u);
    // The list is still full, so the zero above covers passes over all 10000 entries and not over
    // a shrinking list.
    EXPECT_EQ(animate->Animations().size(), 10000u);
}

}  // namespace
}  // namespace hop::test

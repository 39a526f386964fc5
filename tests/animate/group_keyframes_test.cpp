// Sequences, parallel groups, the time wrapper, waits, commands, callbacks and the float-field
// keyframe, driven through the engine's frames.
#include "hop/animate/group_keyframes.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "animate_fixture.h"
#include "hop/animate/control_keyframes.h"
#include "hop/animate/ease_float_keyframe.h"
#include "hop/animate/transform_keyframes.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop::test {
namespace {

using GroupKeyFramesTest = AnimateTest;  // frames of 0.25 s

TEST_F(GroupKeyFramesTest, SequenceRunsItsStepsInOrderAndAnnouncesEach) {
    Transform* a = Object("A");
    std::vector<std::pair<int64_t, int>> calls;
    auto callback = AnimateInvokeHandler::FromCallable([&](int id, const std::any& param) {
        // Multiplying the id by the parameter proves with one number that both arrived: 3 * 10 =
        // 30.
        calls.emplace_back(Time::frameCount(), id * std::any_cast<int>(param));
    });
    // The last argument of the move is a rate, the share of the way covered per second. A rate of
    // 1 needs four frames, and the end is announced in the frame after arrival, so at frame 5.
    animate->PlaySequence(7, {std::make_shared<MoveToKeyFrame>(1, a, Vector3{4, 0, 0}, 1),
                              std::make_shared<DelayKeyframe>(2, 1),
                              std::make_shared<InvokeDelagate>(3, callback, std::any(10))});
    // The move ends at frame 5; the delay starts then and runs from frame 6 (ends at frame 9);
    // the callback runs at frame 10 and the sequence ends in the same update.
    RunUntilFrame(12);
    // A child's Finished comes before that of its sequence, even when both fall in the same frame.
    EXPECT_EQ(finished, (std::vector<std::pair<int64_t, int>>{{5, 1}, {9, 2}, {10, 3}, {10, 7}}));
    EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int>>{{10, 30}}));
    EXPECT_EQ(a->localPosition(), Vector3(4, 0, 0));
}

TEST_F(GroupKeyFramesTest, StopSequenceEndsTheSequenceAfterTheCurrentChild) {
    std::vector<std::string> log;
    // The third argument is the number of updates a probe runs, so child 2 needs two frames after
    // it starts.
    animate->PlaySequence(7, {std::make_shared<ProbeKeyFrame>(1, &log, 1),
                              std::make_shared<ProbeKeyFrame>(2, &log, 2),
                              std::make_shared<ProbeKeyFrame>(3, &log, 1)});
    engine->Frame();  // child 1 ends, child 2 starts
    // Child 2 has started but not yet updated. The flag doesn't cut it short: it still gets both
    // updates, and only then does the sequence end instead of starting child 3.
    Animate::StopSequence = true;
    engine->RunFrames(4);
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 2, 7}));
    // The flag is static and so shared by all sequences. It is cleared once it has taken effect,
    // or the next sequence would be cut short as well.
    EXPECT_FALSE(Animate::StopSequence);
    EXPECT_EQ(std::count(log.begin(), log.end(), "3.Start"), 0);
    // The child that ended the sequence is stopped twice: as a child and when the sequence ends.
    EXPECT_EQ(std::count(log.begin(), log.end(), "2.Stop"), 2);
}

TEST_F(GroupKeyFramesTest, SequenceGivesWayThroughItsCurrentChild) {
    Transform* x = Object("X");
    animate->PlaySequence({std::make_shared<DelayKeyframe>(1, 0.25f),
                           std::make_shared<MoveToKeyFrame>(2, x, Vector3{1, 0, 0}, 0.1f)});
    // A sequence started without an id is listed under -1.
    EXPECT_TRUE(animate->IsPlaying(-1));
    animate->MoveTo(5, x, {0, 9, 0}, 0.1f);  // the current child is the delay: no replacement
    EXPECT_TRUE(animate->IsPlaying(-1));
    engine->Frame();                         // the delay ends, the sequence's move of X starts
    // Two entries now move X: the sequence, which came first, and move 5. Only the sequence is
    // dropped, so move 5 keeps running beside the new move 6.
    animate->MoveTo(6, x, {0, 9, 0}, 0.1f);  // replaces the whole sequence (its current child)
    EXPECT_FALSE(animate->IsPlaying(-1));
    EXPECT_TRUE(animate->IsPlaying(5)) << "only the first entry that gives way is replaced";
    // A sequence with the same id gives way as a whole.
    animate->PlaySequence(3, {std::make_shared<DelayKeyframe>(1, 5)});
    animate->PlaySequence(3, {std::make_shared<DelayKeyframe>(2, 5)});
    // Counts the entries because IsPlaying would also be true if both sequences were still listed.
    // No frame runs in between, so the first one can't simply have ended.
    EXPECT_EQ(std::count_if(animate->Animations().begin(), animate->Animations().end(),
                            [](const KeyFramePtr& k) { return k->GetId() == 3; }),
              1);
}

TEST_F(GroupKeyFramesTest, ParallelGroupRunsChildrenTogetherAndEndsWithTheLast) {
    Transform* a = Object("A");
    Transform* b = Object("B");
    Transform* c = Object("C");
    // Rates 1, 2 and 4 over the same distance take 1 s, 0.5 s and 0.25 s, so the children end in
    // the reverse of their order in the list.
    animate->StartKeyFrame(std::make_shared<SimultaneousKeyFrame>(
        9, std::vector<KeyFramePtr>{std::make_shared<MoveToKeyFrame>(1, a, Vector3{1, 0, 0}, 1),
                                    std::make_shared<MoveToKeyFrame>(2, b, Vector3{1, 0, 0}, 2),
                                    std::make_shared<MoveToKeyFrame>(4, c, Vector3{1, 0, 0}, 4)}));
    engine->Frame();
    EXPECT_EQ(a->localPosition().x, 0.25f);
    EXPECT_EQ(b->localPosition().x, 0.5f);
    EXPECT_EQ(c->localPosition().x, 1.0f);
    RunUntilFrame(6);
    // Each child ends one frame after it arrives: at rate 4 it arrives in frame 1 and ends in
    // frame 2. The group ends in the same frame as its slowest child, just after it.
    EXPECT_EQ(finished, (std::vector<std::pair<int64_t, int>>{{2, 4}, {3, 2}, {5, 1}, {5, 9}}));

    // An empty group must still end by itself, or whatever waits for its Finished would wait
    // forever. It starts after frame 6 and ends at the next update.
    animate->StartKeyFrame(std::make_shared<SimultaneousKeyFrame>(8, std::vector<KeyFramePtr>{}));
    engine->Frame();
    EXPECT_EQ(finished.back(), (std::pair<int64_t, int>{7, 8}));
}

TEST_F(GroupKeyFramesTest, TimeWrapperReplacesTheRunningMoveWhenItsWaitIsOver) {
    Transform* x = Object("X");
    // At half the way per second, each frame adds 10 * 0.5 * 0.25 = 1.25 to y.
    animate->MoveTo(1, x, {0, 10, 0}, 0.5f);
    auto wrapped = std::make_shared<MoveToKeyFrame>(2, x, Vector3{0, 0, 0}, 1);
    // The wrapper has id 3 and waits 1 s. The wrapped move replaces its rival only when the wait
    // is over, not when the wrapper is started.
    animate->PlayTimeKeyFrame(3, 1, wrapped);
    engine->RunFrames(4);  // 1 s waited: not yet over (Elapsed <= StartTime)
    EXPECT_TRUE(animate->IsPlaying(1));
    EXPECT_EQ(x->localPosition(), Vector3(0, 5, 0));
    engine->Frame();  // the move of X is stopped and the wrapped move starts from (0, 6.25, 0)
    EXPECT_FALSE(animate->IsPlaying(1));
    EXPECT_TRUE(animate->IsPlaying(3));
    EXPECT_EQ(x->localPosition(), Vector3(0, 6.25f, 0));
    engine->Frame();
    EXPECT_EQ(x->localPosition(), Vector3(0, 6.25f * 0.75f, 0));
    // Three more frames complete the way and the fourth announces the end.
    engine->RunFrames(4);
    // Only the wrapper announces an end. Neither the replaced move 1 nor the wrapped move 2 raises
    // Finished under its own id.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{3}));
    EXPECT_EQ(x->localPosition(), Vector3(0, 0, 0));
}

TEST_F(GroupKeyFramesTest, TimeWrapperInsideASequenceDoesNotReplaceItsOwnSequence) {
    Transform* x = Object("X");
    auto wrapped = std::make_shared<MoveToKeyFrame>(2, x, Vector3{1, 0, 0}, 4);
    // The sequence's current child is the wrapper around a move of X, so the search for a rival
    // move could find the sequence that contains it.
    animate->PlaySequence(5, {std::make_shared<TimeKeyFrame>(3, 0.25f, wrapped)});
    // After frame 1 the elapsed time equals the wait and is not yet past it. Frame 2 starts the
    // wrapped move, the moment at which the sequence could be dropped by mistake.
    engine->RunFrames(2);
    EXPECT_TRUE(animate->IsPlaying(5));
    engine->RunFrames(3);
    EXPECT_EQ(FinishedIds(), (std::vector<int>{3, 5}));
    EXPECT_EQ(x->localPosition(), Vector3(1, 0, 0));
}

class HalfSecondFrames : public AnimateTest {
  protected:
    // SetUp passes this to the engine. One second is then exactly two frames, so the tests can
    // tell reaching a time from passing it.
    float FrameTime() override { return 0.5f; }
};

TEST_F(HalfSecondFrames, DelayEndsWhenItsTimeIsReachedSleepWhenPassed) {
    animate->StartKeyFrame(std::make_shared<DelayKeyframe>(1, 1));
    animate->StartKeyFrame(std::make_shared<SleepKeyFrame>(2, 1));
    engine->RunFrames(3);
    // The delay ends at frame 2, when elapsed equals 1. The sleep needs more than 1 and ends at
    // frame 3, with 1.5 elapsed.
    EXPECT_EQ(finished, (std::vector<std::pair<int64_t, int>>{{2, 1}, {3, 2}}));
}

// "Loop this group": the handler of the last child's Finished starts the group again, twice.
// Each of the three rounds runs whole: 1 s child then 2 s child (sequence) or both together
// (parallel), a round's first update in the frame after the one it was started in.
TEST_F(HalfSecondFrames, GroupRestartedFromAChildsFinishedRunsWholeRounds) {
    using Finishes = std::vector<std::pair<int64_t, int>>;
    struct Case {
        const char* name;
        std::function<KeyFramePtr(std::vector<KeyFramePtr>)> group;
        Finishes finishes;
    };
    // A sequence round takes 2 + 4 = 6 frames and a parallel round 4. Id 7 appears once, at the
    // very end, because a group restarted from its last child's handler does not announce the
    // round it has just finished.
    const std::vector<Case> cases = {
        {"sequence",
         [](std::vector<KeyFramePtr> c) { return std::make_shared<SequenceKeyFrame>(7, c); },
         {{2, 1}, {6, 2}, {8, 1}, {12, 2}, {14, 1}, {18, 2}, {18, 7}}},
        {"parallel",
         [](std::vector<KeyFramePtr> c) { return std::make_shared<SimultaneousKeyFrame>(7, c); },
         {{2, 1}, {4, 2}, {6, 1}, {8, 2}, {10, 1}, {12, 2}, {12, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames count from zero, so both the clock and the record must be cleared
        // before each case.
        Time::ResetClock();
        finished.clear();
        // The same group and child objects serve all three rounds, so starting them again must
        // also reset their elapsed time. A delay that kept its old time would end too early in
        // round two.
        KeyFramePtr group = c.group(
            {std::make_shared<DelayKeyframe>(1, 1.0f), std::make_shared<DelayKeyframe>(2, 2.0f)});
        int restarts = 0;
        // Runs inside the Finished event, while the group is still in the middle of its own
        // update.
        const auto loop = AnimateEventHandler::FromCallable([&](int id) {
            if (id == 2 && restarts < 2) {
                ++restarts;
                animate->StartKeyFrame(group);
            }
        });
        animate->Finished += loop;
        animate->StartKeyFrame(group);
        // Two frames beyond the last expected event, so that a stray extra round or event would be
        // caught.
        RunUntilFrame(c.finishes.back().first + 2);
        // The handler refers to locals of this loop pass, so it must be removed before they go out
        // of scope.
        animate->Finished -= loop;
        EXPECT_EQ(finished, c.finishes);
        EXPECT_TRUE(animate->Animations().empty());
    }
}

// Records where the object is at the moment the command runs, which shows whether the command
// before it has already taken effect. Neither pointer is owned.
class HideProbe : public ICommand {
  public:
    HideProbe(std::vector<std::string>* log, Transform* t) : log_(log), t_(t) {}
    void Execute() override {
        log_->push_back("hide at x=" + std::to_string(int(t_->localPosition().x)));
    }

  private:
    std::vector<std::string>* log_;
    Transform* t_;
};

TEST_F(GroupKeyFramesTest, CommandGroupRunsItsCommandsInOrderWhenItStarts) {
    Transform* a = Object("A");
    std::vector<std::string> log;
    auto group = std::make_shared<CommandGroupKeyFrame>(
        4, std::vector<std::shared_ptr<ICommand>>{
               std::make_shared<SetLocalPosition>(a, Vector3{3, 0, 0}),
               std::make_shared<HideProbe>(&log, a),
               std::make_shared<SetLocalScale>(a, Vector3{2, 2, 2})});
    animate->StartKeyFrame(group);
    // No frame has run yet: the commands run inside StartKeyFrame itself. The value 3 shows that
    // the position was set before the probe ran.
    EXPECT_EQ(log, (std::vector<std::string>{"hide at x=3"}));
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    engine->Frame();
    EXPECT_EQ(FinishedIds(), (std::vector<int>{4}));
}

// The keyframe finds its target by the name given in Reflect. The float is a valid target; the
// integer is there to be refused.
class Gauge : public Behaviour {
  public:
    float level = 0;
    int32_t count = 0;
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("level", level);
        v("count", count);
    }
};

TEST_F(GroupKeyFramesTest, EaseFloatWritesTheNamedFieldAndEndsExactly) {
    auto* g = Make("G")->AddComponent<Gauge>();
    // The two numbers after the target are the start and end values, not start and change: halfway
    // between 10 and 20 is 15.
    animate->StartKeyFrame(
        std::make_shared<EaseFloatKeyFrame>(1, "level", g, 10, 20, 1, Ease::Linear));
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(g->level, 15);
    engine->RunFrames(2);  // elapsed exactly 1: still eased, still running
    EXPECT_FLOAT_EQ(g->level, 20);
    EXPECT_TRUE(animate->IsPlaying(1));
    engine->Frame();
    EXPECT_EQ(g->level, 20.0f);
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1}));

    animate->StartKeyFrame(
        std::make_shared<EaseFloatKeyFrame>(2, "level", g, 0, 1, 1, Ease::EaseInOutQuad));
    engine->Frame();
    // One frame is a quarter of the duration, and the first half of this curve is 2 * t * t, so 2
    // * 0.0625 = 0.125.
    EXPECT_FLOAT_EQ(g->level, 0.125f);
}

TEST_F(GroupKeyFramesTest, EaseFloatRefusesUnavailableKindsAndFieldsWithAMessage) {
    auto* g = Make("G")->AddComponent<Gauge>();
    // A value that none of the keyframes would write at their start or end, so a stray write shows
    // up.
    g->level = 3;
    // Must exist before the keyframes are made: the messages are logged during construction,
    // before anything is started.
    LogCapture log;
    auto badKind = std::make_shared<EaseFloatKeyFrame>(1, "level", g, 0, 1, 1, Ease::EaseOutInQuad);
    auto negative =
        std::make_shared<EaseFloatKeyFrame>(2, "level", g, 0, 1, 1, static_cast<Ease>(-1));
    auto notFloat = std::make_shared<EaseFloatKeyFrame>(3, "count", g, 0, 1, 1, Ease::Linear);
    auto missing = std::make_shared<EaseFloatKeyFrame>(4, "nothing", g, 0, 1, 1, Ease::Linear);
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0],
              "EaseFloatKeyFrame: ease kind 4 is not available; use 0 to 3 (Linear, EaseInQuad, "
              "EaseOutQuad, EaseInOutQuad)");
    EXPECT_NE(errors[2].find("no float field \"count\""), std::string::npos);
    // A refused keyframe can still be started. It ends at its first update and announces it, so a
    // sequence holding one would move on instead of hanging.
    for (const auto& k : {badKind, negative, notFloat, missing}) animate->StartKeyFrame(k);
    engine->Frame();
    EXPECT_EQ(FinishedIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g->level, 3.0f);
    EXPECT_EQ(g->count, 0);
}

TEST_F(GroupKeyFramesTest, MissingChildrenAreLeftOutWithAMessage) {
    LogCapture log;
    std::vector<std::string> probe;
    // The null child is dropped with one message and the sequence keeps its remaining child. The
    // empty sequence below logs nothing.
    animate->PlaySequence(1, {nullptr, std::make_shared<ProbeKeyFrame>(2, &probe, 1)});
    animate->PlaySequence(3, {});
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    engine->RunFrames(2);
    // The remaining child ends first, then its sequence, then the empty sequence that was started
    // after it.
    EXPECT_EQ(FinishedIds(), (std::vector<int>{2, 1, 3}));
}

}  // namespace
}  // namespace hop::test

// The advising bot: it presses nothing itself, and a player who taps where it says, a frame
// late (as the browser test does through the page's touch input), plays a scoring run.
#include "scenarios/game_fixture.h"

namespace hop::test {
namespace {

TEST_F(GameScene, AnAdvisingBotPressesNothingAndItsAdviceFollowedLateScores) {
    Start();
    Bot advisor = Bot::Adviser();
    for (int i = 0; i < 30; ++i) {
        advisor.BeforeFrame();
        engine->Frame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
    EXPECT_FALSE(gamescene::isGameStart) << "advice alone starts nothing";
    std::optional<Vector2> advice = advisor.TakeAdvice();
    ASSERT_TRUE(advice.has_value());
    EXPECT_FALSE(advisor.TakeAdvice().has_value()) << "taking the advice clears it";

    // Follow each advice one frame after it was given: press, then release the next frame.
    std::optional<Vector2> due = advice;
    bool held = false;
    for (int i = 0; i < 60 * 20 && rules()->currentScore() < 2 && !gamescene::isGameOver; ++i) {
        if (held) {
            Input::device().FingerUp(3);
            held = false;
        } else if (due) {
            Input::device().FingerDown(3, *due);
            held = true;
            due.reset();
        }
        advisor.BeforeFrame();
        engine->Frame();
        if (auto next = advisor.TakeAdvice()) due = next;
    }
    EXPECT_TRUE(gamescene::isGameStart);
    EXPECT_GE(rules()->currentScore(), 2) << "a run played on the advice passes gates";
    EXPECT_GT(advisor.taps(), 2);
}

}  // namespace
}  // namespace hop::test

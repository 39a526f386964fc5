// The frame order of the four ways to move things over time: which one advances when, within one
// engine frame. Probes attached between the front-ends' components report, at their Update and
// LateUpdate, which of the moved objects moved since the report before; the sprite reports its
// frame changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hop/animate/animate.h"
#include "hop/animate/eased_keyframes.h"
#include "hop/animate/stage_tween.h"
#include "hop/platform/tween/tween.h"
#include "sprite/sprite_fixture.h"

namespace hop::test {
namespace {

// Calls `report` with its name at its Update and at its LateUpdate.
class Probe : public Behaviour {
  public:
    std::string label;
    std::function<void(const std::string&)> report;
    void Update() override { report(label); }
    void LateUpdate() override { report(label + " late"); }
};

class MotionOrderTest : public SpriteTest {
  protected:
    void SetUp() override {
        SpriteTest::SetUp();
        engine->SetFrameTime(0.25f);
    }
    void AddProbe(const char* label) {
        auto* p = Make(label)->AddComponent<Probe>();
        p->label = label;
        p->report = [this](const std::string& at) {
            std::string moved;
            for (Mover& m : movers) {
                const float x = m.transform->position().x;
                if (x != m.lastX) moved += " " + m.name;
                m.lastX = x;
            }
            log.push_back(at + ":" + (moved.empty() ? " -" : moved));
        };
    }
    Transform* AddMover(const char* name) {
        Transform* t = Make(name)->transform();
        movers.push_back({name, t, 0});
        return t;
    }

    struct Mover {
        std::string name;
        Transform* transform;
        float lastX;
    };
    std::vector<Mover> movers;
    std::vector<std::string> log;
};

TEST_F(MotionOrderTest, BehavioursInAttachOrderThenTweens) {
    AddProbe("first");
    auto* animate = Make("Animate")->AddComponent<Animate>();
    AddProbe("after keyframes");
    Transform* staged = AddMover("stage");
    TweenPositionObject position;
    position.tweenValue = {4, 0, 0};
    position.totalTime = 1;
    staged->gameObject()->AddComponent<StageTween>()->positions.push_back(position);
    AddProbe("after stage");
    Make("AnimationContainer")->AddComponent<AnimationContainer>();
    Animation2D* sprite = MakeSprite("sprite", MakeAsset({4}, 4, AnimationFlags::EVENT_LOOP));
    sprite->FrameChanged += Animation2DEventHandler::FromCallable([this](Animation2D* s) {
        log.push_back("sprite frame " + std::to_string(s->CurrentFrame));
    });
    AddProbe("after sprites");

    Transform* keyed = AddMover("keyframe");
    animate->StartKeyFrame(std::make_shared<MoveToKeyFrameParam>(1, keyed, Vector3{4, 0, 0}, 1.0f,
                                                                 0.0f, Ease::Linear));
    Tween::MoveTo(AddMover("tween")->gameObject(), {4, 0, 0}, 1.0f);
    sprite->Play(0);

    engine->Frame();  // StageTween takes its start time here and moves from the next frame on
    log.clear();
    engine->Frame();
    const std::vector<std::string> expected = {
        "first: -",
        "after keyframes: keyframe",
        "after stage: stage",
        "sprite frame 2",
        "after sprites: -",
        "first late: tween",
        "after keyframes late: -",
        "after stage late: -",
        "after sprites late: -",
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace hop::test

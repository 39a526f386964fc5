// The debug overlay: off until F3 (or SetShown), then the panel's figures, collider outlines and
// touch rings; nothing drawn or allocated while it is off, nothing allocated between refreshes.
#include "hop/effects/debug_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/alloc_counter.h"
#include "common/engine_fixture.h"
#include "hop/animate/animate.h"
#include "hop/animate/control_keyframes.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"
#include "sprite/sprite_fixture.h"

namespace hop::test {
namespace {

// Reads, during the GUI pass (after the overlay's draws, before the frame is drawn), how many
// lines and GUI draws the frame holds.
class DrawProbe : public Behaviour {
  public:
    std::size_t lines = 0, guiCalls = 0;
    void OnGUI() override {
        lines = RenderSystem::Current()->lineCount();
        guiCalls = GUI::callCount();
    }
};

class DebugOverlayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        overlay = engine->GetSystem<DebugOverlay>();
        GameObject* cam = Make("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 5;
        cam->transform()->SetPosition({0, 0, -10});
        Make("Box")->AddComponent<BoxCollider>()->size = {2, 2, 1};
        GameObject* ring = Make("Gate");
        ring->transform()->SetPosition({3, 0, 0});
        ring->AddComponent<CircleCollider>()->isTrigger = true;
        animate = Make("Animate")->AddComponent<Animate>();
        for (const char* name : {"Idle", "Shown"}) {
            GameObject* go = Make(name);
            go->AddComponent<MeshRenderer>();
            go->AddComponent<MeshFilter>();
            sprites.push_back(go->AddComponent<Animation2D>());
        }
        probe = Make("Probe")->AddComponent<DrawProbe>();
        engine->Frame();
    }
    void PressF3() {
        engine->input().Key(KeyCode::F3, true);
        engine->Frame();
        engine->input().Key(KeyCode::F3, false);
        engine->Frame();
    }

    DebugOverlay* overlay = nullptr;
    Animate* animate = nullptr;
    std::vector<Animation2D*> sprites;
    DrawProbe* probe = nullptr;
};

TEST_F(DebugOverlayTest, OffItDrawsAndAllocatesNothingAndF3TogglesIt) {
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->shown());
    {
        AllocCounter count;
        engine->RunFrames(5);
        EXPECT_EQ(count.allocations(), 0u);
    }
    EXPECT_EQ(probe->lines, 0u);
    EXPECT_EQ(probe->guiCalls, 0u);
    EXPECT_TRUE(overlay->text().empty());

    PressF3();
    EXPECT_TRUE(overlay->shown());
    EXPECT_FALSE(overlay->text().empty());
    EXPECT_EQ(probe->lines, 4u + 24u);  // the box's four edges, the circle's segments
    PressF3();
    EXPECT_FALSE(overlay->shown());
    EXPECT_EQ(probe->lines, 0u);
    EXPECT_EQ(probe->guiCalls, 0u);
}

TEST_F(DebugOverlayTest, PanelNamesTouchesKeyFramesAndSpritesThatNeverPlay) {
    animate->StartKeyFrame(std::make_shared<DelayKeyframe>(7, 100.0f));
    animate->StartKeyFrame(std::make_shared<DelayKeyframe>(9, 100.0f));
    // "Shown" is given a frame the way keyframes set one; "Idle" is never played or set.
    sprites[1]->EventsAsset = MakeAsset({3}, 0.1f, AnimationFlags::EVENT_ONCE);
    sprites[1]->SetFrame(0, 1, false);
    engine->input().FingerDown(4, {100, 200});
    overlay->SetShown(true);
    engine->Frame();
    const std::string& text = overlay->text();
    EXPECT_NE(text.find(" fps\n"), std::string::npos) << text;
    EXPECT_NE(text.find("objects 7 "), std::string::npos) << text;
    EXPECT_NE(text.find("touches 1: #4 (100, 200)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("keyframes 2:\n    DelayKeyframe id 7, DelayKeyframe id 9\n"),
              std::string::npos)
        << text;
    const std::string last =
        "sprites 2; never played, so not drawn (no Autoplay, not played or set): Idle";
    EXPECT_TRUE(text.ends_with("\n" + last)) << text;
    // Outlines and the touch's ring with its cross, and the panel (its background and text) with
    // the finger's label.
    EXPECT_EQ(probe->lines, 4u + 24u + 24u + 2u);
    EXPECT_EQ(probe->guiCalls, 3u);

    sprites[0]->EventsAsset = sprites[1]->EventsAsset;
    sprites[0]->Play(0);
    animate->StopAll();
    engine->RunFrames(static_cast<int>(DebugOverlay::kRefresh * 60) + 1);
    EXPECT_NE(overlay->text().find("keyframes 0\n"), std::string::npos) << overlay->text();
    EXPECT_EQ(overlay->text().find("never played"), std::string::npos) << overlay->text();
}

TEST_F(DebugOverlayTest, FramesBetweenRefreshesAllocateNothing) {
    engine->input().FingerDown(0, {300, 300});
    overlay->SetShown(true);
    engine->RunFrames(3);  // the first text, the finger's label
    const std::string before = overlay->text();
    AllocCounter count;
    engine->RunFrames(5);  // within one refresh period at 1/60 s
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_EQ(overlay->text(), before);
}

}  // namespace
}  // namespace hop::test

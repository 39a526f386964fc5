// The fade drawn for real on the software renderer: half-way through a FadeOut the scene shows
// darkened, the finished fade leaves it as it was.
#include <filesystem>

#include "common/engine_fixture.h"
#include "hop/effects/fade_effects.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"

namespace hop::test {
namespace {

class FadeScreenshotTest : public EngineTest {
  protected:
    EngineOptions Options() override {
        EngineOptions o;
        o.frameTime = 0.125f;
        return o;
    }
    void TearDown() override {
        if (auto* rs = engine->GetSystem<RenderSystem>()) rs->SetTarget(nullptr);
        EngineTest::TearDown();
        Screen::SetSize(540, 960);
    }
};

void ExpectRgbNear(Color actual, Color expected, const char* what) {
    const float tolerance = 2.5f / 255.0f;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(FadeScreenshotTest, HalfWayFadeOutDarkensTheScene) {
    OffscreenTarget target(90, 160);
    ASSERT_TRUE(target.ok());
    auto* rs = engine->GetSystem<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    rs->SetTarget(target.renderer());

    GameObject* camObject = Make("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, 0, -10});
    const Color bg{0.8f, 0.6f, 0.4f, 1};
    camObject->AddComponent<Camera>()->backgroundColor = bg;
    auto* fade = Make("Fade")->AddComponent<FadeEffects>();
    fade->FadeSpeed = 1;

    engine->Frame();  // the start-up fade ends at once, fully transparent
    ExpectRgbNear(target.Pixel(45, 80), bg, "before");

    fade->FadeOut();
    engine->RunFrames(2);  // 0.5 -> 0.625 -> 0.75: half-way from 0.5 to 1
    ASSERT_FLOAT_EQ(fade->Alpha, 0.75f);
    const Color dark{bg.r * 0.25f, bg.g * 0.25f, bg.b * 0.25f, 1};
    for (auto [x, y] : {std::pair{0, 0}, {45, 80}, {89, 159}})
        ExpectRgbNear(target.Pixel(x, y), dark, "half-way");

    const std::filesystem::path shot =
        std::filesystem::path(::testing::TempDir()) / "fade_halfway.png";
    ASSERT_TRUE(SaveRendererPNG(target.renderer(), shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
    RecordProperty("screenshot", shot.string());

    engine->RunFrames(2);  // reaches 1: the last pass draws black
    EXPECT_FALSE(fade->enabled());
    ExpectRgbNear(target.Pixel(45, 80), Color(0, 0, 0, 1), "opaque");
    engine->Frame();  // the finished fade draws nothing
    ExpectRgbNear(target.Pixel(45, 80), bg, "after");
}

}  // namespace
}  // namespace hop::test

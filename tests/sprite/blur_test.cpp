// The blur effect: copies, their fade and their frames.
#include <gtest/gtest.h>

#include "hop/platform/render/shader.h"
#include "hop/sprite/blur_effect.h"
#include "sprite_fixture.h"

namespace hop::test {
namespace {

// Drives a BlurEffect on a looping six-frame sprite and reads back the copies it makes. SetUp
// shows frame 0 and adds the effect but runs no engine frame, so each test decides when the copies
// are prepared: by the first engine frame while enabled, or by ShowBlur. The fade is then stepped
// with chosen frame times and read from the copies' materials.
class BlurTest : public SpriteTest {
  protected:
    void SetUp() override {
        SpriteTest::SetUp();
        source = MakeSprite("Sprite", MakeAsset({6}, 10, AnimationFlags::EVENT_LOOP));
        source->SetFrame(0, 0, false);
        blur = source->gameObject()->AddComponent<BlurEffect>();
    }
    float Alpha(int i) {
        return blur->Clones()[static_cast<std::size_t>(i)]
            ->GetComponent<Renderer>()
            ->sharedMaterial->color()
            .a;
    }
    // Needs at least three copies; with fewer, Alpha would index past the end of Clones().
    void ExpectAlphas(float a0, float a1, float a2) {
        EXPECT_NEAR(Alpha(0), a0, 1e-5f);
        EXPECT_NEAR(Alpha(1), a1, 1e-5f);
        EXPECT_NEAR(Alpha(2), a2, 1e-5f);
    }
    Animation2D* source = nullptr;
    BlurEffect* blur = nullptr;
};

TEST_F(BlurTest, CopiesAreMadeOnceLargerFurtherAndWithTheOpacityShader) {
    engine->Frame(0.0f);
    ASSERT_TRUE(blur->Prepared());
    ASSERT_EQ(blur->Clones().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Animation2D* c = blur->Clones()[static_cast<std::size_t>(i)].get();
        // Copy 2, for example, sits at z 1.0 with scale 1.3.
        EXPECT_NEAR(c->transform()->localPosition().z, 0.5f * static_cast<float>(i), 1e-6f);
        EXPECT_NEAR(c->transform()->localScale().x, 1.1f + 0.1f * static_cast<float>(i), 1e-6f);
        auto mat = c->GetComponent<Renderer>()->sharedMaterial;
        EXPECT_NE(mat, source->EventsAsset->Materials[0]);  // a material of its own
        EXPECT_EQ(mat->shader, Shader::Find("2D/UnlitAlpha Opacity"));
    }
    ExpectAlphas(0, 0, 0);  // each run starts transparent
}

TEST_F(BlurTest, ShowBlurFadesInThenOutOverAndOver) {
    engine->Frame(0.0f);
    // The effect is already running after the first frame; hiding it here lets ShowBlur be seen
    // starting a new run from transparent.
    blur->HideBlur();
    EXPECT_FALSE(blur->enabled());
    EXPECT_FALSE(blur->Clones()[0]->gameObject()->activeSelf());
    blur->HideBlur();  // not running: nothing

    blur->ShowBlur();
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(blur->Clones()[2]->gameObject()->activeSelf());
    ExpectAlphas(0, 0, 0);
    EXPECT_FALSE(blur->IsFadeIn());

    const float dt = 1.0f / 6.0f;  // half a fade at Speed 3
    engine->Frame(dt);
    // The fade position is 3 x 1/6 = 0.5, so each copy has half its full alpha: 0.7, 0.6 and 0.5
    // become 0.35, 0.3 and 0.25.
    ExpectAlphas(0.35f, 0.3f, 0.25f);
    engine->Frame(dt);  // 1/3 s: at their colours
    ExpectAlphas(0.7f, 0.6f, 0.5f);
    blur->ShowBlur();   // running: does not restart the fade
    engine->Frame(dt);  // the fade turns once its position passes 1
    // IsFadeIn is false while the copies rise and true on the way down. The turning frame does not
    // carry its excess over, so the next frame lands half way down, not at fully transparent.
    EXPECT_TRUE(blur->IsFadeIn());
    engine->Frame(dt);
    ExpectAlphas(0.35f, 0.3f, 0.25f);
    engine->Frame(dt);
    ExpectAlphas(0, 0, 0);
}

TEST_F(BlurTest, CopiesFollowTheSourceFrameWithoutSignals) {
    engine->Frame(0.0f);
    int copySignals = 0;
    for (const auto& c : blur->Clones())
        c->FrameChanged +=
            Animation2DEventHandler::FromCallable([&](Animation2D*) { ++copySignals; });
    auto copyMat = blur->Clones()[0]->GetComponent<Renderer>()->sharedMaterial;
    source->Play(0);
    engine->Frame(0.4f);  // the source reaches frame 4
    // A frame of no length lets the copies catch up whatever the update order, without moving the
    // clip on.
    engine->Frame(0.0f);
    ASSERT_EQ(source->CurrentFrame, 4);
    for (const auto& c : blur->Clones()) EXPECT_EQ(c->CurrentFrame, 4);
    EXPECT_EQ(copySignals, 0);
    EXPECT_EQ(blur->Clones()[0]->GetComponent<Renderer>()->sharedMaterial, copyMat);
}

TEST_F(BlurTest, NoCopiesDestroyAndNeverPrepared) {
    // Never enabled: ShowBlur makes the copies first.
    blur->SetEnabled(false);
    engine->Frame(0.0f);
    EXPECT_FALSE(blur->Prepared());
    blur->ShowBlur();
    EXPECT_TRUE(blur->Prepared());
    EXPECT_EQ(blur->Clones().size(), 3u);
    engine->Frame(1.0f / 6.0f);
    ExpectAlphas(0.35f, 0.3f, 0.25f);

    GameObject* copy = blur->Clones()[0]->gameObject();
    // The Ref reads as null once the object is destroyed, where the raw pointer would dangle.
    Ref<GameObject> copyRef(copy);
    blur->DestroyBlur();
    engine->Frame(0.0f);
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(blur->enabled());
    LogCapture log;
    // After DestroyBlur, showing again logs one error and leaves the effect disabled.
    blur->ShowBlur();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);

    // BackgroundClones 0: nothing made, nothing shown.
    Animation2D* other = MakeSprite("Other", source->EventsAsset);
    other->SetFrame(0, 0, false);
    auto* none = other->gameObject()->AddComponent<BlurEffect>();
    none->BackgroundClones = 0;
    // Counted once the second sprite and its effect exist, so a rise would come from copies.
    const std::size_t objects = scene->objectCount();
    engine->Frame(0.1f);
    EXPECT_TRUE(none->Clones().empty());
    EXPECT_EQ(scene->objectCount(), objects);
}

}  // namespace
}  // namespace hop::test

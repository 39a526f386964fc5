// Keyframes on sprites, materials, cameras and audio, run by the scheduler through its shortcuts.
#include <gtest/gtest.h>

#include "hop/animate/animate.h"
#include "hop/animate/camera_audio_keyframes.h"
#include "hop/animate/control_keyframes.h"
#include "hop/animate/material_keyframes.h"
#include "hop/animate/sprite_keyframes.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/shader.h"
#include "sprite/sprite_fixture.h"

namespace hop::test {
namespace {

class MoreKeyframesTest : public SpriteTest {
  protected:
    void SetUp() override {
        SpriteTest::SetUp();
        animate = Make("Animate")->AddComponent<Animate>();
        // A frame of zero length passes before the test body, so it adds no time to the steps that
        // the tests count.
        engine->Frame(0.0f);
    }
    Animate* animate = nullptr;
};

TEST_F(MoreKeyframesTest, MusicFadeVolumesAndEnd) {
    auto* audio = Make("Music")->AddComponent<AudioSource>();
    audio->volume = 1;
    std::vector<int> finished;
    animate->Finished += AnimateEventHandler::FromCallable([&](int id) { finished.push_back(id); });
    animate->AudioFade(4, audio, 0, 1);
    // The fade is not linear. Progress grows by 0.25 a frame, but each step starts from the
    // current volume: 1 * 0.75 = 0.75, then 0.75 * 0.5 = 0.375, then 0.375 * 0.25 = 0.09375, then
    // 0. An interpolation from the first volume would give 0.75, 0.5, 0.25, 0.
    const float expected[] = {0.75f, 0.375f, 0.09375f, 0};
    for (float v : expected) {
        engine->Frame(0.25f);
        EXPECT_FLOAT_EQ(audio->volume, v);
    }
    // The fade ends in the frame in which its progress reaches 1; no extra frame is needed.
    EXPECT_EQ(finished, (std::vector<int>{4}));
}

TEST_F(MoreKeyframesTest, CameraSizeSettingsAndReplacement) {
    GameObject* camGo = Make("Main Camera");
    // The first CamSizeLerp below is given no camera, and its change must land on the camera
    // tagged here.
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;
    animate->CamSizeLerp(1, 5.005f, 1);  // within 0.01: ends at once, exactly
    engine->Frame(0.01f);
    // Tells arrival from an ordinary step: one step of 0.01 of the way would leave the size near
    // 5.00005.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.005f);
    EXPECT_FALSE(animate->IsPlaying(1));

    animate->CamSizeLerp(2, cam, 10, 1);
    animate->CamSizeLerp(3, cam, 3, 2);  // the same camera: replaces the first
    EXPECT_FALSE(animate->IsPlaying(2));
    // Rate 2 times 0.5 s makes a progress of 1, so the whole way from 5.005 to 3 is covered in one
    // frame.
    engine->Frame(0.5f);
    EXPECT_FALSE(animate->IsPlaying(3));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);

    // The flags choose which of the values are applied. Position and rotation are passed as well
    // but not selected, so the position must stay at zero.
    animate->StartKeyFrame(std::make_shared<CameraSettings>(
        5, cam, 30.0f, Vector3{1, 2, 3}, Quaternion::identity(), Vector3{2, 2, 2},
        CameraSettingsFlags::Fov | CameraSettingsFlags::Scale));
    engine->Frame(0.01f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 30);
    EXPECT_EQ(cam->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(cam->transform()->localPosition(), Vector3::zero());
    // Settings are applied in a single update and the keyframe is then over.
    EXPECT_FALSE(animate->IsPlaying(5));
}

TEST_F(MoreKeyframesTest, ColorLerpEndsOpaque) {
    auto mat = std::make_shared<Material>();
    mat->SetColor(Color{0, 0, 0, 1});
    // The target alpha of 0.2 is there to be ignored; the fade works on red, green and blue and
    // leaves the material opaque.
    animate->StartKeyFrame(
        std::make_shared<ColorLerp>(7, mat, Color{1, 0.5f, 0, 0.2f}, 1, nullptr));
    engine->Frame(0.5f);
    // At rate 1, half a second is half of the way from 0 to 1 in red.
    EXPECT_NEAR(mat->color().r, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(mat->color().a, 1);  // towards alpha 1, not 0.2
    engine->Frame(0.4f);
    EXPECT_TRUE(animate->IsPlaying(7));  // progress 0.9
    engine->Frame(0.1f);
    EXPECT_FALSE(animate->IsPlaying(7));
    // The last step writes the target colour itself, with alpha 1 in place of the 0.2 passed in.
    EXPECT_EQ(mat->color(), (Color{1, 0.5f, 0, 1}));
}

TEST_F(MoreKeyframesTest, TextureCrossFadeStartAndEndColours) {
    auto from = std::make_shared<Texture2D>(1, 1);
    auto to = std::make_shared<Texture2D>(1, 1);
    GameObject* go = Make("Panel");
    auto* r = go->AddComponent<MeshRenderer>();
    auto saved = std::make_shared<Material>();
    saved->SetMainTexture(from);
    // An unusual colour, so that the check at the end can tell a kept colour from a default white.
    saved->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
    r->sharedMaterial = saved;
    // The renderer borrows this material while the fade runs; the outcome is written to `saved`.
    auto fade = std::make_shared<Material>(Shader::Find("2D/Zbuf/UnlitAlphaMulti"));

    auto lerp = std::make_shared<TextureLerp>(1, go, fade, to, 2.0f);
    animate->StartKeyFrame(lerp);
    // Starting swaps the renderer's material at once, without waiting for a frame, and takes the
    // source texture from the material that was there.
    EXPECT_EQ(r->sharedMaterial, fade);
    EXPECT_EQ(lerp->Source, from);
    // The two alphas start outside 0 to 1, at 1.5 and -0.5.
    EXPECT_NEAR(fade->GetColor("_Color").a, 1.5f, 1e-6f);
    EXPECT_NEAR(fade->GetColor("_SubColor").a, -0.5f, 1e-6f);
    EXPECT_EQ(fade->GetTexture("_MainTex"), from);
    EXPECT_EQ(fade->GetTexture("_SubTex"), to);

    lerp->ReverseNow();  // swaps the textures, keeps the progress
    EXPECT_EQ(fade->GetTexture("_MainTex"), to);
    EXPECT_EQ(fade->GetTexture("_SubTex"), from);
    // A second reversal restores the first direction, so the fade below still ends on `to`.
    lerp->ReverseNow();

    // The cap of 60 frames, 3 s in all, keeps a fade that does not end from hanging the test.
    for (int i = 0; i < 60 && animate->IsPlaying(1); ++i) engine->Frame(0.05f);
    EXPECT_FALSE(animate->IsPlaying(1));
    EXPECT_NEAR(fade->GetColor("_SubColor").a, 1, 1e-6f);
    // On ending, the saved material returns to the renderer with the new texture and the colouring
    // shader, while its colour is unchanged.
    EXPECT_EQ(r->sharedMaterial, saved);
    EXPECT_EQ(saved->mainTexture(), to);
    EXPECT_EQ(saved->shader, Shader::Find("2D/Zbuf/UnlitAlphaColoring"));
    EXPECT_EQ(saved->color(), (Color{0.2f, 0.4f, 0.6f, 1}));

    // The tinted variant on the same material.
    saved->SetMainTexture(from);
    auto fade2 = std::make_shared<Material>(Shader::Find("2D/Zbuf/UnlitAlphaMulti"));
    auto tinted = std::make_shared<TextureLerpNoAlpha>(2, go, fade2, to, 2.0f, Color{1, 0, 0, 1});
    animate->StartKeyFrame(tinted);
    // This variant starts from other values than the plain fade: -0.5 and 0 instead of 1.5 and
    // -0.5.
    EXPECT_NEAR(fade2->GetColor("_Color").a, -0.5f, 1e-6f);
    EXPECT_NEAR(fade2->GetColor("_SubColor").a, 0, 1e-6f);
    for (int i = 0; i < 60 && animate->IsPlaying(2); ++i) engine->Frame(0.05f);
    EXPECT_NEAR(fade2->GetColor("_SubColor").a, 1, 1e-6f);
    // Here the tint replaces the saved colour, whereas the plain fade left it alone.
    EXPECT_EQ(saved->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(r->sharedMaterial, saved);
}

TEST_F(MoreKeyframesTest, PlayAnimation2DEndsAfterTheClipAndStopsItAgain) {
    Animation2D* a = MakeSprite("Sprite", MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE));
    int spriteFinished = 0, frameCalls = 0;
    // Counts the sprite's own event, which is separate from the scheduler's Finished collected
    // below.
    a->Finished += Animation2DEventHandler::FromCallable([&](Animation2D*) { ++spriteFinished; });
    std::vector<int> finished;
    animate->Finished += AnimateEventHandler::FromCallable([&](int id) { finished.push_back(id); });

    animate->StartKeyFrame(std::make_shared<PlayAnimation2DKeyFrame>(
        9, a, 0, 1, Animation2DEventHandler::FromCallable([&](Animation2D*) { ++frameCalls; })));
    EXPECT_TRUE(a->IsPlaying());
    // Four steps of 0.1 s are enough for the clip to play out, and the frame callback must have
    // fired just once by then.
    for (int i = 0; i < 4; ++i) engine->Frame(0.1f);
    EXPECT_EQ(frameCalls, 1);
    EXPECT_FALSE(a->IsPlaying());
    // After this step the keyframe must have noticed that the sprite stopped, and the scheduler
    // must have announced it.
    engine->Frame(0.1f);
    EXPECT_EQ(finished, (std::vector<int>{9}));
    EXPECT_EQ(spriteFinished, 2);  // its own end, then the keyframe's Stop(true)

    // On a sprite that is already playing, the restart clears the callback just set.
    frameCalls = 0;
    // The sprite must already be playing when the keyframe starts; that is the only difference
    // from the first run, in which the callback did fire.
    a->Play(0);
    animate->StartKeyFrame(std::make_shared<PlayAnimation2DKeyFrame>(
        10, a, 0, 1, Animation2DEventHandler::FromCallable([&](Animation2D*) { ++frameCalls; })));
    for (int i = 0; i < 4; ++i) engine->Frame(0.1f);
    EXPECT_EQ(frameCalls, 0);

    animate->PlayAnimation2D(11, a, 0);
    animate->Stop(11);  // stopping the keyframe stops the sprite
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(MoreKeyframesTest, SpriteRotationPointAndVisibility) {
    Animation2D* a = MakeSprite("Sprite", MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE));
    // Puts the sprite on frame 1, so the check after the rotation can show that turning it leaves
    // the shown frame alone.
    a->SetFrame(0, 1, false);
    // Rate 5 times 0.1 s is 0.5, hence 45 of the 90 degrees after one frame.
    animate->AnnRotateTo(1, a, 90, 5);
    engine->Frame(0.1f);  // half of the way from 0
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 45, 1e-3f);
    for (int i = 0; i < 100 && animate->IsPlaying(1); ++i) engine->Frame(0.1f);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 90, 1e-3f);
    EXPECT_EQ(a->CurrentFrame, 1);

    auto move = std::make_shared<MoveToAnimation2DKeyFrame>(2, a, Vector2{10, 0}, 1);
    animate->StartKeyFrame(move);
    engine->Frame(0.5f);
    // The keyframe works out the position, halfway from 0 to 10, and keeps it in `TargetPos` for
    // others to read.
    EXPECT_EQ(move->TargetPos, (Vector2{5, 0}));
    EXPECT_EQ(a->transform()->localPosition(), Vector3::zero());  // the sprite is not moved

    auto hide = std::make_shared<SetVisibleAnimation2D>(a, false);
    // The group runs its commands as it is started: the object is hidden although no frame
    // follows.
    animate->StartKeyFrame(
        std::make_shared<CommandGroupKeyFrame>(3, std::vector<std::shared_ptr<ICommand>>{hide}));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // A command can also be executed directly, without a keyframe or the scheduler.
    SetVisibleAnimation2D(a, true).Execute();
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

}  // namespace
}  // namespace hop::test

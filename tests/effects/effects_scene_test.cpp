// The effects components set up from scene data, under the field names scene files use.
#include "common/engine_fixture.h"
#include "hop/effects/fade_effects.h"
#include "hop/effects/micro_sound_system.h"
#include "hop/platform/data/scene_loader.h"

namespace hop::test {
namespace {

using EffectsSceneTest = EngineTest;

// Loads both components from JSON and then uses them, so a field that was not read shows up in
// behaviour as well as in its value. Object references name other objects of the same scene.
TEST_F(EffectsSceneTest, FadeAndSoundSystemComeFromSceneData) {
    engine->SetScene(SceneLoader::LoadText(R"({ "names": ["t"], "objects": [
        { "name": "S0", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
        { "name": "S1", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
        { "name": "Sound", "components": [ { "type": "MicroSoundSystem",
            "AudioSources": [ { "object": "S0" }, { "object": "S1" } ],
            "AudioClips": [ { "asset": "sounds/jump" }, { "asset": "sounds/score" } ] } ] },
        { "name": "Fade", "components": [ { "type": "FadeEffects", "FadeSpeed": 2 } ] } ] })",
                                           "effects.json"));
    engine->Frame();
    MicroSoundSystem* sound = MicroSoundSystem::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->AudioSources.size(), 2u);
    // Clips are keyed by the last part of the asset path: "sounds/jump" becomes "jump".
    EXPECT_EQ(sound->Clips.count("jump"), 1u);
    EXPECT_EQ(sound->Clips.count("score"), 1u);
    EXPECT_TRUE(sound->Play("score"));
    // After one clip has been played, the second source is the one handed out.
    EXPECT_EQ(sound->GetAudioSource(), sound->AudioSources[1].get());

    FadeEffects* fade = FadeEffects::Instance();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->FadeSpeed, 2.0f);
    fade->FadeOut();
    engine->Frame();
    // One frame of 1/60 s at FadeSpeed 2 adds 2/60 to a starting alpha of 0.5, about 0.533.
    EXPECT_FLOAT_EQ(fade->Alpha, 0.5f + 2.0f / 60.0f);
}

}  // namespace
}  // namespace hop::test

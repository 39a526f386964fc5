// Audio sources on the silent recording backend: durations on the game clock, one-shots,
// loops, pause, volume, and clips loaded from the synthesised assets.
#include "hop/platform/audio/audio_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/engine_fixture.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/data/scene_loader.h"

namespace hop::test {
namespace {

// Plays clips through an AudioSource on an engine whose frame is fixed at 0.1 s, then compares the
// source's own state with what the recording backend logged. The base SetUp has to run first,
// because the recorder check and the later lines need the engine it prepares. Sound time moves
// only when a test runs frames, so clip lengths are chosen against multiples of 0.1 s. The later
// tests load clips from assets through a scene, and check that a missing sound or an unsuitable
// file raises an error that names it.
class AudioTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        rec = AudioSystem::Recorder();
        ASSERT_NE(rec, nullptr);
        engine->SetFrameTime(0.1f);
        source = Make("jump")->AddComponent<AudioSource>();
    }
    RecordingAudioBackend* rec = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OverlappingOneShotsKeepTheSourcePlayingUntilTheLastEnds) {
    auto clip = AudioClip::Silent("hop", 0.5f);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(clip);         // t = 0, ends at 0.5
    engine->RunFrames(3);              // t = 0.3
    source->PlayOneShot(clip, 0.5f);   // ends at 0.8
    EXPECT_EQ(source->clip, nullptr);  // one-shots leave the clip alone
    engine->RunFrames(3);              // t = 0.6: the first has ended
    EXPECT_TRUE(source->isPlaying());
    engine->RunFrames(1);  // t = 0.7
    EXPECT_TRUE(source->isPlaying());
    engine->RunFrames(2);  // t = 0.9
    EXPECT_FALSE(source->isPlaying());
    // Records stay after their voices have ended, so both starts can still be read here; the
    // assert guards the indexing below.
    ASSERT_EQ(rec->records().size(), 2u);
    EXPECT_EQ(rec->records()[0].clip, "hop");
    EXPECT_EQ(rec->records()[0].source, "jump");
    EXPECT_TRUE(rec->records()[1].oneShot);
    EXPECT_FLOAT_EQ(rec->records()[1].volume, 0.5f);
    // The start time is the sum of three 0.1 s frames, so it is compared with a tolerance.
    EXPECT_NEAR(rec->records()[1].time, 0.3f, 1e-5);
}

TEST_F(AudioTest, PlayLoopPauseAndStop) {
    source->clip = AudioClip::Silent("bg", 0.25f);
    source->loop = true;
    source->Play();
    // Ten frames last 1.0 s, four times the 0.25 s clip, so only looping can keep the source
    // playing.
    engine->RunFrames(10);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Not looping: a pause holds the remaining time.
    source->loop = false;
    // The length falls between frame ends, so rounding cannot decide the result. After 0.2 s
    // played, 0.15 s remains; the ten paused frames use none of it. One more frame reaches 0.3 s,
    // still playing, and the next reaches 0.4 s, past the end.
    source->clip = AudioClip::Silent("ding", 0.35f);
    source->Play();
    engine->RunFrames(2);  // 0.2 played
    source->Pause();
    engine->RunFrames(10);
    source->UnPause();
    engine->RunFrames(1);
    EXPECT_TRUE(source->isPlaying());
    engine->RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisablingTheSourceStopsItAndVolumeFollows) {
    // Ten seconds is far longer than the few frames run here, so no voice ends by itself.
    source->clip = AudioClip::Silent("bg", 10);
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot(AudioClip::Silent("x", 10).get(), 0.5f);
    // Both voices must follow the new value: the clip goes to 0.4 and the one-shot to 0.4 * 0.5 =
    // 0.2.
    source->volume = 0.4f;
    engine->Frame();
    EXPECT_FLOAT_EQ(rec->VolumeOf(1), 0.4f);  // the clip
    EXPECT_FLOAT_EQ(rec->VolumeOf(2), 0.2f);  // the one-shot keeps its scale
    // Muting brings the voice's volume to zero but does not stop it, so the source still counts as
    // playing.
    source->mute = true;
    engine->Frame();
    EXPECT_FLOAT_EQ(rec->VolumeOf(1), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    // Disabling ends the one-shot as well as the clip, which is why no active voice may remain.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(rec->activeVoices(), 0);
}

TEST_F(AudioTest, ManyOneShotsCutTheOldest) {
    auto clip = AudioClip::Silent("tick", 5);
    for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i) source->PlayOneShot(clip);
    EXPECT_EQ(rec->activeVoices(), AudioSource::kMaxOneShots);
    // The play count includes every start, also those since cut, while the active voices stay at
    // the limit.
    EXPECT_EQ(rec->playCount(), static_cast<std::size_t>(AudioSource::kMaxOneShots + 3));
    // A null clip starts no voice and adds nothing to the count.
    source->PlayOneShot(static_cast<AudioClip*>(nullptr));  // nothing to play
    EXPECT_EQ(rec->playCount(), static_cast<std::size_t>(AudioSource::kMaxOneShots + 3));
}

TEST_F(AudioTest, SceneSourcesLoadSynthesisedClipsAndPlayOnAwake) {
    const char* text = R"({ "names": ["sounds"], "objects": [ { "name": "Sound", "children": [
        { "name": "bgsound", "components": [ { "type": "AudioSource", "clip": { "asset": "sounds/bgsound" }, "loop": true } ] },
        { "name": "jump", "components": [ { "type": "AudioSource", "clip": { "asset": "sounds/jump" }, "playOnAwake": false } ] } ] } ] })";
    engine->SetScene(SceneLoader::LoadText(text, "sounds.json"));
    // Only the first source starts with the scene: it leaves playOnAwake out, while the second
    // sets it to false.
    ASSERT_EQ(rec->records().size(), 1u);
    EXPECT_EQ(rec->records()[0].clip, "bgsound");
    EXPECT_TRUE(rec->records()[0].loop);
    auto* jump = GameObject::Find("Sound/jump")->GetComponent<AudioSource>();
    ASSERT_NE(jump->clip, nullptr);
    EXPECT_GT(jump->clip->length(), 0.05f);
    EXPECT_LT(jump->clip->length(), 1.0f);
    jump->Play();
    EXPECT_TRUE(jump->isPlaying());
    EXPECT_EQ(rec->CountOf("jump"), 1u);
}

TEST_F(AudioTest, MissingOrBrokenSoundIsAClearError) {
    // A direct load throws AssetError; the same missing asset met inside a scene must surface as
    // LoadError and still name the sound.
    EXPECT_THROW(Assets::Load<AudioClip>("sounds/no-such-sound"), AssetError);
    const char* text = R"({ "names": ["s"], "objects": [ { "name": "a", "components": [
        { "type": "AudioSource", "clip": { "asset": "sounds/no-such-sound" } } ] } ] })";
    try {
        SceneLoader::LoadText(text, "s.json");
        FAIL() << "loaded a scene with a missing sound";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-sound"), std::string::npos) << e.what();
    }
}

// A FIFO named as a sound file is refused at once, naming the file, instead of waiting for a
// writer.
TEST(AudioClipFile, AFifoIsRefusedWithoutBlocking) {
    // The process id keeps test processes running at the same time from sharing a path.
    const std::filesystem::path pipe = std::filesystem::temp_directory_path() /
                                       ("hop-sound-" + std::to_string(::getpid()) + ".wav");
    // A leftover from an earlier run would make mkfifo fail, since it does not replace an existing
    // path.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    try {
        AudioClip::LoadFile(pipe.string());
        // Unlike FAIL, this does not return from the test, so the pipe is still removed below.
        ADD_FAILURE() << "a FIFO loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(pipe.string() + ": not a regular file"),
                  std::string::npos)
            << e.what();
    }
    std::filesystem::remove(pipe);
}

}  // namespace
}  // namespace hop::test

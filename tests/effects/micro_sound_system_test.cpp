#include "hop/effects/micro_sound_system.h"

#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "hop/platform/audio/audio_system.h"

namespace hop::test {
namespace {

class MicroSoundSystemTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        jump = AudioClip::Silent("jump", 0.5f);
        point = AudioClip::Silent("point", 0.25f);
        for (const char* name : {"Source0", "Source1", "Source2"}) {
            auto* s = Make(name)->AddComponent<AudioSource>();
            s->playOnAwake = false;
            sources.push_back(s);
        }
    }
    // A sound system set up before it is enabled; `clips` registered at start.
    MicroSoundSystem* MakeSystem(std::vector<std::shared_ptr<AudioClip>> clips,
                                 const char* name = "Sound") {
        GameObject* go = Make(name);
        go->SetActive(false);
        auto* sys = go->AddComponent<MicroSoundSystem>();
        for (AudioSource* s : sources) sys->AudioSources.push_back(s);
        sys->AudioClips = std::move(clips);
        go->SetActive(true);
        return sys;
    }
    // The names of the objects whose sources started the plays recorded so far.
    std::vector<std::string> PlayedOn() const {
        std::vector<std::string> out;
        for (const PlayRecord& r : AudioSystem::Recorder()->records())
            out.push_back(r.source + ":" + r.clip);
        return out;
    }
    std::shared_ptr<AudioClip> jump, point;
    std::vector<AudioSource*> sources;
};

TEST_F(MicroSoundSystemTest, StartRegistersClipsAndLogsEachOne) {
    LogCapture log;
    auto* sys = MakeSystem({jump, point});
    engine->Frame();
    EXPECT_EQ(log.texts(LogLevel::Info),
              (std::vector<std::string>{"INITIALIZATION", "Adding jump", "Adding point"}));
    EXPECT_EQ(sys->Clips.size(), 2u);
    EXPECT_EQ(MicroSoundSystem::Instance(), sys);
}

TEST_F(MicroSoundSystemTest, FirstClipOfANameWins) {
    auto other = AudioClip::Silent("jump", 2.0f);
    auto* sys = MakeSystem({jump, other});
    engine->Frame();
    ASSERT_EQ(sys->Clips.size(), 1u);
    EXPECT_EQ(sys->Clips.at("jump"), jump);
    LogCapture log;
    sys->AddClips({other, point});
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Adding jump", "Adding point"}));
    EXPECT_EQ(sys->Clips.at("jump"), jump);
    EXPECT_EQ(sys->Clips.at("point"), point);
}

TEST_F(MicroSoundSystemTest, PlaysOnFirstFreeSourceAsOneShot) {
    auto* sys = MakeSystem({jump, point});
    sources[0]->clip = point;  // a source's own clip is left alone by one-shots
    engine->Frame();
    EXPECT_TRUE(sys->Play("jump"));
    EXPECT_TRUE(sys->Play("point"));
    EXPECT_EQ(sys->GetAudioSource(), sources[2]);
    EXPECT_EQ(PlayedOn(), (std::vector<std::string>{"Source0:jump", "Source1:point"}));
    EXPECT_TRUE(AudioSystem::Recorder()->records()[0].oneShot);
    EXPECT_EQ(sources[0]->clip, point);

    // After 0.3 s the point clip on Source1 has ended, the jump on Source0 still sounds: the next
    // play goes to Source1, ahead of the idle Source2.
    for (int i = 0; i < 18; ++i) engine->Frame();
    EXPECT_TRUE(sys->Play("point"));
    EXPECT_EQ(PlayedOn().back(), "Source1:point");
    // Once every sound is over, the first source is free again.
    for (int i = 0; i < 60; ++i) engine->Frame();
    EXPECT_EQ(sys->GetAudioSource(), sources[0]);
    EXPECT_TRUE(sys->Play("point"));
    EXPECT_EQ(PlayedOn().back(), "Source0:point");
}

TEST_F(MicroSoundSystemTest, BusyPoolAndUnknownNamesPlayNothing) {
    auto* sys = MakeSystem({jump});
    engine->Frame();
    EXPECT_FALSE(sys->Play("missing"));
    EXPECT_FALSE(sys->Play(""));
    EXPECT_TRUE(AudioSystem::Recorder()->records().empty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sys->Play("jump"));
    EXPECT_EQ(sys->GetAudioSource(), nullptr);
    EXPECT_FALSE(sys->Play("jump"));
    EXPECT_EQ(AudioSystem::Recorder()->records().size(), 3u);

    // A source that has gone (destroyed object) is never chosen.
    for (int i = 0; i < 60; ++i) engine->Frame();
    DestroyImmediate(sources[0]->gameObject());
    EXPECT_EQ(sys->GetAudioSource(), sources[1]);
}

TEST_F(MicroSoundSystemTest, InstanceInitialisesWhatItFindsAndReportsAbsence) {
    {
        LogCapture log;
        EXPECT_EQ(MicroSoundSystem::Instance(), nullptr);
        EXPECT_EQ(log.texts(LogLevel::Info),
                  (std::vector<std::string>{
                      "Could not locate an MicroSoundSystem object. You have to have "
                      "exactly one MicroSoundSystem in the scene. (scene \"test\")"}));
    }
    auto* first = MakeSystem({jump});
    LogCapture log;
    EXPECT_EQ(MicroSoundSystem::Instance(),
              first);  // found before its first frame: initialised now
    EXPECT_EQ(first->Clips.size(), 1u);
    EXPECT_EQ(MicroSoundSystem::Instance(), first);  // cached: no second initialisation
    auto* second = MakeSystem({point}, "Sound2");
    engine->Frame();  // both start; the one that starts last becomes the instance
    EXPECT_EQ(MicroSoundSystem::Instance(), second);
    EXPECT_EQ(log.Count("INITIALIZATION"), 3u);
    EXPECT_EQ(first->Clips.size(), 1u);
    DestroyImmediate(second->gameObject());
    EXPECT_EQ(MicroSoundSystem::Instance(), first);
}

TEST_F(MicroSoundSystemTest, UnsetClipIsReportedAndSkipped) {
    LogCapture log;
    auto* sys = MakeSystem({nullptr, jump});
    engine->Frame();
    EXPECT_EQ(sys->Clips.size(), 1u);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(sys->Play("jump"));
}

}  // namespace
}  // namespace hop::test

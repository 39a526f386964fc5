// What the player hears, from the mixed output the recording backend keeps: no clicks when a
// sound stops, pauses, is switched off or is cut by a scene change; no clipping when effects
// overlap; the music at its level; silence while the window has no focus.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "game/gamescene.h"
#include "game/sound_setting.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/audio/soft_mixer.h"
#include "hop/platform/window/window.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

// A 440 Hz tone at -6 dBFS: its largest step between samples is 0.031 of full scale.
std::shared_ptr<AudioClip> Tone(float seconds) {
    const int n = static_cast<int>(seconds * SoftMixer::kRate);
    std::vector<int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<int16_t>(
            std::lround(0.5 * 32767 * std::sin(2 * M_PI * 440.0 * i / SoftMixer::kRate)));
    return AudioClip::Create("tone", std::move(s), 1, SoftMixer::kRate);
}

class Sound : public SceneTest {
  protected:
    void SetUp() override { RecordingAudioBackend::captureFromStart = true; }
    void TearDown() override {
        RecordingAudioBackend::captureFromStart = false;
        AudioSource::muteAll = false;
        AudioSystem::musicVolume = AudioSystem::effectsVolume = 1;
        Application::SetFocused(true);
        SceneTest::TearDown();
    }
    RecordingAudioBackend& rec() { return *AudioSystem::Recorder(); }
    // A source of its own in the running scene.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        GameObject* go = GameObject::Create("tone", engine->activeScene());
        auto* a = go->AddComponent<AudioSource>();
        a->playOnAwake = false;
        a->clip = std::move(clip);
        a->loop = loop;
        return a;
    }
    // Where the capture has got to: what is heard from now on starts there.
    std::size_t Mark() { return rec().captured().size(); }
    // The captured left channel from `mark`, `skip` seconds later on, as floats.
    std::vector<float> Left(std::size_t mark = 0, float skip = 0) const {
        const auto& c = AudioSystem::Recorder()->captured();
        std::vector<float> out;
        for (std::size_t i = mark + 2 * static_cast<std::size_t>(skip * SoftMixer::kRate);
             i < c.size(); i += 2)
            out.push_back(static_cast<float>(c[i]) / 32767.0f);
        return out;
    }
    static float LargestStep(const std::vector<float>& s) {
        float most = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            most = std::max(most, std::fabs(s[i] - s[i - 1]));
        return most;
    }
    static float Peak(const std::vector<float>& s) {
        float most = 0;
        for (float v : s) most = std::max(most, std::fabs(v));
        return most;
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return s.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    void Focus(bool on) { NotifyApplicationFocus(*engine, on); }
};

TEST_F(Sound, EveryWayASoundEndsFadesWithoutAClick) {
    struct Case {
        const char* how;
        std::function<void(Sound&, AudioSource&)> end;
    } cases[] = {
        {"stopped", [](Sound&, AudioSource& a) { a.Stop(); }},
        {"paused", [](Sound&, AudioSource& a) { a.Pause(); }},
        {"switched off", [](Sound&, AudioSource&) { SoundSetting::Set(false); }},
        {"cut by a scene change", [](Sound&, AudioSource&) { SceneManager::LoadScene("menu"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Start("menu");
        SoundSetting::Set(true);
        AudioSource* a = Source(Tone(2));
        const std::size_t from = Mark();
        a->Play();
        // A frame is 7 1/3 periods: here the tone is far from a zero crossing for every case.
        engine->RunFrames(19);
        c.end(*this, *a);
        engine->RunFrames(10);
        const std::vector<float> heard = Left(from);
        ASSERT_GT(heard.size(), 20000u);
        EXPECT_NEAR(Peak(heard), 0.5f, 0.01f) << "the tone at its level";
        EXPECT_LE(LargestStep(heard), 0.05f);
        // The tone is gone by the end (the menu plays nothing of its own).
        const std::vector<float> tail(heard.end() - 200, heard.end());
        EXPECT_LT(Peak(tail), 1e-3f);
    }
    // Resumed, the tone fades back in where it was.
    Start("menu");
    AudioSource* a = Source(Tone(2));
    const std::size_t from = Mark();
    a->Play();
    engine->RunFrames(10);
    a->Pause();
    engine->RunFrames(5);
    a->UnPause();
    engine->RunFrames(10);
    EXPECT_LE(LargestStep(Left(from)), 0.05f);
    EXPECT_NEAR(Peak(Left(from, 0.3f)), 0.5f, 0.01f);
}

TEST_F(Sound, OverlappingEffectsNeverClip) {
    Start("menu");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) sources.push_back(Source(Tone(1)));
    for (AudioSource* a : sources) a->Play();  // eight tones in phase: 4.0 of full scale summed
    engine->RunFrames(30);
    const auto& c = rec().captured();
    ASSERT_FALSE(c.empty());
    int16_t most = 0;
    for (int16_t v : c) most = std::max<int16_t>(most, static_cast<int16_t>(std::abs(v)));
    EXPECT_LE(most, static_cast<int16_t>(SoftMixer::kLimit * 32767 + 1)) << "the limiter holds";
    EXPECT_GT(most, static_cast<int16_t>(0.8f * 32767)) << "and the sound is loud";
}

TEST_F(Sound, TheMusicPlaysAtItsLevel) {
    Start("gamePlay");  // the music starts with the scene; nothing else sounds before a tap
    engine->RunFrames(300);
    const float rms = Rms(Left(0, 0.5f));
    ASSERT_GT(rms, 0);
    EXPECT_NEAR(20 * std::log10(rms), -18, 2) << "dBFS RMS";
}

// The player's volumes scale each bus: music at half is 6 dB down, effects at 0 are silent.
TEST_F(Sound, TheVolumesSetMusicAndEffectsApart) {
    Start("gamePlay", RuntimePlatform::Desktop, {{"music_volume", 50}, {"effects_volume", 0}});
    const std::size_t from = Mark();
    Source(Tone(1))->Play();
    engine->RunFrames(300);
    EXPECT_NEAR(20 * std::log10(Rms(Left(from, 0.5f))), -24, 2) << "the music alone, at half";
}

TEST_F(Sound, LosingTheFocusSilencesTheMusicInEveryState) {
    struct Case {
        const char* state;
        std::function<void()> reach;
    } cases[] = {
        {"menu", [this] { Start("menu"); }},
        {"start sign", [this] { Start("gamePlay"); }},
        {"game-over popup",
         [this] {
             beforeLoad = [] { gamescene::isGameStart = true; };
             Start("gamePlay");
             beforeLoad = nullptr;
             for (int i = 0; i < 3600 && !gamescene::isGameOver; ++i) engine->Frame();
             ASSERT_TRUE(gamescene::isGameOver);
             engine->RunFrames(150);  // the popup is up and the crash's sound is over
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.reach();
        const std::size_t lost = Mark();
        Focus(false);
        engine->RunFrames(30);
        EXPECT_LT(Peak(Left(lost, 0.05f)), 1e-4f) << "silent while the window has no focus";
        const std::size_t back = Mark();
        Focus(true);
        engine->RunFrames(30);
        if (std::string(c.state) != "menu") {
            EXPECT_GT(Peak(Left(back, 0.1f)), 0.05f) << "the music comes back with the focus";
        }
    }
}

}  // namespace
}  // namespace hop::test

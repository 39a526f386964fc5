// The game's mixer on its own: clips brought to their bus's level, and a render that allocates
// nothing.
#include "hop/platform/audio/soft_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/alloc_counter.h"
#include "hop/platform/audio/audio_clip.h"

namespace hop {
namespace {

std::shared_ptr<AudioClip> Sine(float amplitude, float seconds = 1) {
    const int n = static_cast<int>(seconds * SoftMixer::kRate);
    std::vector<int16_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * M_PI * 220.0 * i / SoftMixer::kRate)));
    return AudioClip::Create("sine", std::move(s), 1, SoftMixer::kRate);
}

// Peak and RMS of the left channel over `frames`, after the fade-in.
std::pair<float, float> Levels(SoftMixer& m, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    m.RenderFloat(out.data(), 2048);  // the fade-in
    m.RenderFloat(out.data(), frames);
    float peak = 0;
    double sum = 0;
    for (int i = 0; i < frames; ++i) {
        peak = std::max(peak, std::fabs(out[2 * static_cast<std::size_t>(i)]));
        sum += out[2 * static_cast<std::size_t>(i)] * out[2 * static_cast<std::size_t>(i)];
    }
    return {peak, static_cast<float>(std::sqrt(sum / frames))};
}

TEST(SoftMixer, MusicPlaysAtItsRmsAndEffectsPeakAtMinusSixDb) {
    struct Case {
        float amplitude;
        bool loop;  // music
        float volume;
        float peak, rms;  // expected; 0: not checked
    } cases[] = {
        // Quiet music is brought up.
        {.amplitude = 0.05f, .loop = true, .volume = 1, .peak = 0, .rms = SoftMixer::kMusicRms},
        // Loud music down.
        {.amplitude = 0.8f, .loop = true, .volume = 1, .peak = 0, .rms = SoftMixer::kMusicRms},
        {.amplitude = 0.5f,
         .loop = true,
         .volume = 0.5f,
         .peak = 0,
         .rms = SoftMixer::kMusicRms * 0.5f},
        // A loud effect is brought down.
        {.amplitude = 0.9f, .loop = false, .volume = 1, .peak = SoftMixer::kEffectPeak, .rms = 0},
        // A quiet one is left as it is.
        {.amplitude = 0.2f, .loop = false, .volume = 1, .peak = 0.2f, .rms = 0},
    };
    for (const Case& c : cases) {
        SoftMixer m;
        auto clip = Sine(c.amplitude);
        ASSERT_NE(m.Play(*clip, c.volume, c.loop), 0u);
        const auto [peak, rms] = Levels(m, 8192);
        if (c.peak > 0) {
            EXPECT_NEAR(peak, c.peak, 0.01f) << c.amplitude;
        }
        if (c.rms > 0) {
            EXPECT_NEAR(rms, c.rms, 0.005f) << c.amplitude;
        }
    }
}

TEST(SoftMixer, RenderingAllocatesNothing) {
    SoftMixer m;
    auto music = Sine(0.3f, 0.5f), effect = Sine(0.9f, 0.05f);
    const VoiceId song = m.Play(*music, 1, true);
    std::vector<int16_t> out(2 * 1024);
    m.Play(*effect, 1, false);  // a clip's samples are converted at its first play
    m.Render(out.data(), 1024);
    test::AllocCounter count;
    for (int i = 0; i < 50; ++i) {
        if (i % 10 == 0) m.Play(*effect, 1, false);
        if (i == 25) m.SetPaused(song, true);
        if (i == 30) m.SetPaused(song, false);
        m.SetBusGain(SoftMixer::Bus::Music, i % 2 ? 1.0f : 0.5f);
        m.Render(out.data(), 1024);
    }
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop

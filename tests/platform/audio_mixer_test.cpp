// The mixer backend loads its library when a device opens, and plays through it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer_backend.h"

namespace hop {
namespace {

bool MixerMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libSDL2_mixer") != std::string::npos;
}

TEST(MixerBackend, LoadsTheMixerOnlyWhenADeviceOpensAndPlaysThroughIt) {
    // The test runs with the dummy audio driver (see tests/CMakeLists.txt).
    ASSERT_FALSE(MixerMapped()) << "the mixer library is mapped before any device opened";
    auto clip = AudioClip::Silent("quiet", 0.5f);
    {
        auto backend = MixerAudioBackend::Open();
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(MixerMapped());
        const VoiceId v = backend->Play(*clip, 0.5f, true);
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(backend->IsPlaying(v));
        backend->SetPaused(v, true);
        backend->SetVolume(v, 1.0f);
        backend->Stop(v);
        EXPECT_FALSE(backend->IsPlaying(v));
    }
    // The clip's converted samples outlive the device and are freed through the library.
    clip.reset();
    SDL_Quit();
}

}  // namespace
}  // namespace hop

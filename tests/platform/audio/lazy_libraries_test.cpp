// Libraries only some runs need are loaded when first used, not at start: the mixer when an audio
// device opens, the HTTP client module when a board server is first reached.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hop/platform/audio/audio_clip.h"
#include "hop/platform/audio/mixer_backend.h"
#include "hop/platform/services/http_client.h"

namespace hop {
namespace {

bool Mapped(const char* library) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}
bool MixerMapped() { return Mapped("libSDL2_mixer"); }

TEST(MixerBackend, LoadsTheMixerOnlyWhenADeviceOpensAndPlaysThroughIt) {
    // The test runs with the dummy audio driver (see tests/CMakeLists.txt).
    // Each test runs in its own process under ctest; run together, an earlier test may have
    // opened a device already.
    if (MixerMapped()) GTEST_SKIP() << "a device was opened earlier in this process";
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

TEST(HttpClientModule, LoadsOnFirstConnectAndReportsAnUnreachableServer) {
    if (Mapped("libhop_http")) GTEST_SKIP() << "a client was made earlier in this process";
    for (const char* lib : {"libcpp-httplib", "libssl", "libcrypto"})
        ASSERT_FALSE(Mapped(lib)) << lib << " is mapped before any client was made";
    std::string why;
    // Port 1 on the loopback: nothing listens there.
    auto http = HttpClient::Connect("http://127.0.0.1:1", HttpClient::Timeouts{1, 1, 1}, &why);
    ASSERT_NE(http, nullptr) << why;
    EXPECT_TRUE(Mapped("libhop_http"));
    EXPECT_FALSE(http->Get("/v1/boards/x").has_value());
    EXPECT_FALSE(http->Post("/v1/boards/x/runs", "{}", "application/json").has_value());
}

}  // namespace
}  // namespace hop

#include "hop/platform/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "hop/platform/audio/soft_mixer.h"
#include "hop/platform/base/debug.h"

namespace hop {
namespace {
// The mixer's entry points the backend uses. Natively the library is loaded when the first audio
// device opens, not at start: it pulls in some thirty decoder and synthesiser libraries that a
// headless, muted or silent run never needs (a tenth of a start's time). The browser build links
// it statically.
struct MixerApi {
    int (*OpenAudio)(int, Uint16, int, int);
    void (*CloseAudio)();
    int (*QuerySpec)(int*, Uint16*, int*);
    void (*HookMusic)(void (*)(void*, Uint8*, int), void*);
};

#ifdef __EMSCRIPTEN__
const MixerApi* Mixer(std::string*) {
    static const MixerApi api{&Mix_OpenAudio, &Mix_CloseAudio, &Mix_QuerySpec, &Mix_HookMusic};
    return &api;
}
#else
template <typename F>
bool Bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return fn != nullptr;
}

// Loads the library once per process and keeps it (chunks freed late still need it). Null, with
// the reason in `why`, when it or one of its functions is missing.
const MixerApi* Mixer(std::string* why) {
    static MixerApi api;
    static std::string error;
    static const bool loaded = [] {
        void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!lib) {
            error = SDL_GetError();
            return false;
        }
        const bool all = Bind(lib, "Mix_OpenAudio", api.OpenAudio) &&
                         Bind(lib, "Mix_CloseAudio", api.CloseAudio) &&
                         Bind(lib, "Mix_QuerySpec", api.QuerySpec) &&
                         Bind(lib, "Mix_HookMusic", api.HookMusic);
        if (!all) error = SDL_GetError();
        return all;
    }();
    if (!loaded && why) *why = error;
    return loaded ? &api : nullptr;
}
#endif

// The device's buffer, filled by the game's mixer (the mixer library's own channels stay unused).
void FillFromMixer(void* mixer, Uint8* stream, int len) {
    static_cast<SoftMixer*>(mixer)->Render(reinterpret_cast<int16_t*>(stream), len / 4);
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    std::string why;
    const MixerApi* mix = Mixer(&why);
    if (!mix) {
        Debug::LogWarning("audio: the mixer library does not load (" + why + "); playing silently");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("audio: no audio subsystem (") + SDL_GetError() +
                          "); playing silently");
        return nullptr;
    }
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("audio: no audio device (") + Mix_GetError() +
                          "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mix->QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 2) {
        Debug::LogWarning("audio: the device is not 16-bit stereo; playing silently");
        mix->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->mixer_ = std::make_unique<SoftMixer>(frequency);
    mix->HookMusic(&FillFromMixer, b->mixer_.get());
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    const MixerApi* mix = Mixer(nullptr);
    mix->HookMusic(nullptr, nullptr);
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId MixerAudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    return mixer_->Play(clip, volume, loop);
}
void MixerAudioBackend::Stop(VoiceId v) { mixer_->Stop(v); }
void MixerAudioBackend::SetPaused(VoiceId v, bool paused) { mixer_->SetPaused(v, paused); }
void MixerAudioBackend::SetVolume(VoiceId v, float volume) { mixer_->SetVolume(v, volume); }
bool MixerAudioBackend::IsPlaying(VoiceId v) const { return mixer_->IsPlaying(v); }
void MixerAudioBackend::SetBusGains(float music, float effects) {
    mixer_->SetBusGain(SoftMixer::Bus::Music, music);
    mixer_->SetBusGain(SoftMixer::Bus::Effects, effects);
}

}  // namespace hop

#include "hop/platform/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "hop/platform/audio/audio_clip.h"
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
    int (*AllocateChannels)(int);
    int (*QuerySpec)(int*, Uint16*, int*);
    Mix_Chunk* (*QuickLoadRaw)(Uint8*, Uint32);
    void (*FreeChunk)(Mix_Chunk*);
    int (*PlayChannel)(int, Mix_Chunk*, int);
    int (*HaltChannel)(int);
    int (*Volume)(int, int);
    void (*Pause)(int);
    void (*Resume)(int);
    int (*Playing)(int);
};

#ifdef __EMSCRIPTEN__
const MixerApi* Mixer(std::string*) {
    static const MixerApi api{&Mix_OpenAudio,   &Mix_CloseAudio,    &Mix_AllocateChannels,
                              &Mix_QuerySpec,   &Mix_QuickLoad_RAW, &Mix_FreeChunk,
                              &Mix_PlayChannel, &Mix_HaltChannel,   &Mix_Volume,
                              &Mix_Pause,       &Mix_Resume,        &Mix_Playing};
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
                         Bind(lib, "Mix_AllocateChannels", api.AllocateChannels) &&
                         Bind(lib, "Mix_QuerySpec", api.QuerySpec) &&
                         Bind(lib, "Mix_QuickLoad_RAW", api.QuickLoadRaw) &&
                         Bind(lib, "Mix_FreeChunk", api.FreeChunk) &&
                         Bind(lib, "Mix_PlayChannel", api.PlayChannel) &&
                         Bind(lib, "Mix_HaltChannel", api.HaltChannel) &&
                         Bind(lib, "Mix_Volume", api.Volume) && Bind(lib, "Mix_Pause", api.Pause) &&
                         Bind(lib, "Mix_Resume", api.Resume) &&
                         Bind(lib, "Mix_Playing", api.Playing);
        if (!all) error = SDL_GetError();
        return all;
    }();
    if (!loaded && why) *why = error;
    return loaded ? &api : nullptr;
}
#endif

int ToMixVolume(float v) {
    if (!(v > 0)) return 0;
    return v >= 1 ? MIX_MAX_VOLUME : static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}
// The clip's samples converted to the device's format, kept with the clip.
struct ChunkData {
    Mix_Chunk* chunk = nullptr;
    Uint8* buffer = nullptr;
};
void FreeChunk(void* p) {
    auto* d = static_cast<ChunkData*>(p);
    if (d->chunk) Mixer(nullptr)->FreeChunk(d->chunk);
    SDL_free(d->buffer);
    delete d;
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
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    mix->AllocateChannels(kChannels);
    b->owner_.assign(kChannels, 0);
    mix->QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    const MixerApi* mix = Mixer(nullptr);
    mix->HaltChannel(-1);
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(VoiceId v) const {
    if (v == 0) return -1;
    const int ch = static_cast<int>(v & 0xff);
    return ch < static_cast<int>(owner_.size()) && owner_[static_cast<std::size_t>(ch)] == v ? ch
                                                                                             : -1;
}

VoiceId MixerAudioBackend::Play(AudioClip& clip, float volume, bool loop) {
    if (clip.data().empty()) return 0;
    if (!clip.backendData) {
        // Convert once, to the device's rate, format and channel count.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                              clip.frequency(), format_, static_cast<Uint8>(channels_),
                              frequency_) < 0)
            return 0;
        const int len = static_cast<int>(clip.data().size() * 2);
        cvt.len = len;
        cvt.buf = static_cast<Uint8*>(
            SDL_malloc(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult)));
        if (!cvt.buf) return 0;
        SDL_memcpy(cvt.buf, clip.data().data(), static_cast<std::size_t>(len));
        if (SDL_ConvertAudio(&cvt) != 0) {
            SDL_free(cvt.buf);
            return 0;
        }
        auto* d = new ChunkData{
            Mixer(nullptr)->QuickLoadRaw(cvt.buf, static_cast<Uint32>(cvt.len_cvt)), cvt.buf};
        clip.backendData = d;
        clip.freeBackendData = &FreeChunk;
    }
    auto* d = static_cast<ChunkData*>(clip.backendData);
    if (!d->chunk) return 0;
    const MixerApi* mix = Mixer(nullptr);
    const int ch = mix->PlayChannel(-1, d->chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owner_.size())) return 0;
    mix->Volume(ch, ToMixVolume(volume));
    const VoiceId id = (++serial_ << 8) | static_cast<VoiceId>(ch);
    owner_[static_cast<std::size_t>(ch)] = id;
    return id;
}

void MixerAudioBackend::Stop(VoiceId v) {
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    Mixer(nullptr)->HaltChannel(ch);
    owner_[static_cast<std::size_t>(ch)] = 0;
}

void MixerAudioBackend::SetPaused(VoiceId v, bool paused) {
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    if (paused)
        Mixer(nullptr)->Pause(ch);
    else
        Mixer(nullptr)->Resume(ch);
}

void MixerAudioBackend::SetVolume(VoiceId v, float volume) {
    const int ch = ChannelOf(v);
    if (ch >= 0) Mixer(nullptr)->Volume(ch, ToMixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId v) const {
    const int ch = ChannelOf(v);
    return ch >= 0 && Mixer(nullptr)->Playing(ch) != 0;
}

}  // namespace hop

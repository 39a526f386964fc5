#include "platform/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/base/debug.h"

namespace hop {
namespace {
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
    if (d->chunk) Mix_FreeChunk(d->chunk);
    SDL_free(d->buffer);
    delete d;
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("audio: no audio subsystem (") + SDL_GetError() +
                          "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("audio: no audio device (") + Mix_GetError() +
                          "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    Mix_AllocateChannels(kChannels);
    b->owner_.assign(kChannels, 0);
    Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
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
        auto* d =
            new ChunkData{Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.len_cvt)), cvt.buf};
        clip.backendData = d;
        clip.freeBackendData = &FreeChunk;
    }
    auto* d = static_cast<ChunkData*>(clip.backendData);
    if (!d->chunk) return 0;
    const int ch = Mix_PlayChannel(-1, d->chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owner_.size())) return 0;
    Mix_Volume(ch, ToMixVolume(volume));
    const VoiceId id = (++serial_ << 8) | static_cast<VoiceId>(ch);
    owner_[static_cast<std::size_t>(ch)] = id;
    return id;
}

void MixerAudioBackend::Stop(VoiceId v) {
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[static_cast<std::size_t>(ch)] = 0;
}

void MixerAudioBackend::SetPaused(VoiceId v, bool paused) {
    const int ch = ChannelOf(v);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(VoiceId v, float volume) {
    const int ch = ChannelOf(v);
    if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId v) const {
    const int ch = ChannelOf(v);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace hop

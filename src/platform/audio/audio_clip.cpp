/*
 * Builds sound clips from WAV files, from given samples or as silence, all of them through Create.
 * LoadFile reads the file into memory, has SDL decode it and converts the result to signed 16-bit
 * samples. Its failures are thrown as AssetError.
 */
#include "hop/platform/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>

#include "hop/platform/data/assets.h"
#include "hop/platform/data/atomic_file.h"

namespace hop {
namespace {
std::shared_ptr<Asset> LoadClipAsset(const std::string&, const std::filesystem::path& file) {
    return AudioClip::LoadFile(file.string());
}
// The initialiser runs for its side effect: it registers the .wav loader during static
// initialisation.
[[maybe_unused]] const bool registered =
    Assets::RegisterLoader<AudioClip>("sound", {".wav"}, &LoadClipAsset);
}  // namespace

AudioClip::~AudioClip() {
    if (backendData && freeBackendData) freeBackendData(backendData);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples,
                                             int channels, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->channels_ = channels > 0 ? channels : 1;
    c->frequency_ = frequency > 0 ? frequency : 22050;
    // Counts samples per channel, so 44100 stereo values give 22050. channels_ is forced to at
    // least 1 above, which keeps the division valid.
    c->samples_ = static_cast<int>(samples.size() / static_cast<std::size_t>(c->channels_));
    c->data_ = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int frequency) {
    // Adding 0.5 rounds to the nearest sample: 0.25 s at 22050 Hz is 5512.5 and gives 5513. Zero
    // or negative seconds give an empty clip.
    const auto n =
        static_cast<std::size_t>(seconds > 0 ? seconds * static_cast<float>(frequency) + 0.5f : 0);
    return Create(std::move(name), std::vector<int16_t>(n, 0), 1, frequency);
}

namespace {
// A sound file is at most this large (two minutes of 48 kHz stereo is 23 MB).
constexpr std::size_t kSoundFileCap = 64u << 20;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // Opened without blocking and checked to be a regular file first: a FIFO or device named as
    // a sound never stalls the game.
    const FileRead r = ReadFile(file, kSoundFileCap);
    if (!r.ok()) throw AssetError("cannot read sound " + file + ": " + r.error);
    // SDL reads straight from r.text without copying it, so r must outlive the decoding. The 1
    // passed to SDL_LoadWAV_RW makes it close rw, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(r.text.data(), static_cast<int>(r.text.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len))
        throw AssetError("cannot read sound " + file + ": " + SDL_GetError());
    // Keep 16-bit signed samples at the file's rate and channel count.
    SDL_AudioCVT cvt;
    int rc = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, static_cast<int>(wav.freq),
                               AUDIO_S16SYS, wav.channels, static_cast<int>(wav.freq));
    // Negative means no conversion exists, 0 that the data is already in the target format, and
    // positive that SDL_ConvertAudio must run.
    if (rc < 0) {
        SDL_FreeWAV(buf);
        throw AssetError("cannot convert sound " + file + ": " + SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate stage: len
    // times len_mult.
    std::vector<Uint8> bytes(static_cast<std::size_t>(len) *
                             static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(bytes.data(), buf, len);
    // Freed as soon as it is copied, so the throw below cannot leak it.
    SDL_FreeWAV(buf);
    std::size_t outLen = len;
    if (rc > 0) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(len);
        if (SDL_ConvertAudio(&cvt) != 0)
            throw AssetError("cannot convert sound " + file + ": " + SDL_GetError());
        // The converted length can differ from both len and the buffer's size, so only len_cvt
        // bytes count as sound.
        outLen = static_cast<std::size_t>(cvt.len_cvt);
    }
    std::vector<int16_t> samples(outLen / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return Create("", std::move(samples), wav.channels, wav.freq);
}

}  // namespace hop

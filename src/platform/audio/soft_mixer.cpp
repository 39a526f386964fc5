/*
 * Mixes clips into limited stereo. Play converts a clip to floats, shared through the clip's
 * backendData, and puts a voice in a free slot; stop, pause and volume calls only set states and
 * ramp targets. Mix does the rest frame by frame: it resamples the voices, applies voice and bus
 * gains, completes pauses and stops once their fades reach 0, and limits the sum. The mutex guards
 * voices, buses and limiter, because the audio device can render on another thread than the one
 * making the calls.
 */
#include "hop/platform/audio/soft_mixer.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/audio/audio_clip.h"

namespace hop {

// A clip's samples as floats, with its levels; shared by the voices that play it.
struct SoftMixer::Samples {
    std::vector<float> data;  ///< interleaved, `channels` a frame
    int channels = 1;
    std::size_t frames = 0;
    // A 22050 Hz clip at an output rate of 44100 has step 0.5, so each clip frame spans two output
    // frames.
    double step = 1;  ///< clip frames per output frame
    int rate = 0;     ///< the output rate `step` is for
    float rms = 0, peak = 0;
};

namespace {
// The limiter lets its gain back up to 1 over this long once a peak has passed.
constexpr float kReleaseSeconds = 0.08f;

// Holds the clip's converted samples for the clip (AudioClip::backendData).
struct Held {
    std::shared_ptr<const void> samples;
};
void FreeHeld(void* p) { delete static_cast<Held*>(p); }
}  // namespace

void SoftMixer::Ramp::To(float t, float from, float frames) {
    value = from;
    target = t;
    step = std::fabs(target - value) / frames;
}

float SoftMixer::Ramp::Next() {
    // The clamp lands exactly on the target; Mix relies on this when it compares a faded gain with
    // 0.
    if (value < target)
        value = std::min(target, value + step);
    else if (value > target)
        value = std::max(target, value - step);
    return value;
}

SoftMixer::SoftMixer(int rate)
    : rate_(rate > 0 ? rate : kRate),
      fadeFrames_(kFadeSeconds * static_cast<float>(rate_)),
      releaseFrames_(kReleaseSeconds * static_cast<float>(rate_)) {
    for (Ramp& b : buses_) b.value = b.target = 1;
    scratch_.resize(2 * 4096);
}

SoftMixer::~SoftMixer() = default;

std::shared_ptr<const SoftMixer::Samples> SoftMixer::SamplesOf(AudioClip& clip, int rate) {
    // The free function doubles as a type mark: only data stored with FreeHeld may be cast to
    // Held. Samples made for another output rate are converted again, since their step would play
    // at the wrong pitch.
    if (clip.backendData && clip.freeBackendData == &FreeHeld) {
        auto held =
            std::static_pointer_cast<const Samples>(static_cast<Held*>(clip.backendData)->samples);
        if (held->rate == rate) return held;
    }
    auto s = std::make_shared<Samples>();
    s->channels = std::max(1, clip.channels());
    s->data.resize(clip.data().size());
    double sum = 0;
    for (std::size_t i = 0; i < clip.data().size(); ++i) {
        const float v = static_cast<float>(clip.data()[i]) / 32768.0f;
        s->data[i] = v;
        sum += static_cast<double>(v) * v;
        s->peak = std::max(s->peak, std::fabs(v));
    }
    // An incomplete last frame is left out by the integer division; a clip with less than one
    // whole frame has 0 frames, and Play refuses it.
    s->frames = s->data.size() / static_cast<std::size_t>(s->channels);
    s->rms = s->data.empty() ? 0 : static_cast<float>(std::sqrt(sum / s->data.size()));
    s->rate = rate;
    s->step = clip.frequency() > 0 ? static_cast<double>(clip.frequency()) / rate : 1;
    // Voices still playing the earlier conversion hold their own share of it, so it outlives this
    // call.
    if (clip.freeBackendData) clip.freeBackendData(clip.backendData);
    clip.backendData = new Held{s};
    clip.freeBackendData = &FreeHeld;
    return s;
}

float SoftMixer::LevelOf(const Samples& s, bool music) {
    // Looped clips are brought to a common average loudness, up or down, while effects are only
    // turned down when their peak is too high. Silent music keeps gain 1, which avoids a division
    // by zero.
    if (music) return s.rms > 0 ? kMusicRms / s.rms : 1;
    return s.peak > kEffectPeak ? kEffectPeak / s.peak : 1;
}

SoftMixer::Voice* SoftMixer::Find(VoiceId v) {
    // A stopping voice has id 0, so without this test an id of 0 could match one in slot 0.
    if (v == 0) return nullptr;
    Voice& x = voices_[static_cast<std::size_t>(v % kVoices)];
    // Ids that share a slot differ, so an old id does not reach the slot's new voice. A voice that
    // ended by itself keeps its id, hence the test for Free.
    return x.id == v && x.state != State::Free ? &x : nullptr;
}
const SoftMixer::Voice* SoftMixer::Find(VoiceId v) const {
    return const_cast<SoftMixer*>(this)->Find(v);
}

VoiceId SoftMixer::Play(AudioClip& clip, float volume, bool loop) {
    if (clip.data().empty()) return 0;
    // Converted before the lock is taken, so a long clip does not hold up rendering.
    std::shared_ptr<const Samples> s = SamplesOf(clip, rate_);
    if (s->frames == 0) return 0;
    const float clipGain = LevelOf(*s, loop);
    std::lock_guard lock(mutex_);
    // Successive serials map to successive slots, so this tries them all, and a busy slot simply
    // uses up its number. Voices still fading out count as busy; with no slot free the play
    // returns 0.
    for (int tries = 0; tries < kVoices; ++tries) {
        const VoiceId id = ++serial_;
        Voice& v = voices_[static_cast<std::size_t>(id % kVoices)];
        if (v.state != State::Free) continue;
        v.samples = std::move(s);
        v.id = id;
        v.state = State::Playing;
        v.bus = loop ? Bus::Music : Bus::Effects;
        v.loop = loop;
        v.pos = 0;
        v.level = clipGain * std::max(0.0f, volume);
        v.gain.To(v.level, 0, fadeFrames_);
        return id;
    }
    return 0;
}

void SoftMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->state = State::Stopping;
        // Fading from the current gain, not from full level, avoids a jump when the voice is still
        // fading in.
        v->gain.To(0, v->gain.value, fadeFrames_);
        v->id = 0;  // no longer reachable: it fades out on its own and frees itself
    }
}

void SoftMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    if (paused && (v->state == State::Playing)) {
        v->state = State::Pausing;
        v->gain.To(0, v->gain.value, fadeFrames_);
    } else if (!paused && (v->state == State::Pausing || v->state == State::Paused)) {
        // Also catches a pause still fading out. The position was kept, so the voice goes on from
        // where it was.
        v->state = State::Playing;
        v->gain.To(v->level, v->gain.value, fadeFrames_);
    }
}

void SoftMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    v->level = LevelOf(*v->samples, v->loop) * std::max(0.0f, volume);
    // A paused or pausing voice only stores the level; resuming ramps to it.
    if (v->state == State::Playing) v->gain.To(v->level, v->gain.value, fadeFrames_);
}

bool SoftMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

void SoftMixer::SetBusGain(Bus bus, float gain) {
    std::lock_guard lock(mutex_);
    Ramp& b = buses_[static_cast<std::size_t>(bus)];
    // Setting the same target again leaves the ramp alone. Gains arrive every frame, and
    // restarting would keep stretching the remaining distance over a whole new fade.
    if (b.target != gain) b.To(std::clamp(gain, 0.0f, 1.0f), b.value, fadeFrames_);
}

// The caller must hold the mutex.
void SoftMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
        if (v.state == State::Free || v.state == State::Paused) continue;
        const Samples& s = *v.samples;
        const int ch = s.channels;
        Ramp& bus = buses_[static_cast<std::size_t>(v.bus)];
        Ramp busRamp = bus;  // each voice walks the same bus ramp through this buffer
        for (int f = 0; f < frames; ++f) {
            if (v.pos >= static_cast<double>(s.frames)) {
                if (!v.loop) {
                    v.state = State::Free;
                    break;
                }
                // Subtracting keeps the fraction, so the loop stays in time: in a clip of 100
                // frames, position 100.5 becomes 0.5.
                v.pos -= static_cast<double>(s.frames);
            }
            const std::size_t i = static_cast<std::size_t>(v.pos);
            const float t = static_cast<float>(v.pos - static_cast<double>(i));
            // Position 10.5 blends frames 10 and 11 equally. After the last frame a loop blends
            // into frame 0, while a one-shot repeats its last frame.
            const std::size_t j = i + 1 < s.frames ? i + 1 : (v.loop ? 0 : i);
            const float g = v.gain.Next() * busRamp.Next();
            float l = s.data[i * ch] + (s.data[j * ch] - s.data[i * ch]) * t;
            float r = l;
            if (ch > 1) r = s.data[i * ch + 1] + (s.data[j * ch + 1] - s.data[i * ch + 1]) * t;
            out[2 * f] += l * g;
            out[2 * f + 1] += r * g;
            v.pos += s.step;
            // Testing the target too spares a voice that is rising from 0. A playing voice at
            // volume 0 passes the test but matches neither state, so it runs on silently.
            if (v.gain.value == 0 && v.gain.target == 0) {
                if (v.state == State::Stopping) {
                    v.state = State::Free;
                    break;
                }
                if (v.state == State::Pausing) {
                    v.state = State::Paused;
                    break;
                }
            }
        }
        if (v.state == State::Free) v.samples.reset();
    }
    // The shared ramps advance once per output frame, after the voices have used copies; their
    // speed thus does not depend on how many voices play.
    for (int f = 0; f < frames; ++f)
        for (Ramp& b : buses_) b.Next();
    // The master limiter: a gain that drops at once to what keeps the loudest channel at the
    // limit, and comes back up slowly.
    for (int f = 0; f < frames; ++f) {
        const float peak = std::max(std::fabs(out[2 * f]), std::fabs(out[2 * f + 1]));
        // The gain climbs by a fixed amount a frame: at 44100 Hz the release is 3528 frames, so
        // recovery from 0.5 takes 1764.
        float g = std::min(1.0f, limiterGain_ + 1.0f / releaseFrames_);
        if (peak * g > kLimit) g = kLimit / peak;
        limiterGain_ = g;
        out[2 * f] *= limiterGain_;
        out[2 * f + 1] *= limiterGain_;
    }
}

void SoftMixer::RenderFloat(float* out, int frames) {
    std::lock_guard lock(mutex_);
    Mix(out, frames);
}

void SoftMixer::Render(int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        // The scratch buffer holds 4096 stereo frames, so a request for 10000 is mixed as 4096,
        // 4096 and 1808. Ramps, positions and limiter gain carry over between the pieces.
        const int n = std::min(frames, static_cast<int>(scratch_.size() / 2));
        Mix(scratch_.data(), n);
        for (int i = 0; i < 2 * n; ++i)
            out[i] =
                static_cast<int16_t>(std::lround(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767));
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace hop

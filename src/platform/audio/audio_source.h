#pragma once
/// \class hop::AudioSource
/// AudioSource: plays its clip (Play, Stop, Pause) and any number of one-shot clips over it
/// (PlayOneShot). isPlaying() is true while the clip or any of its one-shots still sounds.
/// Changing `volume` or `mute` applies to everything it plays from the next frame on (one-shots
/// keep their volume scale). Disabling or destroying the source stops its sounds.
#include <array>
#include <memory>

#include "hop/platform/audio/audio_backend.h"
#include "hop/platform/audio/audio_clip.h"
#include "hop/platform/core/behaviour.h"

namespace hop {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    static constexpr int kMaxOneShots = 8;  ///< one-shots sounding at once, at most

    std::shared_ptr<AudioClip> clip;  ///< what Play plays
    float volume = 1.0f;              ///< 0 to 1
    bool loop = false;                ///< Play loops the clip
    /// Plays `clip` when the source wakes (scene load, creation); scenes set false for sounds
    /// that code plays.
    bool playOnAwake = true;
    bool mute = false;  ///< silences this source (its voices keep running)
    /// Silences every source (the player's sound switch) without stopping what plays: voices keep
    /// running at volume 0 and are heard again when it is cleared.
    static inline bool muteAll = false;

    /// Plays `clip` from the start (stopping what it played).
    void Play();
    /// Stops every voice of the source, one-shots included.
    void Stop();
    /// Pauses what Play started.
    void Pause();
    /// Resumes after Pause.
    void UnPause();
    /// Plays `c` once at volume x volumeScale without touching `clip`. When kMaxOneShots are
    /// already sounding the oldest one is cut.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    /// The same for a clip held elsewhere (it must outlive the play).
    void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);
    /// Whether its clip (unpaused) or one of its one-shots is sounding.
    bool isPlaying() const;

    /// Pushes volume and mute changes to the voices (the audio system calls it every frame).
    void SyncVoices();

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    bool Muted() const { return mute || muteAll; }
    float EffectiveVolume(float scale) const { return Muted() ? 0.0f : volume * scale; }
    void StopAll();
    VoiceId main_ = 0;
    bool paused_ = false;
    struct OneShot {
        VoiceId id = 0;
        float scale = 1;
    };
    std::array<OneShot, kMaxOneShots> shots_{};
    int nextShot_ = 0;
    float syncedVolume_ = -1;
    bool syncedMute_ = false;
    AudioSystem* system_ = nullptr;  ///< the system it is registered with, from Awake to OnDestroy
    uint32_t systemSlot_ = 0;
};

}  // namespace hop

/*
 * Keeps the sound switch and the two volumes in the preferences and copies them to the audio
 * system's statics. The setters store first and then call Apply, which reads everything back from
 * the store, so what is heard follows what is stored.
 */
#include "game/sound_setting.h"

#include <algorithm>

#include "hop/platform/audio/audio_source.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/runtime/player_prefs.h"

namespace hop {

bool SoundSetting::on() { return PlayerPrefs::GetInt(kKey, 1) != 0; }

void SoundSetting::Set(bool on) {
    PlayerPrefs::SetInt(kKey, on ? 1 : 0);
    Apply();
}

void SoundSetting::Apply() {
    AudioSource::muteAll = !on();
    // The percentage becomes a factor from 0 to 1, so 75 gives 0.75.
    AudioSystem::musicVolume = static_cast<float>(percent(Volume::Music)) / 100.0f;
    AudioSystem::effectsVolume = static_cast<float>(percent(Volume::Effects)) / 100.0f;
}

int32_t SoundSetting::percent(Volume which) {
    const int32_t p = PlayerPrefs::GetInt(which == Volume::Music ? kMusicKey : kEffectsKey, 100);
    return std::clamp<int32_t>(p, 0, 100);
}

void SoundSetting::SetPercent(Volume which, int32_t percent) {
    PlayerPrefs::SetInt(which == Volume::Music ? kMusicKey : kEffectsKey,
                        std::clamp<int32_t>(percent, 0, 100));
    Apply();
}

int32_t SoundSetting::NextStep(int32_t percent) {
    // Down by a quarter to the step below, from 0 back up to full.
    if (percent <= 0) return 100;
    // Taking 1 off first makes an exact step move down: 100 gives 99 / 25 = 3 and so 75, 80 also
    // gives 75, and 25 gives 0.
    return ((percent - 1) / 25) * 25;
}

std::string SoundSetting::VolumeLabel(Volume which) {
    return std::string(which == Volume::Music ? "MUSIC " : "EFFECTS ") +
           std::to_string(percent(which)) + "%";
}

const char* SoundSetting::Label() { return on() ? "SOUND ON" : "SOUND OFF"; }

}  // namespace hop

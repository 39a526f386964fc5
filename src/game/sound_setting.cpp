#include "game/sound_setting.h"

#include "hop/platform/audio/audio_source.h"
#include "hop/platform/runtime/player_prefs.h"

namespace hop {

bool SoundSetting::on() { return PlayerPrefs::GetInt(kKey, 1) != 0; }

void SoundSetting::Set(bool on) {
    PlayerPrefs::SetInt(kKey, on ? 1 : 0);
    Apply();
}

void SoundSetting::Apply() { AudioSource::muteAll = !on(); }

const char* SoundSetting::Label() { return on() ? "SOUND ON" : "SOUND OFF"; }

}  // namespace hop

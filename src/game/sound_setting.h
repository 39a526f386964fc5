#pragma once
// The player's sound switch, kept in the preferences store under "sound" (1 on, 0 off; on when
// never set), and the volumes of music and effects apart, under "music_volume" and
// "effects_volume" (percent, 0 to 100; 100 when never set, a value out of range clamped). Apply()
// makes every sound follow them; the scene controllers call it as they wake, before their scene's
// sounds start. A muted run (--mute) plays through the silent backend whatever they say, and never
// writes them.
#include <cstdint>
#include <string>

namespace hop {

class SoundSetting {
  public:
    static constexpr const char* kKey = "sound";

    static bool on();
    // Stores the switch and applies it.
    static void Set(bool on);
    static void Apply();
    // The label of a switch button: "SOUND ON" or "SOUND OFF".
    static const char* Label();

    static constexpr const char* kMusicKey = "music_volume";
    static constexpr const char* kEffectsKey = "effects_volume";
    enum class Volume { Music, Effects };
    static int32_t percent(Volume which);
    // Stores the volume (clamped to 0-100) and applies it.
    static void SetPercent(Volume which, int32_t percent);
    // The next step of a volume button: 100, 75, 50, 25, 0, then 100 again.
    static int32_t NextStep(int32_t percent);
    // "MUSIC 75%", "EFFECTS 100%".
    static std::string VolumeLabel(Volume which);
};

}  // namespace hop

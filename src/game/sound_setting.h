#pragma once
// The player's sound switch, kept in the preferences store under "sound" (1 on, 0 off; on when
// never set). Apply() makes every sound source follow it; the scene controllers call it as they
// wake, before their scene's sounds start. A muted run (--mute) plays through the silent backend
// whatever the switch says, and never writes it.
#include <cstdint>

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
};

}  // namespace hop

// Fuzz target: the stored progress: prefs.json in a data directory, opened as the game opens it.
#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"
#include "hop/platform/runtime/player_prefs.h"

HOP_FUZZ_TARGET(prefs) {
    hopfuzz::ClearScratch();
    hopfuzz::WriteInput("prefs.json", input);
    hop::PlayerPrefs::Open(hopfuzz::ScratchDir().string());
    hop::PlayerPrefs::Open("");  // lets go of the directory
}

// Fuzz target: the service settings file, parsed from text (reports by returning false).
#include <exception>
#include <string>

#include "fuzz_file.h"
#include "fuzz_target.h"
#include "game/common_functions.h"

HOP_FUZZ_TARGET(settings) {
    hopfuzz::ScratchDir();  // quiets the log
    hop::CommonFunctions::LoadSettingsText(input, "settings.json");
}

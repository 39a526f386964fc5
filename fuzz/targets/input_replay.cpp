// Fuzz target: input replays (--replay files, runs sent to the board). What reads must write back
// to text that reads as the same replay and writes as the same text: parse, write, parse: equal.
#include "hop/platform/input/input_replay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"

HOP_FUZZ_TARGET(input_replay) {
    std::string error;
    const auto first = hop::ParseReplay(input, &error);
    if (!first) return;
    const std::string text = hop::FormatReplay(*first);
    const auto second = hop::ParseReplay(text, &error);
    if (!second || !hop::SameReplay(*first, *second) || hop::FormatReplay(*second) != text) {
        std::fprintf(stderr, "replay round trip failed (%s):\n%s\n", error.c_str(), text.c_str());
        std::abort();
    }
}

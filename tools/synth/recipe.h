#pragma once
// A sound recipe: a text file of lines, '#' starts a comment.
//
//   rate 22050                sample rate in Hz (default 22050)
//   length 1.5                total length in seconds (default: the end of the last sound)
//   gain 0.8                  master gain (default 1)
//   tone <wave> at <s> dur <s> freq <hz>[:<hz>] [vol <v>] [attack <s>] [release <s>]
//        [vibrato <hz> <cents>]
//                             one note; freq a:b slides from a to b (exponentially)
//   seq <wave> at <s> step <s> dur <s> notes <n> <n> ... [vol ...] [attack ...] [release ...]
//                             notes C4, F#3, Bb5 ... one every `step` seconds; '-' is a rest
//   claps count <n> at <s> spread <s> dur <s> [vol <v>] [seed <n>]
//                             n short noise bursts at random times within `spread`
//
// Waves: sine, square, triangle, saw, noise.
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    double at = 0, dur = 0.1;
    double f0 = 440, f1 = 440;
    double vol = 0.5, attack = 0.005, release = 0.02;
    double vibratoHz = 0, vibratoCents = 0;
    unsigned seed = 1;
};

struct Recipe {
    int rate = 22050;
    double length = -1;
    double gain = 1;
    std::vector<Voice> voices;
};

// Parses a recipe; on error returns false with "line N: problem" in `error`.
bool Parse(const std::string& text, Recipe& out, std::string& error);
// Frequency of a note name such as "A4" (440 Hz), "C#5", "Bb3"; negative when not a note.
double NoteFrequency(const std::string& name);

}  // namespace synth

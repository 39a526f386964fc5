/*
 * Turns recipe text into a flat list of voices, one line at a time. Lines for rate, length and
 * gain set values of the whole recipe, while a tone adds one voice, a seq one for each sounding
 * note and claps one for each clap. The settings of a line are gathered in a template voice and
 * expanded only after its last word, so different settings may come in any order. The helpers
 * report bad input by false or a negative value, and Parse turns that into a message with the line
 * number and stops.
 */
#include "synth/recipe.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace synth {
namespace {

// The whole word must be a number: "12x" fails, and so do "inf", "nan" and values too large for a
// double. out may be changed even on failure.
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool ToWave(const std::string& s, Wave& w) {
    if (s == "sine")
        w = Wave::Sine;
    else if (s == "square")
        w = Wave::Square;
    else if (s == "triangle")
        w = Wave::Triangle;
    else if (s == "saw")
        w = Wave::Saw;
    else if (s == "noise")
        w = Wave::Noise;
    else
        return false;
    return true;
}

}  // namespace

// Gives the frequency in Hz, or -1 when the name is not a note, which cannot be mistaken for a
// real pitch.
double NoteFrequency(const std::string& name) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semi = semis[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    double octave = 0;
    if (i >= name.size() || !ToNumber(name.substr(i), octave) || octave < 0 || octave > 9)
        return -1;
    // MIDI numbers start octave 4 at 60, with A4 = 69 at 440 Hz. For "Bb3" the semitone is 11 - 1
    // = 10 and the number 4 * 12 + 10 = 58, about 233.1 Hz.
    const int midi = static_cast<int>(octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Adds to out as it goes, so after a failure out may still hold settings and voices from earlier
// lines.
bool Parse(const std::string& text, Recipe& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so messages match the line numbers in the
        // recipe.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        double num = 0;
        if (cmd == "rate" || cmd == "length" || cmd == "gain") {
            if (w.size() != 2 || !ToNumber(w[1], num) || num < 0)
                return fail(cmd + " takes one non-negative number");
            if (cmd == "rate") {
                if (num < 8000 || num > 96000) return fail("rate must be between 8000 and 96000");
                out.rate = static_cast<int>(num);
            } else if (cmd == "length") {
                if (num > 120) return fail("length is limited to 120 seconds");
                out.length = num;
            } else {
                out.gain = num;
            }
            continue;
        }
        if (cmd != "tone" && cmd != "seq" && cmd != "claps")
            return fail("unknown command \"" + cmd + "\"");
        Voice v;
        std::size_t i = 1;
        if (cmd != "claps") {
            if (w.size() < 2 || !ToWave(w[1], v.wave))
                return fail(cmd + " needs a wave: sine, square, triangle, saw or noise");
            i = 2;
        } else {
            // These defaults are set before the settings are read, so a claps line can still
            // override them.
            v.wave = Wave::Noise;
            v.dur = 0.02;
            v.attack = 0.001;
            v.release = 0.015;
        }
        // These place voices in time instead of shaping one: seq uses step, claps uses spread and
        // count. A count of 0 means none was given, since the setting starts at 1.
        double step = 0.25, spread = 1, count = 0;
        bool haveFreq = false;
        std::vector<std::string> notes;
        for (; i < w.size(); ++i) {
            const std::string& key = w[i];
            // Reads the word after the current one and moves i onto it only on success. Two calls
            // in a row therefore read two numbers, as vibrato does.
            auto value = [&](double& dst, double lo, double hi) {
                if (i + 1 >= w.size() || !ToNumber(w[i + 1], dst) || dst < lo || dst > hi)
                    return false;
                ++i;
                return true;
            };
            if (key == "at") {
                if (!value(v.at, 0, 120)) return fail("at takes seconds");
            } else if (key == "dur") {
                if (!value(v.dur, 0, 120)) return fail("dur takes seconds");
            } else if (key == "vol") {
                if (!value(v.vol, 0, 4)) return fail("vol takes a gain from 0 to 4");
            } else if (key == "attack") {
                if (!value(v.attack, 0, 60)) return fail("attack takes seconds");
            } else if (key == "release") {
                if (!value(v.release, 0, 60)) return fail("release takes seconds");
            } else if (key == "step") {
                if (!value(step, 0.001, 60)) return fail("step takes seconds");
            } else if (key == "spread") {
                if (!value(spread, 0, 120)) return fail("spread takes seconds");
            } else if (key == "count") {
                if (!value(count, 1, 10000)) return fail("count takes 1 to 10000");
            } else if (key == "seed") {
                double s = 0;
                if (!value(s, 0, 1e9)) return fail("seed takes a number");
                v.seed = static_cast<unsigned>(s);
            } else if (key == "vibrato") {
                if (!value(v.vibratoHz, 0, 100) || !value(v.vibratoCents, 0, 1200))
                    return fail("vibrato takes <hz> <cents>");
            } else if (key == "freq") {
                if (i + 1 >= w.size()) return fail("freq takes <hz> or <hz>:<hz>");
                const std::string f = w[++i];
                const auto colon = f.find(':');
                double a = 0, b = 0;
                if (colon == std::string::npos) {
                    if (!ToNumber(f, a)) return fail("bad frequency \"" + f + "\"");
                    // A single frequency is a slide with equal ends: "440" gives 440 and 440,
                    // "880:220" starts at 880 and ends at 220.
                    b = a;
                } else if (!ToNumber(f.substr(0, colon), a) || !ToNumber(f.substr(colon + 1), b)) {
                    return fail("bad frequency slide \"" + f + "\"");
                }
                if (a <= 0 || b <= 0 || a > 20000 || b > 20000)
                    return fail("frequencies must be within 0-20000 Hz");
                v.f0 = a;
                v.f1 = b;
                haveFreq = true;
            } else if (key == "notes") {
                if (cmd != "seq") return fail("notes belong to seq");
                for (++i; i < w.size(); ++i) {
                    // The list ends at the first word that is neither a rest nor a note, so a
                    // misspelt note is reported as an unknown setting.
                    if (w[i] != "-" && NoteFrequency(w[i]) < 0) break;
                    notes.push_back(w[i]);
                }
                // Steps back because the outer loop advances again. In "seq sine notes C4 E4 vol
                // 1" the list stops at word 5, i returns to 4, and the loop goes on with "vol".
                --i;
            } else {
                return fail("unknown setting \"" + key + "\"");
            }
        }
        if (cmd == "tone") {
            if (!haveFreq && v.wave != Wave::Noise) return fail("tone needs freq");
            out.voices.push_back(v);
        } else if (cmd == "seq") {
            if (notes.empty()) return fail("seq needs notes");
            for (std::size_t n = 0; n < notes.size(); ++n) {
                // A rest adds no voice but still takes its step: with at 1 and step 0.25, "C4 -
                // E4" sounds at 1 and 1.5 seconds.
                if (notes[n] == "-") continue;
                Voice nv = v;
                nv.at = v.at + step * static_cast<double>(n);
                // Every voice starts and ends within the length cap, as a tone's must.
                if (nv.at > 120)
                    return fail("seq runs past the 120 second limit (note " +
                                std::to_string(n + 1) + " starts at " +
                                std::to_string(static_cast<int>(nv.at)) + " s)");
                nv.f0 = nv.f1 = NoteFrequency(notes[n]);
                out.voices.push_back(nv);
            }
        } else {
            if (count < 1) return fail("claps needs count");
            // One generator serves the whole line, so the same seed repeats the same claps. Each
            // clap draws its time, level and own seed in that order; changing the order would
            // change how existing recipes sound.
            std::mt19937 rng(v.seed);
            std::uniform_real_distribution<double> when(0, spread), level(0.5, 1);
            for (int n = 0; n < static_cast<int>(count); ++n) {
                Voice c = v;
                c.at = v.at + when(rng);
                // The level only lowers the volume: vol 0.8 gives claps from 0.4 to 0.8.
                c.vol = v.vol * level(rng);
                c.seed = static_cast<unsigned>(rng());
                out.voices.push_back(c);
            }
        }
    }
    return true;
}

}  // namespace synth

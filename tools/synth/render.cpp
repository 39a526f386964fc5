/*
 * Each voice is synthesised on its own and added into one floating-point buffer, which is scaled
 * and limited to 16 bits only once all voices are in. For each sample, Render finds the current
 * pitch, advances a running phase and multiplies the Oscillator value by volume and Envelope.
 * Voices may therefore overlap freely.
 */
#include "synth/render.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace synth {
namespace {
constexpr double kTau = 6.283185307179586;

// Phase counts cycles, not radians, so only its fraction matters.
double Oscillator(Wave w, double phase, std::minstd_rand& rng) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Square:
            return p < 0.5 ? 0.6 : -0.6;
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Saw:
            return (2 * p - 1) * 0.7;
        case Wave::Noise:
            return std::uniform_real_distribution<double>(-1, 1)(rng);
    }
    return 0;
}

double Envelope(const Voice& v, double t) {
    double e = 1;
    if (v.attack > 0 && t < v.attack) e = t / v.attack;
    const double left = v.dur - t;
    // The lower ramp wins when attack and release overlap; with release 0.02, 0.01 s left gives at
    // most 0.5.
    if (v.release > 0 && left < v.release) e = std::min(e, std::max(0.0, left / v.release));
    return e;
}
}  // namespace

std::vector<int16_t> Render(const Recipe& r) {
    double end = 0;
    for (const Voice& v : r.voices) end = std::max(end, v.at + v.dur);
    // The length cap holds for an implied length too: voices past it are cut off.
    const double length = std::min(r.length >= 0 ? r.length : end, 120.0);
    const auto n = static_cast<std::size_t>(std::ceil(length * r.rate));
    std::vector<double> mix(n, 0.0);
    for (const Voice& v : r.voices) {
        std::minstd_rand rng(v.seed ? v.seed : 1);
        const auto first = static_cast<std::size_t>(v.at * r.rate);
        const auto count = static_cast<std::size_t>(v.dur * r.rate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < n; ++i) {
            const double t = static_cast<double>(i) / r.rate;
            const double k = v.dur > 0 ? t / v.dur : 0;
            // Equal times give equal pitch ratios: 220 to 880 passes 440 halfway.
            double f = v.f0 * std::pow(v.f1 / v.f0, k);
            if (v.vibratoHz > 0)
                f *= std::pow(2.0, v.vibratoCents / 1200.0 * std::sin(kTau * v.vibratoHz * t));
            // Summing steps keeps the wave continuous while f changes; 441 Hz at 22050 adds 0.02
            // per sample.
            phase += f / r.rate;
            mix[first + i] += Oscillator(v.wave, phase, rng) * v.vol * Envelope(v, t);
        }
    }
    // Soft limit, so that overlapping voices never wrap around.
    std::vector<int16_t> out(n);
    // tanh stays within ±1, so results fit int16_t; a mix of 1.0 gives 24371.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::tanh(mix[i] * r.gain) * 32000.0));
    return out;
}

}  // namespace synth

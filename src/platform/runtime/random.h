#pragma once
/// \file
/// The game's random source; seeded by the engine (--seed) so that runs can be replayed.
#include <cstdint>
#include <random>

namespace hop {

/// Draws map onto ranges with our own arithmetic, not the standard library's distributions: those
/// are the library's choice, and the browser build has another library than the desktop's (its
/// worlds would differ, and a run played in the browser would not replay on the board server).
/// The mapping is the one the desktop build had from its library, so seeds keep their worlds.
/// The game's random source (see the file's description).
class Random {
  public:
    /// Seeds the source (the engine does, with EngineOptions::seed).
    static void InitState(uint32_t seed) { engine().seed(seed); }
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint32_t span =
            static_cast<uint32_t>(maxExclusive - 1) - static_cast<uint32_t>(minInclusive);
        const uint32_t r = span == UINT32_MAX ? Draw() : Below(span + 1);
        return static_cast<int>(static_cast<uint32_t>(minInclusive) + r);
    }
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        // A draw over 2^32, in [0, 1): a draw that rounds up to 1 takes the float below it.
        float unit = static_cast<float>(Draw()) / 4294967296.0f;
        if (unit >= 1.0f) unit = 0x1.fffffep-1f;
        return unit * (maxInclusive - minInclusive) + minInclusive;
    }
    /// Float in [0, 1].
    static float value() { return Range(0.0f, 1.0f); }

  private:
    static uint32_t Draw() { return static_cast<uint32_t>(engine()()); }
    /// Uniform in [0, n), n > 0: the draw times n over 2^32, drawing again for the few low parts
    /// that would make some results likelier than others.
    static uint32_t Below(uint32_t n) {
        uint64_t product = uint64_t{Draw()} * n;
        auto low = static_cast<uint32_t>(product);
        if (low < n) {
            const uint32_t threshold = (0u - n) % n;
            while (low < threshold) {
                product = uint64_t{Draw()} * n;
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<uint32_t>(product >> 32);
    }
    static std::mt19937& engine() {
        static std::mt19937 e(12345u);
        return e;
    }
};

}  // namespace hop

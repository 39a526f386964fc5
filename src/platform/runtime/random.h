#pragma once
// The game's random source; seeded by the engine (--seed) so that runs can be replayed.
#include <cstdint>
#include <random>

namespace hop {

class Random {
  public:
    static void InitState(uint32_t seed) { engine().seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine());
    }
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine());
    }
    static float value() { return Range(0.0f, 1.0f); }

  private:
    static std::mt19937& engine() {
        static std::mt19937 e(12345u);
        return e;
    }
};

}  // namespace hop

#pragma once
/// \class hop::AnimationCurve
/// AnimationCurve: a curve through keys of (time, value, in-tangent, out-tangent), evaluated as
/// cubic Hermite segments between neighbouring keys. Before the first key the curve holds the first
/// value, after the last key the last value.
#include <vector>

namespace hop {

/// One key of an AnimationCurve.
struct CurveKey {
    /// Where the key is on the curve (usually seconds).
    float time = 0;
    /// The curve's value at `time`.
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key
    float outTangent = 0;  ///< slope leaving the key
};

/// A curve of keys (see the file's description).
class AnimationCurve {
  public:
    /// A curve without keys.
    AnimationCurve() = default;
    /// A curve through `keys` (sorted by time here).
    AnimationCurve(std::vector<CurveKey> keys);

    /// Adds a key in time order (after existing keys of the same time); returns its index.
    int AddKey(CurveKey key);
    /// The keys, in time order.
    const std::vector<CurveKey>& keys() const { return keys_; }
    /// The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

  private:
    std::vector<CurveKey> keys_;
};

}  // namespace hop

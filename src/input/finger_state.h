#pragma once
/// \file
/// State of one touch record of the touch tracker.
#include <cstdint>

namespace hop {

/// Where a touch record is in its life.
enum class FingerState : int32_t {
    Disabled = -1,   ///< declared for callers; the tracker never assigns it
    Idle = 0,        ///< fresh record
    FingerDown = 1,  ///< the touch has begun
    Ended = 2,       ///< the touch has ended; kept until the record is reused
    FingerMove = 3,  ///< the touch has moved at least once
};

}  // namespace hop

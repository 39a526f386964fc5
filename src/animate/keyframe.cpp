/*
 * Logs one uniform error when an object that a keyframe needs is gone.
 */
#include "hop/animate/keyframe.h"

#include <string>

#include "hop/platform/base/debug.h"

namespace hop::animate_detail {

void ReportMissing(const char* keyFrame, const char* what) {
    Debug::LogError(std::string(keyFrame) + ": " + what + " is missing or has been destroyed");
}

}  // namespace hop::animate_detail

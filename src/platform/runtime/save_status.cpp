/*
 * Collects failure reasons in one string, which both filters repeats and tells whether a notice is
 * due.
 */
#include "hop/platform/runtime/save_status.h"

#include "hop/platform/base/debug.h"

namespace hop {

void SaveStatus::Report(const std::string& reason) {
    // The closing newline keeps a reason that merely begins an earlier one from counting as
    // logged.
    if (reasons_.find(reason + "\n") != std::string::npos) return;  // logged once per run
    reasons_ += reason + "\n";
    Debug::LogError("progress is not being saved: " + reason);
}

bool SaveStatus::TakeNotice(std::string& text) {
    if (reasons_.empty() || shown_) return false;
    shown_ = true;
    text = "progress is not being saved (see the log)";
    return true;
}

void SaveStatus::Reset() {
    reasons_.clear();
    shown_ = false;
}

}  // namespace hop

#pragma once
// The one form the board keeps of a run's replay, whatever bytes were sent: comments, spacing
// and number spellings gone, frame time, screen and focus lines only where they change, and a
// seed line first. Two submissions of one run have one canonical replay, and its
// fingerprint is what the board keeps unique.
#include <cstdint>
#include <string>

#include "hop/platform/input/input_replay.h"

namespace hop::server {

std::string CanonicalReplay(const Replay& replay, uint32_t seed);
// The lowercase hex SHA-256 of the canonical replay.
std::string ReplayFingerprint(const std::string& canonical);

}  // namespace hop::server

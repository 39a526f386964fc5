#pragma once
// The board's side of an install's signed delete (hop/platform/services/board_signature.h): the
// request checked (its signature against the delete key kept with the install's runs, its time,
// its nonce never seen), then that install's runs on the board removed in one transaction and
// the best entries they held made again from the runs left.
#include <cstdint>
#include <string>

#include "server/store.h"

namespace hop::server {

struct DeleteOutcome {
    int status = 500;   // 200 when deleted
    std::string error;  // why not
    int64_t deleted = 0;
};

// The delete asked by `body` of a POST to `path` on `board`, at `now` (seconds).
DeleteOutcome DeleteSignedRuns(Store& store, const std::string& path, const std::string& board,
                               const std::string& body, int64_t now);

}  // namespace hop::server

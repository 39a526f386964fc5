#pragma once
// A bound on how deeply a request's JSON may nest, checked before it is parsed: a parser holds
// a frame for every open array or object, so a body of a few MiB of "[" costs hundreds of MiB.
#include <string_view>

namespace hop::server {

// Deeper than any body the board takes (a run is one flat object).
inline constexpr int kMaxJsonDepth = 8;

// True when no array or object in `text` opens deeper than `limit` (strings are skipped; the
// text need not be valid JSON).
bool JsonNestingWithin(std::string_view text, int limit);

}  // namespace hop::server

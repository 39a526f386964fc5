#pragma once
// A bound on how deeply a request's JSON may nest, checked before it is parsed: a parser holds
// a frame for every open array or object, so a body of a few MiB of "[" costs hundreds of MiB.
// The scan is the data layer's FindTooDeep (hop/platform/data/json_text.h), with this bound.
namespace hop::server {

// Deeper than any body the board takes (a run is one flat object).
inline constexpr int kMaxJsonDepth = 8;

}  // namespace hop::server

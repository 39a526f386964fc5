#pragma once
// Address prefixes a moderator blocks: "203.0.113.0/24", "2001:db8:1::/48", or a bare address,
// which stands for the unit the board counts a party by (its IPv4 /24 or IPv6 /56). An IPv4
// address mapped into IPv6 matches as IPv4.
#include <string>

namespace hop::server {

// The prefix in its one written form (host bits cleared); "" with `why` set when `text` is not
// an address or prefix, or is wider than a /8 (IPv4) or /16 (IPv6).
std::string CanonicalBlock(const std::string& text, std::string* why);
// True when `address` lies in `block` (a CanonicalBlock).
bool InBlock(const std::string& address, const std::string& block);

}  // namespace hop::server

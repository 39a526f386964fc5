#pragma once
// The unit one party is counted by: an IPv4 address's /24, an IPv6 address's /56 (what one
// subscriber is usually given). An IPv4 address mapped into IPv6 counts as IPv4.
#include <string>

struct sockaddr;

namespace hop::server {

// A printable key of the prefix ("4:127.0.0" or "6:" and 14 hex digits); "" when `address`
// is not an IP address.
std::string AddressPrefix(const std::string& address);
std::string AddressPrefix(const sockaddr* address);

}  // namespace hop::server

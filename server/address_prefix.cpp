#include "server/address_prefix.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

namespace hop::server {
namespace {

std::string V4(const unsigned char* b) {
    char out[24];
    std::snprintf(out, sizeof out, "4:%u.%u.%u", b[0], b[1], b[2]);
    return out;
}

std::string V6(const unsigned char* b) {
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(b, mapped, sizeof mapped) == 0) return V4(b + 12);
    char out[24] = "6:";
    for (int i = 0; i < 7; ++i) std::snprintf(out + 2 + 2 * i, 3, "%02x", b[i]);
    return out;
}

}  // namespace

std::string AddressPrefix(const std::string& address) {
    unsigned char b[16];
    if (inet_pton(AF_INET, address.c_str(), b) == 1) return V4(b);
    if (inet_pton(AF_INET6, address.c_str(), b) == 1) return V6(b);
    return "";
}

std::string AddressPrefix(const sockaddr* address) {
    if (address->sa_family == AF_INET)
        return V4(reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in*>(address)->sin_addr));
    if (address->sa_family == AF_INET6)
        return V6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr);
    return "";
}

}  // namespace hop::server

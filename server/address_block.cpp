#include "server/address_block.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace hop::server {
namespace {

// An address as 16 bytes (IPv4 mapped into IPv6) with its prefix length counted on them.
struct Prefix {
    std::array<unsigned char, 16> bytes{};
    int length = 128;
    bool v4 = false;
};

bool ParseAddress(const std::string& text, Prefix& out) {
    unsigned char b[16];
    if (inet_pton(AF_INET, text.c_str(), b) == 1) {
        out.bytes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, b[0], b[1], b[2], b[3]};
        out.v4 = true;
        return true;
    }
    if (inet_pton(AF_INET6, text.c_str(), b) != 1) return false;
    for (int i = 0; i < 16; ++i) out.bytes[static_cast<std::size_t>(i)] = b[i];
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    out.v4 = std::equal(mapped, mapped + 12, out.bytes.begin());
    return true;
}

bool Covers(const Prefix& block, const Prefix& address) {
    for (int bit = 0; bit < block.length; ++bit) {
        const auto at = static_cast<std::size_t>(bit / 8);
        const int mask = 0x80 >> (bit % 8);
        if ((block.bytes[at] & mask) != (address.bytes[at] & mask)) return false;
    }
    return true;
}

bool ParseBlock(const std::string& text, Prefix& out, std::string* why) {
    const auto slash = text.find('/');
    if (!ParseAddress(text.substr(0, slash), out)) {
        if (why) *why = "\"" + text + "\" is not an IP address or prefix";
        return false;
    }
    int length = out.v4 ? 24 : 56;
    if (slash != std::string::npos) {
        const std::string n = text.substr(slash + 1);
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), length);
        if (n.empty() || ec != std::errc{} || end != n.data() + n.size()) length = -1;
    }
    const int lo = out.v4 ? 8 : 16, hi = out.v4 ? 32 : 128;
    if (length < lo || length > hi) {
        if (why)
            *why = "the prefix length of \"" + text + "\" must be " + std::to_string(lo) + " to " +
                   std::to_string(hi);
        return false;
    }
    out.length = out.v4 ? 96 + length : length;
    for (int bit = out.length; bit < 128; ++bit)
        out.bytes[static_cast<std::size_t>(bit / 8)] &=
            static_cast<unsigned char>(~(0x80 >> (bit % 8)));
    return true;
}

}  // namespace

std::string CanonicalBlock(const std::string& text, std::string* why) {
    Prefix p;
    if (!ParseBlock(text, p, why)) return "";
    char out[INET6_ADDRSTRLEN];
    if (p.v4)
        inet_ntop(AF_INET, p.bytes.data() + 12, out, sizeof out);
    else
        inet_ntop(AF_INET6, p.bytes.data(), out, sizeof out);
    return std::string(out) + "/" + std::to_string(p.v4 ? p.length - 96 : p.length);
}

bool InBlock(const std::string& address, const std::string& block) {
    Prefix a, b;
    return ParseAddress(address, a) && ParseBlock(block, b, nullptr) && Covers(b, a);
}

}  // namespace hop::server

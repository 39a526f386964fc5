/*
 * Decodes UTF-8 one code point at a time and judges player names by the result. Next does the
 * decoding for both public checks: IsUtf8 needs only its success, while NameProblem also passes
 * each code point to Printable and counts it. Next leaves the position where it was on a malformed
 * sequence, so a caller must stop at the first -1 or it would loop forever.
 */
#include "hop/platform/services/player_name.h"

#include <cstdint>

namespace hop {
namespace {

// Decodes the code point at `at`, advancing it; -1 on a malformed sequence.
int32_t Next(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b0 = byte(at);
    int len = 0;
    int32_t cp = 0, min = 0;
    if (b0 < 0x80) {
        ++at;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    // The whole sequence must fit before its continuation bytes are read; a text ending in a lone
    // E2 stops here.
    if (at + static_cast<std::size_t>(len) > s.size()) return -1;
    for (int i = 1; i < len; ++i) {
        const uint8_t b = byte(at + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below the 0x80 a
    // two-byte sequence must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    at += static_cast<std::size_t>(len);
    return cp;
}

// Control, format (bidirectional overrides, zero-width marks), line and paragraph separators,
// non-characters and private use: nothing a board should show.
bool Printable(int32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
    if (cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
        (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF)
        return false;
    if ((cp >= 0xE000 && cp <= 0xF8FF) || cp >= 0xF0000) return false;
    // The mask catches the last two code points of each plane, such as 0x1FFFE and 0x1FFFF.
    if ((cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return false;
    if (cp >= 0xFFF9 && cp <= 0xFFFB) return false;
    return true;
}

}  // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();)
        if (Next(text, at) < 0) return false;
    return true;
}

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "the player's name is empty";
    // A code point takes at most 4 bytes, so a name over 96 bytes cannot be valid and is turned
    // away without decoding it.
    if (name.size() > kMaxNameCodePoints * 4)
        return "the player's name is " + std::to_string(name.size()) + " bytes long; at most " +
               std::to_string(kMaxNameCodePoints) + " characters";
    std::size_t count = 0;
    for (std::size_t at = 0; at < name.size();) {
        const int32_t cp = Next(name, at);
        if (cp < 0) return "the player's name is not valid UTF-8";
        if (!Printable(cp)) return "the player's name holds a character that cannot be shown";
        ++count;
    }
    if (count > kMaxNameCodePoints)
        return "the player's name has " + std::to_string(count) + " characters; at most " +
               std::to_string(kMaxNameCodePoints);
    if (name.front() == ' ' || name.back() == ' ')
        return "the player's name starts or ends with a space";
    return "";
}

}  // namespace hop

/*
 * Checks board ids and run keys for length and characters: ASCII letters, digits and the marks
 * each one adds.
 */
#include "server/names.h"

namespace hop::server {

namespace {
// Compares ranges instead of calling isalnum, so the locale plays no part.
bool OfChars(std::string_view text, std::size_t min, std::size_t max, std::string_view extra) {
    if (text.size() < min || text.size() > max) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              extra.find(c) != std::string_view::npos))
            return false;
    return true;
}
}  // namespace

bool IsBoardId(std::string_view id) { return OfChars(id, 1, 64, "._-"); }
bool IsRunKey(std::string_view key) { return OfChars(key, 8, 64, "_-"); }

}  // namespace hop::server

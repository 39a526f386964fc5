/*
 * Guards the way between JSON text and values. ParseJson scans the raw text with FindTooDeep
 * before the library sees it, then turns the library's exceptions into a short error string. The
 * shortening functions cut by bytes but move each cut to a UTF-8 character boundary, and JsonInt
 * and IsFiniteFloat check a number's range in its wide type before a caller narrows it.
 */
#include "hop/platform/data/json_text.h"

#include <cmath>
#include <limits>

namespace hop {

// Brackets inside strings don't count, and an escaped quote doesn't end a string. With limit 2,
// "[[[" returns 2, the offset of the third bracket.
std::size_t FindTooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

std::optional<nlohmann::json> ParseJson(const std::string& text, std::string& error) {
    if (const std::size_t at = FindTooDeep(text); at != std::string::npos) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                std::to_string(at);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text quotes the last token read, which may be long: keep the start.
        error = "not valid JSON at byte " + std::to_string(e.byte) + ": " + Shorten(e.what(), 160);
    } catch (const nlohmann::json::exception& e) {  // out_of_range: a number like 1e400
        error = "not valid JSON: " + Shorten(e.what(), 160);
    }
    return std::nullopt;
}

std::string DumpJson(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Shorten(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // Three bytes are kept for the dots: with max 10, a 12-byte text keeps at most 7. If the byte
    // at the cut continues a character, the cut moves back to that character's start and drops it
    // whole.
    std::size_t cut = max > 3 ? max - 3 : 0;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole chars
    return text.substr(0, cut) + "...";
}

std::string ShortenMiddle(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    // The separator takes 5 bytes, and the head gets a third of the rest. With max 20 and 30 bytes
    // of text, the head is 5 bytes and the tail starts at 20, keeping the last 10. Boundary moves
    // only shrink either part.
    std::size_t head = max > 5 ? (max - 5) / 3 : 0;
    std::size_t tail = text.size() - (max > 5 ? max - 5 - head : 0);
    while (head > 0 && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80) --head;
    while (tail < text.size() && (static_cast<unsigned char>(text[tail]) & 0xC0) == 0x80) ++tail;
    return text.substr(0, head) + " ... " + text.substr(tail);
}

std::string JsonExcerpt(const nlohmann::json& j, std::size_t max) {
    // A large container is quoted by its start: dumping only the first few elements keeps the
    // work small for a value of any size.
    if (j.is_structured() && j.size() > 8) {
        nlohmann::json head = j.is_array() ? nlohmann::json::array() : nlohmann::json::object();
        std::size_t n = 0;
        for (auto it = j.begin(); it != j.end() && n < 8; ++it, ++n) {
            if (j.is_array())
                head.push_back(*it);
            else
                head[it.key()] = *it;
        }
        // The limit is at least one byte below the dumped length, so Shorten has to cut and the
        // dots show that elements were left out.
        return Shorten(DumpJson(head), std::min<std::size_t>(max, DumpJson(head).size() - 1));
    }
    return Shorten(DumpJson(j), max);
}

std::optional<int64_t> JsonInt(const nlohmann::json& j, int64_t lo, int64_t hi) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        // A negative hi is refused before the cast, which would turn it into a huge unsigned
        // limit. Comparing unsigned also stops 18446744073709551615 from wrapping to -1 and
        // passing a range that includes -1.
        if (hi < 0 || u > static_cast<uint64_t>(hi)) return std::nullopt;
        const auto v = static_cast<int64_t>(u);
        return v < lo ? std::nullopt : std::optional<int64_t>(v);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const int64_t v = j.get<int64_t>();
    return v < lo || v > hi ? std::nullopt : std::optional<int64_t>(v);
}

bool IsFiniteFloat(const nlohmann::json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Compared as a double: 1e39 is finite there but beyond the largest float, about 3.4e38, so it
    // is refused.
    return std::isfinite(d) &&
           std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace hop

#include "hop/platform/data/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hop {

namespace {

// Scientific text as printf's %e writes it: "d.ddde+XX" (no point for a single digit).
std::string Scientific(bool negative, const std::string& digits, int exponent) {
    std::string s = negative ? "-" : "";
    s += digits[0];
    if (digits.size() > 1) s += '.' + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return s + e;
}

bool ReadsBackAs(const std::string& text, float v) {
    return std::strtof(text.c_str(), nullptr) == v;
}

}  // namespace

void AppendFloat(std::string& out, float v) {
    if (std::isnan(v) || std::isinf(v)) {
        if (std::signbit(v)) out += '-';
        out += std::isnan(v) ? "nan" : "inf";
        return;
    }
    const bool negative = std::signbit(v);
    // The fewest significant digits that read back as `v` (9 always do): `v` rounded to that many
    // digits, or, just above a power of two where the floats below are twice as dense, the next
    // decimal up.
    std::string digits, sci;
    int exponent = 0;
    for (int count = 1; count <= 9; ++count) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(v));
        digits.clear();
        const char* p = text + (negative ? 1 : 0);
        for (; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        exponent = std::atoi(p + 1);
        sci = text;
        if (ReadsBackAs(sci, v)) break;
        std::string up = digits;
        std::size_t i = up.size();
        while (i > 0 && up[i - 1] == '9') up[--i] = '0';
        int upExponent = exponent;
        if (i == 0) {
            up = "1" + up.substr(0, up.size() - 1);
            ++upExponent;
        } else {
            ++up[i - 1];
        }
        if (const std::string s = Scientific(negative, up, upExponent); ReadsBackAs(s, v)) {
            digits = up;
            exponent = upExponent;
            sci = s;
            break;
        }
    }
    // The same value in fixed notation; a whole number is written exactly (as %.0f does), which
    // has as many digits as the shortest digits padded with zeros.
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed += digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
        fixed = whole;
    } else {
        fixed.append(digits, 0, static_cast<std::size_t>(exponent) + 1);
        fixed += '.';
        fixed.append(digits, static_cast<std::size_t>(exponent) + 1);
    }
    out += fixed.size() <= sci.size() ? fixed : sci;
}

bool ParseFloat(std::string_view text, float& out) {
    // strtof also takes leading spaces, a '+' and hexadecimal numbers; the text form does not.
    const std::string_view body = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (body.empty() || text.size() >= 64) return false;
    const auto first = static_cast<unsigned char>(body[0]);
    if (!std::isdigit(first) && first != '.' && !std::isalpha(first)) return false;
    if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
    char buf[64];
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(buf, &end);
    if (end != buf + text.size()) return false;
    // Out of range: beyond the largest float, or so small it reads as zero (a subnormal is kept).
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    out = v;
    return true;
}

bool ParseDecimal(std::string_view text, int64_t& out) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty()) return false;
    uint64_t v = 0;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        const auto d = static_cast<uint64_t>(c - '0');
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    out = negative ? static_cast<int64_t>(~v + 1) : static_cast<int64_t>(v);
    return true;
}

}  // namespace hop

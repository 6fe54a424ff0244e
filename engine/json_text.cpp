#include "engine/json_text.h"
#include "engine/json_text_raw.h"

#include <array>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

namespace isle::engine {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// How many bytes from `p[i]` on make one whole UTF-8 character; when they do not, the length of the
// valid start that the library replaces as one (at least 1) comes back negated.
int Utf8Length(const unsigned char* p, size_t i, size_t n) {
    const unsigned char c = p[i];
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range; later ones are 80..BF
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return -1;
    }
    for (int k = 1; k < len; ++k) {
        if (i + static_cast<size_t>(k) >= n) return -k;
        const unsigned char b = p[i + static_cast<size_t>(k)];
        if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return -k;
    }
    return len;
}

// The bytes written as they are: printable ASCII but the quote and the backslash.
constexpr auto PLAIN = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

bool Plain(unsigned char c) { return PLAIN[c]; }

// Whether all eight bytes of `x` are Plain: none at 0x80 or above, below 0x20, a quote or a backslash.
bool AllPlain(uint64_t x) {
    constexpr uint64_t ONES = 0x0101010101010101, HIGH = 0x8080808080808080;
    auto anyZero = [](uint64_t v) { return (v - ONES) & ~v & HIGH; };
    return !((x & HIGH) | ((x - 0x20 * ONES) & ~x & HIGH) | anyZero(x ^ ('"' * ONES)) | anyZero(x ^ ('\\' * ONES)));
}

}  // namespace

char* WriteJsonString(char* out, std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    *out++ = '"';
    while (i < n) {
        // Eight bytes at a time while none of them needs an escape: records are mostly short names.
        while (i + 8 <= n) {
            uint64_t x;
            std::memcpy(&x, p + i, 8);
            if (!AllPlain(x)) break;
            std::memcpy(out, &x, 8);
            out += 8;
            i += 8;
        }
        while (i < n && Plain(p[i])) *out++ = static_cast<char>(p[i++]);
        if (i == n) break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            *out++ = '\\';
            switch (c) {
                case '"': *out++ = '"'; break;
                case '\\': *out++ = '\\'; break;
                case '\b': *out++ = 'b'; break;
                case '\f': *out++ = 'f'; break;
                case '\n': *out++ = 'n'; break;
                case '\r': *out++ = 'r'; break;
                case '\t': *out++ = 't'; break;
                default:
                    std::memcpy(out, "u00", 3);
                    out += 3;
                    *out++ = HEX[c >> 4];
                    *out++ = HEX[c & 0xF];
            }
            ++i;
            continue;
        }
        const int len = Utf8Length(p, i, n);
        if (len > 0) {
            std::memcpy(out, s.data() + i, static_cast<size_t>(len));
            out += len;
            i += static_cast<size_t>(len);
        } else {
            // The byte that broke the sequence is read again as the start of the next one.
            std::memcpy(out, REPLACEMENT.data(), REPLACEMENT.size());
            out += REPLACEMENT.size();
            i += static_cast<size_t>(-len);
        }
    }
    *out++ = '"';
    return out;
}

void AppendJsonString(std::string& out, std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size() && Plain(p[i])) ++i;
    // Most texts need no escape at all: one copy.
    if (i == s.size()) {
        out.reserve(out.size() + s.size() + 2);
        out += '"';
        out.append(s);
        out += '"';
        return;
    }
    const size_t at = out.size();
    out.resize(at + JsonStringBound(s.size()));
    out.resize(static_cast<size_t>(WriteJsonString(out.data() + at, s) - out.data()));
}

void AppendJsonDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char digits[64];
    char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, d);
    out.append(digits, end);
}

}  // namespace isle::engine

#include "hosted/store/decimal.h"

#include <cstdio>
#include <cstdlib>

namespace isle::hosted {
namespace {
using Wide = __int128;

Wide Pow10(int n) {
    Wide p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Drops trailing zero decimals and brings the units back into 64 bits (rounding the last decimals
// away when a product is too long to keep whole).
Decimal Narrow(Wide units, int scale) {
    // 1.50 arrives as 150 with scale 2 and leaves as 15 with scale 1. Zero is divisible each time,
    // so it ends at scale 0 whatever scale it came with.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    const Wide limit = static_cast<Wide>(INT64_MAX);
    while (scale > 0 && (units > limit || units < -limit)) {
        // In C++ the remainder takes the sign of the dividend, so negative values need their own
        // test to round half away from zero.
        const Wide rest = units % 10;
        units /= 10;
        if (rest >= 5) ++units;
        if (rest <= -5) --units;
        --scale;
    }
    // With no decimals left to give up, the value is clamped, to the same magnitude on both sides.
    if (units > limit) units = limit;
    if (units < -limit) units = -limit;
    return {static_cast<int64_t>(units), scale};
}
}  // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    Wide units = 0;
    int scale = 0, digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        // The cap keeps `units` far inside 128 bits. Leading zeros count as digits too.
        if (++digits > 28) return std::nullopt;
        units = units * 10 + (c - '0');
        if (point) ++scale;
    }
    // Catches "", "-" and "."; ".5" and "5." do pass.
    if (digits == 0) return std::nullopt;
    return Narrow(negative ? -units : units, scale);
}

Decimal Decimal::FromFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
    // "d.dddddde±x": seven digits and the exponent.
    std::string_view s(text);
    const size_t e = s.find('e');
    if (e == std::string_view::npos) return {};  // inf or nan: no price
    std::string digits;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    const int exponent = std::atoi(text + e + 1);
    Wide units = std::strtoll(digits.c_str(), nullptr, 10);
    if (s[0] == '-') units = -units;
    // 0.7f prints as 7.000000e-01: digits 7000000, exponent -1, scale 7, which Narrow shortens to
    // 7 with scale 1. An exponent above 6 makes the scale negative, and the units are multiplied
    // up instead.
    int scale = 6 - exponent;
    if (scale < 0) {
        units *= Pow10(-scale);
        scale = 0;
    }
    return Narrow(units, scale);
}

// Zero formats as an empty text, which strtod reads as 0.
double Decimal::ToDouble() const { return std::strtod(Format(scale).c_str(), nullptr); }

Decimal Decimal::operator*(const Decimal& other) const {
    // The product of two 64-bit factors fits in 128 bits. 0.99 * 0.7 is 99 * 7 = 693 with scale 2
    // + 1, thus 0.693.
    return Narrow(static_cast<Wide>(units) * other.units, scale + other.scale);
}

bool Decimal::operator==(const Decimal& other) const {
    const Decimal a = Narrow(units, scale), b = Narrow(other.units, other.scale);
    return a.units == b.units && a.scale == b.scale;
}

std::string Decimal::Format(int decimals) const {
    Wide u = units;
    int s = scale;
    // 2.675 to 2 decimals: the divisor is 10, 2675 splits into 267 and rest 5, and 5 * 2 >= 10
    // raises it to 268, printed as 2.68.
    if (s > decimals) {
        const Wide div = Pow10(s - decimals);
        const Wide rest = u % div;
        u /= div;
        if (rest * 2 >= div) ++u;
        if (rest * 2 <= -div) --u;
        s = decimals;
    }
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    // Tested after the rounding, so -0.004 to 2 decimals gives an empty text too and no lone minus
    // sign.
    if (u == 0) return "";
    std::string out = u < 0 ? "-" : "";
    if (u < 0) u = -u;
    const Wide p = Pow10(s);
    Wide whole = u / p, frac = u % p;
    std::string w;
    while (whole > 0) {
        w.insert(w.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    }
    out += w;
    if (s > 0) {
        // Filled from the right over zeros, which keeps the inner ones: 1.05 has a fraction of 5
        // and prints "05".
        std::string f(static_cast<size_t>(s), '0');
        for (int i = s - 1; i >= 0; --i, frac /= 10) f[static_cast<size_t>(i)] = static_cast<char>('0' + static_cast<int>(frac % 10));
        out += "." + f;
    }
    return out;
}

}  // namespace isle::hosted

// A store price as the store gives it: an exact decimal, so a share of it rounds the way the
// attribution service expects and not the way a binary float happens to land.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace isle::hosted {

struct Decimal {
    int64_t units = 0;  // value = units / 10^scale
    int scale = 0;

    // "12", "0.99", "-3.5"; anything else (exponents, group separators, blanks) is no number.
    static std::optional<Decimal> Parse(std::string_view text);
    // The float's value to 7 significant digits, as the store's own conversion does (0.7f is 0.7).
    static Decimal FromFloat(float value);
    double ToDouble() const;
    Decimal operator*(const Decimal& other) const;
    bool operator==(const Decimal& other) const;
    // At most `decimals` decimals, half away from zero, trailing zeros dropped, no "0" before the point
    // and an empty text for zero: the pattern "#.#####" of 5 decimals.
    std::string Format(int decimals) const;
};

}  // namespace isle::hosted

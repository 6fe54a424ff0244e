// Composite and numeric formatting, and UTC date patterns (see text_format.h).
//
// Index: decimal digits and rounding | standard numeric formats | custom numeric formats |
//        dates | composite parser
#include "engine/text_format.h"

#include <cmath>
#include <cstdio>

#include "engine/log.h"

namespace isle::engine {
namespace {

// ---------------------------------------------------------------------------------------------------
// Decimal digits and rounding

// |value| = 0.d1d2d3... x 10^exp; digits has no leading or trailing zeros and is empty for zero.
struct Decimal {
    // May be set while the value is zero (-0.0, or a small negative rounded away), so printing
    // code tests IsZero before it writes a minus sign.
    bool negative = false;
    std::string digits;
    // Place of the decimal point relative to the first digit: 123.45 is "12345" with exp 3, and
    // 0.05 is "5" with exp -1.
    int exp = 0;
    bool IsZero() const { return digits.empty(); }
};

// Restores the digit rules after digits were built or changed. Zero ends up as no digits with exp
// 0, whatever exp was before.
void Trim(Decimal& d) {
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    d.digits.erase(0, lead);
    // Each leading zero removed moves the first digit one place down: "0012" with exp 3 is 1.2,
    // and so is "12" with exp 1.
    d.exp -= static_cast<int>(lead);
    // Trailing zeros go without touching exp, since they hold no value. A nonzero digit is known
    // to exist here, so the search finds one.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromUnsigned(uint64_t v, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(v);
    // Taken before Trim, so that the size of the number survives the loss of its zeros: 1200
    // becomes "12" with exp 4.
    d.exp = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

Decimal FromSigned(int64_t v) {
    // Negates in unsigned arithmetic, because the smallest int64_t has no positive counterpart and
    // negating it as signed would overflow.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// Finite floating value rounded to `significant` digits, as the game's runtime prints doubles (15) and
// floats (7) before any further rounding.
Decimal FromFloating(double v, int significant) {
    Decimal d;
    // signbit also reports -0.0, which a comparison with 0 would miss.
    d.negative = std::signbit(v);
    char buf[64];
    // The %e form puts one digit before the point, hence the precision of one less than the digits
    // wanted.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    std::string s(buf);
    size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    // The %e exponent counts from d.ddd but exp counts from 0.ddd, so one is added: 123 prints
    // with e+02 and gets exp 3.
    d.exp = std::stoi(s.substr(e + 1)) + 1;
    Trim(d);
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundTo(Decimal& d, int decimals) {
    if (d.IsZero()) return;
    // Number of stored digits that survive. For 12.345 at two decimals it is 2 + 2 = 4, so the
    // fifth digit, '5', decides and the result is 12.35.
    long keep = static_cast<long>(d.exp) + decimals;
    if (keep >= static_cast<long>(d.digits.size())) return;
    // The first digit lies more than one place past the last one kept, so the value cannot round
    // up: 0.004 at one decimal has keep -1 and becomes zero. With keep 0 the first digit still
    // decides, so 0.5 at no decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        // The carry ran off the front, or no digit was kept. A new leading 1 raises exp: 9.99 at
        // one decimal goes from "99" to "00" to "100" with exp 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exp += 1;
        } else {
            d.digits[i] += 1;
        }
    }
    // Both the cut and the carry can leave trailing zeros, which the other functions expect to be
    // gone.
    Trim(d);
}

std::string IntegerDigits(const Decimal& d) {  // "" for a value below 1
    if (d.exp <= 0) return "";
    std::string s = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.exp));
    // Puts back the zeros Trim removed in front of the point: "12" with exp 4 gives "1200".
    s.append(d.exp - s.size(), '0');
    return s;
}

std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Index of the digit at this decimal place. It is negative for zeros right after the
        // point: 0.05 has exp -1, so the first place gives '0' and the second gives '5'. Places
        // past the stored digits give '0' too.
        long pos = static_cast<long>(d.exp) + i;
        s.push_back(pos >= 0 && pos < static_cast<long>(d.digits.size()) ? d.digits[pos] : '0');
    }
    return s;
}

enum class NumKind { Integer, Floating, Other };

// A number ready for formatting. For NaN and infinities dec stays empty and looks like zero, so
// raw has to be tested before dec is used.
struct Numeric {
    NumKind kind = NumKind::Other;
    Decimal dec;
    double raw = 0;  // floating values, for NaN and infinities
    int significant = 15;
};

Numeric ToNumeric(const FormatArg& arg) {
    Numeric n;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>) {
                n.kind = NumKind::Integer;
                n.dec = FromSigned(v);
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                n.kind = NumKind::Integer;
                n.dec = FromUnsigned(v, false);
            } else if constexpr (std::is_same_v<T, double>) {
                n.kind = NumKind::Floating;
                n.raw = v;
            } else if constexpr (std::is_same_v<T, FormatArg::FloatValue>) {
                n.kind = NumKind::Floating;
                n.raw = v.v;
                // Seven digits hide what widening a float to double brings to light: 0.1f is about
                // 0.10000000149 as a double but still prints as 0.1.
                n.significant = 7;
            }
        },
        arg.value());
    if (n.kind == NumKind::Floating && std::isfinite(n.raw)) n.dec = FromFloating(n.raw, n.significant);
    return n;
}

std::string NonFinite(double v) { return std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"); }

// ---------------------------------------------------------------------------------------------------
// Standard numeric formats

std::string Fixed(Decimal d, int decimals) {
    RoundTo(d, decimals);
    // Tested after rounding, so -0.004 at two decimals prints "0.00" and not "-0.00".
    std::string out = (d.negative && !d.IsZero()) ? "-" : "";
    std::string whole = IntegerDigits(d);
    out += whole.empty() ? "0" : whole;
    if (decimals > 0) {
        out += '.';
        out += FractionDigits(d, decimals);
    }
    return out;
}

// Default text of a floating value: up to `significant` digits, scientific from 1E+15 or from 1E-05 down.
std::string General(const Decimal& d, int significant) {
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    // Exponent with one digit in front of the point. The upper limit follows `significant`, so a
    // float turns scientific from 1E+07 already. Downwards, 0.0001 has -4 and stays plain, while
    // 0.00001 has -5 and prints "1E-05".
    int sciExp = d.exp - 1;
    if (sciExp >= significant || sciExp < -4) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", sciExp < 0 ? '-' : '+', std::abs(sciExp));
        return out + buf;
    }
    std::string whole = IntegerDigits(d);
    out += whole.empty() ? "0" : whole;
    // Count of places after the point, including zeros before the first digit: 0.05 has 1 - (-1) =
    // 2 and prints "05". It is zero or negative for whole numbers.
    int fraction = static_cast<int>(d.digits.size()) - d.exp;
    if (fraction > 0) out += "." + FractionDigits(d, fraction);
    return out;
}

// Accepts up to two digits. On failure `out` keeps its old value and FormatNumber treats the
// format as a custom pattern. An empty string would give 0, so the caller tests for a lone letter
// first.
bool ParsePrecision(std::string_view s, int& out) {
    if (s.size() > 2) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Custom numeric formats

FormatResult CustomNumber(Decimal d, std::string_view pattern) {
    // The pattern is first cut into tokens, then its placeholders are counted to learn the
    // rounding and the minimum digits, and last the tokens are walked again to write the text. Two
    // passes are needed because the first integer placeholder must know how many follow it.
    struct Token {
        enum Kind { Zero, Hash, Point, Literal } kind;
        std::string text;
    };
    std::vector<Token> tokens;
    bool grouping = false, percent = false;
    int scale = 0;  // commas right before the point divide by 1,000 each
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '0') {
            tokens.push_back({Token::Zero, ""});
        } else if (c == '#') {
            tokens.push_back({Token::Hash, ""});
        } else if (c == '.') {
            bool seen = false;
            for (auto& t : tokens) seen |= t.kind == Token::Point;
            // Only the first '.' is the decimal point; a later one turns into an empty literal and
            // prints nothing.
            tokens.push_back({seen ? Token::Literal : Token::Point, seen ? "" : "."});
        } else if (c == ',') {
            // Grouping when a digit placeholder stands on both sides before the point; scaling when
            // commas end the integer part.
            size_t j = i;
            while (j < pattern.size() && pattern[j] == ',') ++j;
            // Looks just at the token in front of the comma, so a literal between digit and comma
            // makes the comma have no effect.
            bool digitBefore = !tokens.empty() && (tokens.back().kind == Token::Zero || tokens.back().kind == Token::Hash);
            bool digitAfter = j < pattern.size() && (pattern[j] == '0' || pattern[j] == '#');
            bool pointSeen = false;
            for (auto& t : tokens) pointSeen |= t.kind == Token::Point;
            // "#,##0" turns grouping on, whereas "0,," adds 2 to scale and prints 1234567 as "1".
            if (!pointSeen && digitBefore && digitAfter) grouping = true;
            else if (!pointSeen && digitBefore) scale += static_cast<int>(j - i);
            // Leaves i on the last comma of the run, so that the loop's own step moves past it and
            // no comma is counted twice.
            i = j - 1;
        } else if (c == '%') {
            percent = true;
            tokens.push_back({Token::Literal, "%"});
        } else if (c == ';') {
            return {"", "sections (';') are not supported in \"" + std::string(pattern) + "\""};
        } else if (c == '\\') {
            // The escaped character is taken as it is, even if it is a placeholder. A backslash
            // that ends the pattern prints nothing.
            if (i + 1 < pattern.size()) tokens.push_back({Token::Literal, std::string(1, pattern[++i])});
        } else if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) return {"", "unclosed quote in \"" + std::string(pattern) + "\""};
            tokens.push_back({Token::Literal, std::string(pattern.substr(i + 1, end - i - 1))});
            i = end;
        } else {
            tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }
    if (percent) d.exp += 2;
    if (!d.IsZero()) d.exp -= 3 * scale;

    // firstZero and lastFracZero mark the span in which digits are printed even when zero; '#'
    // places outside it stay empty. In "#00.0#" firstZero is 1 and lastFracZero is 0, so at least
    // two integer digits and one fraction digit appear.
    int intPlaces = 0, firstZero = -1, fracPlaces = 0, lastFracZero = -1;
    bool afterPoint = false;
    for (auto& t : tokens) {
        if (t.kind == Token::Point) afterPoint = true;
        if (t.kind != Token::Zero && t.kind != Token::Hash) continue;
        if (!afterPoint) {
            if (t.kind == Token::Zero && firstZero < 0) firstZero = intPlaces;
            ++intPlaces;
        } else {
            if (t.kind == Token::Zero) lastFracZero = fracPlaces;
            ++fracPlaces;
        }
    }
    // Must come before the digits are taken out, as a carry can lengthen the integer part: 9.99 in
    // "0.0" becomes 10.0.
    RoundTo(d, fracPlaces);
    std::string whole = IntegerDigits(d);
    size_t minWhole = firstZero < 0 ? 0 : static_cast<size_t>(intPlaces - firstZero);
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    std::string fraction = FractionDigits(d, fracPlaces);
    // Zeros after the last '0' placeholder are dropped: 1.5 in "0.0##" starts with fraction "500"
    // and keeps "5".
    size_t minFraction = static_cast<size_t>(lastFracZero + 1);
    while (fraction.size() > minFraction && fraction.back() == '0') fraction.pop_back();

    // The sign goes ahead of the whole pattern, leading literals included: -5 in "$0" gives "-$5".
    std::string out = (d.negative && !d.IsZero()) ? "-" : "";
    // Integer digits align right on their placeholders; surplus digits go to the first one.
    long next = static_cast<long>(whole.size()) - intPlaces;  // index in `whole` for the first placeholder
    size_t fracIndex = 0;
    afterPoint = false;
    auto emitDigit = [&](size_t i) {
        out.push_back(whole[i]);
        // Commas are placed by the digits still to come, not by placeholder position, so surplus
        // digits are grouped as well: 1234567 in "#,##0" gives "1,234,567".
        size_t left = whole.size() - i - 1;
        if (grouping && left > 0 && left % 3 == 0) out.push_back(',');
    };
    int placeholder = 0;
    for (auto& t : tokens) {
        switch (t.kind) {
            case Token::Zero:
            case Token::Hash:
                if (!afterPoint) {
                    // A number longer than its placeholders writes the extra digits here: 12345 in
                    // "000" has next 2, so "12" goes out before the first placeholder prints "3".
                    if (placeholder == 0)
                        for (long i = 0; i < next; ++i) emitDigit(static_cast<size_t>(i));
                    // Negative when the number has fewer digits than places: 5 in "##0" starts at
                    // -2, so both '#' print nothing and '0' prints the 5.
                    long at = next + placeholder;
                    if (at >= 0) emitDigit(static_cast<size_t>(at));
                    ++placeholder;
                } else if (fracIndex < fraction.size()) {
                    out.push_back(fraction[fracIndex++]);
                } else {
                    ++fracIndex;
                }
                break;
            case Token::Point:
                afterPoint = true;
                // A pattern like ".00" has no integer placeholder to write the whole part, so it
                // is written at the point: 12.5 gives "12.50".
                if (intPlaces == 0)
                    for (size_t i = 0; i < whole.size(); ++i) emitDigit(i);
                // The point goes away with the last fraction digit: 3 in "0.##" gives "3".
                if (!fraction.empty()) out.push_back('.');
                break;
            case Token::Literal:
                out += t.text;
                break;
        }
    }
    return {out, ""};
}

FormatResult FormatNumber(const Numeric& n, std::string_view format) {
    // Has to come first, since dec is empty for these values and would print as 0. The format is
    // ignored here, even an unsupported one.
    if (n.kind == NumKind::Floating && !std::isfinite(n.raw)) return {NonFinite(n.raw), ""};
    if (format.empty()) {
        // Integers go through Fixed, so large ones keep all their digits and do not turn
        // scientific.
        if (n.kind == NumKind::Integer) return {Fixed(n.dec, 0), ""};
        return {General(n.dec, n.significant), ""};
    }
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    int precision = -1;
    // A letter alone or with one or two digits is a standard format. Anything else, such as "0.0"
    // or "F100", is read as a custom pattern. Precision stays -1 when left out, which tells "F"
    // from "F0".
    bool standard = std::isalpha(static_cast<unsigned char>(format[0])) &&
                    (format.size() == 1 || ParsePrecision(format.substr(1), precision));
    if (standard) {
        switch (letter) {
            case 'D': {
                if (n.kind != NumKind::Integer)
                    return {"", "format \"" + std::string(format) + "\" needs an integer"};
                std::string digits = IntegerDigits(n.dec);
                if (digits.empty()) digits = "0";
                // Precision is a minimum of digits and leaves out the sign: -5 with "D3" gives
                // "-005".
                if (precision > 0 && digits.size() < static_cast<size_t>(precision))
                    digits.insert(0, precision - digits.size(), '0');
                return {(n.dec.negative && !n.dec.IsZero() ? "-" : "") + digits, ""};
            }
            case 'F':
                return {Fixed(n.dec, precision < 0 ? 2 : precision), ""};
            case 'P': {
                Decimal d = n.dec;
                // Multiplies by 100 by moving the point. Zero must keep exp 0, or IntegerDigits
                // would pad it to "00".
                if (!d.IsZero()) d.exp += 2;
                return {Fixed(d, precision < 0 ? 2 : precision) + " %", ""};
            }
            default:
                // An unknown letter such as "x" fails here, while "xy" does not parse as a
                // standard format and prints as literal text.
                return {"", "unsupported numeric format \"" + std::string(format) + "\""};
        }
    }
    return CustomNumber(n.dec, format);
}

// ---------------------------------------------------------------------------------------------------
// Dates

constexpr int64_t MS_PER_DAY = 86'400'000;

// Days from 1970-01-01 to a Gregorian date, negative before it. The month must be 1 to 12.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of a year and needs no special
    // case. January and February belong to the year before.
    y -= m <= 2;
    // Splits time into 400-year eras of 146097 days, rounding down for negative years so that yoe
    // stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year from March 1: 153 is the length of five months in a row from March, and the
    // division spreads the 31 and 30 day months.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For that last date era is 4 and doe
    // is 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day, hour, minute, second, ms;
};

Civil CivilFromMs(int64_t ms) {
    // Rounds down, where plain division would round towards zero. For -1 ms this gives day -1 and
    // rest 86399999, which is 1969-12-31 23:59:59.999.
    int64_t days = ms >= 0 ? ms / MS_PER_DAY : -((-ms + MS_PER_DAY - 1) / MS_PER_DAY);
    int64_t rest = ms - days * MS_PER_DAY;
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365, so the last day of a leap year does
    // not spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 9 is December, and 10 and 11 are January and February.
    c.month = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based year: January and February belong to the next calendar year.
    c.year = static_cast<int64_t>(yoe) + era * 400 + (c.month <= 2);
    c.hour = static_cast<unsigned>(rest / 3'600'000);
    c.minute = static_cast<unsigned>(rest / 60'000 % 60);
    c.second = static_cast<unsigned>(rest / 1000 % 60);
    c.ms = static_cast<unsigned>(rest % 1000);
    return c;
}

unsigned DaysInMonth(int64_t y, unsigned m) {
    static const unsigned DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table has no bounds check, so m must be 1 to 12. ParseUtc tests the month earlier in the
    // same condition.
    return m == 2 && leap ? 29 : DAYS[m - 1];
}

// One piece of a date pattern: a field letter repeated `count` times, or literal text.
struct DatePiece {
    char field = 0;  // 'y', 'M', 'd', 'H', 'm', 's', 'f' or 0 for a literal
    size_t count = 0;
    std::string literal;
};

// Shared by FormatDate and ParseUtc, so both accept the same patterns. On failure `out` may hold
// the pieces read so far and should not be used.
bool SplitDatePattern(std::string_view pattern, std::vector<DatePiece>& out, std::string& error) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        size_t j = i;
        while (j < pattern.size() && pattern[j] == c) ++j;
        size_t run = j - i;
        // In this switch `continue` accepts the piece, while `break` falls out to the error below
        // it.
        switch (c) {
            case 'y':
            case 'f':
                if (run > (c == 'y' ? 5u : 7u)) break;
                out.push_back({c, run, ""});
                i = j - 1;
                continue;
            case 'M':
            case 'd':
            case 'H':
            case 'm':
            case 's':
                if (run > 2) break;
                out.push_back({c, run, ""});
                i = j - 1;
                continue;
            // These letters are refused instead of being printed. To print one, quote it or put a
            // backslash before it.
            case 'h':
            case 't':
            case 'z':
            case 'K':
            case 'F':
            case 'g':
                break;
            case '\\':
                if (i + 1 < pattern.size()) out.push_back({0, 0, std::string(1, pattern[++i])});
                continue;
            case '\'':
            case '"': {
                size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) {
                    error = "unclosed quote in date pattern \"" + std::string(pattern) + "\"";
                    return false;
                }
                out.push_back({0, 0, std::string(pattern.substr(i + 1, end - i - 1))});
                i = end;
                continue;
            }
            default:
                // Separators and letters without a case, such as '-', ':' or 'T', stand for
                // themselves.
                out.push_back({0, 0, std::string(1, c)});
                continue;
        }
        error = "unsupported date field \"" + std::string(run, c) + "\" in \"" + std::string(pattern) + "\"";
        return false;
    }
    return true;
}

// Width is a minimum, so longer numbers are not cut: year 2024 with "y" prints "2024". Values are
// expected to be zero or more.
std::string Padded(int64_t v, size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

FormatResult FormatDate(int64_t ms, std::string_view pattern) {
    // DateTime's range: 0001-01-01 to 9999-12-31.
    static const int64_t MIN_MS = DaysFromCivil(1, 1, 1) * MS_PER_DAY;
    // Last millisecond of year 9999: the start of year 10000 less one.
    static const int64_t MAX_MS = DaysFromCivil(10000, 1, 1) * MS_PER_DAY - 1;
    if (ms < MIN_MS || ms > MAX_MS) return {"", "time " + std::to_string(ms) + " ms is outside years 1 to 9999"};
    std::vector<DatePiece> pieces;
    std::string error;
    if (!SplitDatePattern(pattern, pieces, error)) return {"", error};
    Civil c = CivilFromMs(ms);
    std::string out;
    for (auto& p : pieces) {
        switch (p.field) {
            case 0: out += p.literal; break;
            case 'y': out += p.count == 2 ? Padded(c.year % 100, 2) : Padded(c.year, p.count); break;
            case 'M': out += Padded(c.month, p.count); break;
            case 'd': out += Padded(c.day, p.count); break;
            case 'H': out += Padded(c.hour, p.count); break;
            case 'm': out += Padded(c.minute, p.count); break;
            case 's': out += Padded(c.second, p.count); break;
            // Cuts and does not round: 987 ms with "f" gives "9". Three digits plus four zeros
            // cover the longest run of seven that SplitDatePattern lets through.
            case 'f': out += (Padded(c.ms, 3) + "0000").substr(0, p.count); break;
        }
    }
    return {out, ""};
}

// ---------------------------------------------------------------------------------------------------
// Composite parser

FormatResult FormatOne(const FormatArg& arg, std::string_view format) {
    return std::visit(
        [&](const auto& v) -> FormatResult {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                // Strings and booleans ignore the item format, so a format given for them raises
                // no error.
                return {v, ""};
            } else if constexpr (std::is_same_v<T, bool>) {
                return {v ? "True" : "False", ""};
            } else if constexpr (std::is_same_v<T, UtcTime>) {
                return FormatDate(v.ms, format.empty() ? std::string_view("MM/dd/yyyy HH:mm:ss") : format);
            } else {
                // Passes the whole argument, not v, because ToNumeric does its own visit to tell
                // the number types apart.
                return FormatNumber(ToNumeric(arg), format);
            }
        },
        arg.value());
}

}  // namespace

FormatResult TextFormat::TryFormatValue(const FormatArg& value, std::string_view format) {
    return FormatOne(value, format);
}

FormatResult TextFormat::TryFormat(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    // A failed result has empty text: what was written to `out` up to then is dropped.
    auto fail = [&](const std::string& why) { return FormatResult{"", why + " in \"" + std::string(format) + "\""}; };
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            return fail("stray '}' at " + std::to_string(i));
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        // Tested before the search for '}', so that "{{" is not taken for the start of a
        // placeholder.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        // The first '}' ends the placeholder, so an item format cannot contain one, not even in
        // quotes.
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) return fail("unclosed '{' at " + std::to_string(i));
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view itemFormat;
        // The format is split off before the alignment is looked for; otherwise the comma in
        // "{0:#,##0}" would be read as an alignment.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            itemFormat = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            item = item.substr(0, comma);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            bool neg = !a.empty() && a.front() == '-';
            if (neg) a.remove_prefix(1);
            if (a.empty() || a.size() > 4 || a.find_first_not_of("0123456789") != std::string_view::npos)
                return fail("bad alignment at " + std::to_string(i));
            alignment = std::stoi(std::string(a)) * (neg ? -1 : 1);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.empty() || item.size() > 6 || item.find_first_not_of("0123456789") != std::string_view::npos)
            return fail("bad placeholder index at " + std::to_string(i));
        // The six-digit limit tested just above keeps this conversion in range, so it does not
        // throw.
        size_t index = std::stoul(std::string(item));
        if (index >= args.size())
            return fail("placeholder {" + std::to_string(index) + "} has no argument (" + std::to_string(args.size()) +
                        " given)");
        FormatResult one = FormatOne(args[index], itemFormat);
        if (!one.ok()) return fail(one.error + " for {" + std::to_string(index) + "}");
        size_t width = static_cast<size_t>(std::abs(alignment));
        if (one.text.size() < width) {
            // Positive alignment pads on the left and negative on the right: 42 with "{0,5}" gets
            // three spaces in front. Text wider than the alignment is kept whole.
            if (alignment > 0) one.text.insert(0, width - one.text.size(), ' ');
            else one.text.append(width - one.text.size(), ' ');
        }
        out += one.text;
        i = close;
    }
    return {out, ""};
}

// For callers that need some text in any case: on error it logs and hands back the format itself,
// placeholders included.
std::string TextFormat::FormatList(std::string_view format, std::span<const FormatArg> args) {
    FormatResult r = TryFormat(format, args);
    if (r.ok()) return r.text;
    Log::Error("TextFormat", r.error);
    return std::string(format);
}

std::string TextFormat::FormatUtc(int64_t utcMs, std::string_view pattern) {
    FormatResult r = FormatDate(utcMs, pattern);
    if (r.ok()) return r.text;
    Log::Error("TextFormat", r.error);
    // Unlike FormatList this gives empty text on error, so the pattern does not show up as if it
    // were a date.
    return "";
}

// A bad pattern is logged, but text that does not match gives nullopt without a log entry.
std::optional<int64_t> TextFormat::ParseUtc(std::string_view text, std::string_view pattern) {
    std::vector<DatePiece> pieces;
    std::string error;
    if (!SplitDatePattern(pattern, pieces, error)) {
        Log::Error("TextFormat", error);
        return std::nullopt;
    }
    // Fields missing from the pattern keep these values: "07:30" read with "HH:mm" is 07:30 on
    // 0001-01-01.
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
    size_t pos = 0;
    for (auto& p : pieces) {
        if (p.field == 0) {
            // pos only moves over matched characters, so it stays within text and substr does not
            // throw. A remainder that is too short just compares unequal.
            if (text.substr(pos, p.literal.size()) != p.literal) return std::nullopt;
            pos += p.literal.size();
            continue;
        }
        // Single letters take one or two digits; longer runs take exactly their width (yyyy: four).
        size_t minDigits = p.count == 1 && p.field != 'f' ? 1 : p.count;
        size_t maxDigits = p.count == 1 && p.field != 'f' && p.field != 'y' ? 2 : p.count;
        // A single 'y' takes one to four digits, to match FormatDate, which prints the year
        // unpadded for it.
        if (p.field == 'y' && p.count == 1) maxDigits = 4;
        size_t n = 0;
        int64_t v = 0;
        // Takes as many digits as allowed without looking ahead: "111" read with "dM" is day 11,
        // month 1.
        while (n < maxDigits && pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9')
            v = v * 10 + (text[pos + n++] - '0');
        if (n < minDigits) return std::nullopt;
        pos += n;
        switch (p.field) {
            // Two-digit years all land in 2000 to 2099, so "99" is 2099.
            case 'y': year = p.count == 2 ? 2000 + v : v; break;
            case 'M': month = v; break;
            case 'd': day = v; break;
            case 'H': hour = v; break;
            case 'm': minute = v; break;
            case 's': second = v; break;
            case 'f': {
                // Turns a fraction of n digits into milliseconds: "5" becomes 500, and "1234567"
                // is cut to 123.
                for (size_t k = n; k < 3; ++k) v *= 10;
                for (size_t k = 3; k < n; ++k) v /= 10;
                ms = v;
                break;
            }
        }
    }
    // Text left over after the last piece makes the whole parse fail.
    if (pos != text.size()) return std::nullopt;
    // Fields hold only digits, so they cannot be negative and the time parts need just an upper
    // limit. The month is tested before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, static_cast<unsigned>(month)) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * MS_PER_DAY +
           hour * 3'600'000 + minute * 60'000 + second * 1000 + ms;
}

}  // namespace isle::engine

// Utils: time, formats, numerals, nonces, the save scrambler and UTF-8/UTF-16 conversion.
#include "frame/utils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/log.h"

#ifndef ISLE_SCRAMBLER_KEY
#error "ISLE_SCRAMBLER_KEY must be set by the build (frame/CMakeLists.txt)"
#endif
// sizeof counts the closing NUL, so 8 means seven characters. Only the length is checked here;
// XOROperatorInPlace tests for ASCII at run time.
static_assert(sizeof(ISLE_SCRAMBLER_KEY) == 8, "the scrambler key is seven ASCII characters");

namespace isle::frame {

const std::string_view Utils::KEY = ISLE_SCRAMBLER_KEY;

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. Bytes
// of 0x80 and above never match, so trimming can't cut into a UTF-8 sequence.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    // The result is a view into the caller's text and lives only as long as that text.
    return s;
}

// Gives at least one part: empty input yields one empty part, and neighbouring separators yield
// empty parts between them. The date parsers rely on this when they read parts[0] unchecked.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, pos - start));
        start = pos + 1;
    }
}

// Trimmed, each run of two spaces made one (one pass), split on spaces.
std::vector<std::string> DateTextParts(std::string_view datetime) {
    std::string_view t = Trim(datetime);
    std::string once;
    for (size_t i = 0; i < t.size(); ++i) {
        once += t[i];
        // Skips the second space of a pair and does not look back, so three spaces become two and
        // the split then yields an empty part.
        if (t[i] == ' ' && i + 1 < t.size() && t[i + 1] == ' ') ++i;
    }
    std::vector<std::string> parts;
    // The parts are copied into strings because the views point into the local text.
    for (auto p : Split(once, ' ')) parts.emplace_back(p);
    return parts;
}

// Casting a float outside the int range is undefined, so the limits are tested first. They are
// powers of two, which a float holds exactly; INT_MAX itself would be rounded.
int TruncSat(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// Composite formats {n:0} and {n:00}: no padding, or at least two digits after the sign.
std::string P0(int64_t v) { return std::to_string(v); }
std::string P00(int64_t v) {
    // The magnitude is taken in unsigned arithmetic because negating the smallest int64_t would
    // overflow. The padding ignores the sign: -5 gives -05.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

// Encodes one code point in one to four bytes; U+20AC becomes E2 82 AC. Surrogates and values
// above 0x10FFFF are not checked, so the caller must keep them out.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// --- time and dates -----------------------------------------------------------------------------------

double Utils::ConvertToUnixTime(const DateTime& time) { return static_cast<double>(time.UnixMilliseconds()) / 1000.0; }

DateTime Utils::ConvertFromUnixTime(double timeStamp) {
    const double ms = timeStamp * 1000.0;
    // llround has no defined result for values that don't fit, so NaN, infinities and huge stamps
    // are stopped first. The bound is far wider than the calendar; FromUnixMilliseconds makes the
    // exact decision by returning nothing.
    if (std::isfinite(ms) && ms > -1e15 && ms < 1e15) {
        if (auto t = DateTime::FromUnixMilliseconds(std::llround(ms))) return *t;
    }
    engine::Log::Error("Utils", "ConvertFromUnixTime: stamp " + std::to_string(timeStamp) + " is out of range");
    return DateTime::MinValue();
}

int Utils::GetDays(float totalSeconds) { return TruncSat(totalSeconds / 86400.0f); }
// Truncates to whole hours before taking the remainder: 90000 seconds are 25 hours, which gives 1.
// A negative duration gives a negative or zero result.
int Utils::GetHoursInDay(float totalSeconds) { return TruncSat(totalSeconds / 3600.0f) % 24; }
int Utils::GetHours(float totalSeconds) { return TruncSat(totalSeconds / 3600.0f); }
int Utils::GetMinutes(float totalSeconds) { return TruncSat(totalSeconds / 60.0f) % 60; }
int Utils::GetSeconds(float totalSeconds) { return TruncSat(std::fmod(totalSeconds, 60.0f)); }

DateTime Utils::GetStartOfWeek(const DateTime& date) {
    // Counts Monday as 1 and Sunday as 0, so Monday goes back 0 days and Sunday 6.
    const int sinceMonday = (date.DayOfWeek() + 6) % 7;
    return date.Date().AddDays(-sinceMonday);
}

int64_t Utils::GetNextDayUnixTime(int64_t unixTimeNow) {
    int64_t day = unixTimeNow / 86400;
    // Division truncates toward zero, so times before 1970 need one day less to round down: -1
    // gives day -1 and the result 0. A stamp exactly at midnight moves on a full day.
    if (unixTimeNow % 86400 < 0) --day;
    return (day + 1) * 86400;
}

DateTime Utils::ToDateTimeForEventPass(std::string_view datetime, char dateSpliter, char timeSpliter,
                                       char millisecondSpliter) {
    auto parts = DateTextParts(datetime);
    auto date = Split(parts[0], dateSpliter);
    if (date.size() < 3) return DateTime::MinValue();
    auto year = TryParseInt(date[0]), month = TryParseInt(date[1]), day = TryParseInt(date[2]);
    if (!year || !month || !day) return DateTime::MinValue();
    int hour = 0, minute = 0, second = 0;
    // The time is read only when the text has exactly two parts; otherwise the result is midnight
    // of the date.
    if (parts.size() == 2) {
        std::string_view time = parts[1];
        // Cuts the milliseconds off, so 10:20:30,250 becomes 10:20:30. With no separator find
        // gives npos and the whole text stays.
        time = time.substr(0, time.find(millisecondSpliter));
        auto fields = Split(time, timeSpliter);
        if (fields.size() < 2) return DateTime::MinValue();
        auto h = TryParseInt(fields[0]), m = TryParseInt(fields[1]);
        if (!h || !m) return DateTime::MinValue();
        hour = *h;
        minute = *m;
        // Seconds count only when there are exactly three fields; 10:20 leaves them at 0.
        if (fields.size() == 3) {
            auto s = TryParseInt(fields[2]);
            if (!s) return DateTime::MinValue();
            second = *s;
        }
    }
    return DateTime::FromParts(*year, *month, *day, hour, minute, second).value_or(DateTime::MinValue());
}

// The two unnamed separators are accepted but have no effect, as everything after the first space
// is ignored.
DateTime Utils::ToDateTime(std::string_view datetime, char dateSpliter, char, char) {
    auto parts = DateTextParts(datetime);
    auto date = Split(parts[0], dateSpliter);
    if (date.size() < 3) return DateTime::MinValue();
    auto day = TryParseInt(date[0]), month = TryParseInt(date[1]), year = TryParseInt(date[2]);
    if (!year || !month || !day) return DateTime::MinValue();
    return DateTime::FromParts(*year, *month, *day).value_or(DateTime::MinValue());
}

// --- countdown formats --------------------------------------------------------------------------------

std::string Utils::FormatTime(int64_t m) {
    // Division and remainder both truncate toward zero, so each nonzero field carries its own
    // sign: -61 gives -1h -01m 00s.
    if (m >= 60 || m <= -60) return P0(m / 60) + "h " + P00(m % 60) + "m " + P00(0) + "s";
    return P00(m % 60) + "m " + P00(0) + "s";
}

std::string Utils::FormatTimeSecond(int64_t s) {
    // Minutes within the hour are all minutes less those in whole hours: 3725 gives 62 - 60 = 2,
    // hence 1h 02m 05s.
    if (s >= 3600 || s <= -3600) return P0(s / 3600) + "h " + P00(s / 60 - (s / 3600) * 60) + "m " + P00(s % 60) + "s";
    return P00(s / 60) + "m " + P00(s % 60) + "s";
}

std::string Utils::FormatTimeDay(int64_t s) {
    // From a full day on the minutes are dropped: 90000 gives 25 - 24 = 1 hour, hence 1d 01h.
    if (s > 86399 || s < -86399) return P0(s / 86400) + "d " + P00(s / 3600 - (s / 86400) * 24) + "h";
    return P00(s / 3600) + "h " + P00((s / 60) % 60) + "m";
}

std::string Utils::FormatTimeSingle(int64_t s) {
    if (s > 86399 || s < -86399)
        return P0(s / 86400) + "d " + P00(s / 3600 - (s / 86400) * 24) + "h " + P00(s / 60 - (s / 3600) * 60) + "m";
    // Under a day the hours stay even when they are zero, so 59 gives 00h 00m 59s.
    return P00(s / 3600) + "h " + P00(s / 60 - (s / 3600) * 60) + "m " + P00(s % 60) + "s";
}

// --- numbers ------------------------------------------------------------------------------------------

std::string Utils::ToRoman(int number) {
    if (number < 0 || number >= 4000) throw std::out_of_range("Insert value betwheen 1 and 3999");
    // The order must stay descending with the subtractive pairs in place, since the loop takes the
    // largest value that fits: 1994 gives M, CM, XC, IV.
    static constexpr std::pair<int, const char*> symbols[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [value, text] : symbols) {
        while (number >= value) {
            out += text;
            number -= value;
        }
    }
    return out;
}

std::string_view Utils::Trim(std::string_view text) { return frame::Trim(text); }

std::optional<int> Utils::TryParseInt(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Rejects empty text as well as a lone sign.
    if (t.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the sum far from overflowing however long the text is.
        // 2147483648 must pass here because it is valid after a minus sign; the later INT_MAX test
        // refuses it without one.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// --- randomness ---------------------------------------------------------------------------------------

void Utils::CryptoRandomBytes(std::span<uint8_t> out) {
    if (out.empty()) return;
    if (!engine::CryptoRandom::Fill(out.data(), out.size()))
        throw std::runtime_error("the cryptographic random source failed");
}

std::string Utils::GenerateRandomString(int length, const ByteSource& bytes) {
    if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
    std::string result;
    result.reserve(static_cast<size_t>(length));
    std::array<uint8_t, 16> batch{};
    while (result.size() < static_cast<size_t>(length)) {
        // The source must fill the whole batch and sooner or later give bytes below the alphabet's
        // size, or this loop never ends.
        bytes(batch);
        for (uint8_t b : batch) {
            if (result.size() == static_cast<size_t>(length)) break;
            // Larger bytes are dropped, not wrapped, which keeps each character equally likely for
            // a uniform source. About one byte in four is used, so 32 characters take around 128
            // bytes.
            if (b < NONCE_CHARSET.size()) result += NONCE_CHARSET[b];
        }
    }
    return result;
}

// --- scrambler and digests ----------------------------------------------------------------------------

std::u16string Utils::XOROperator(std::u16string_view input) {
    // The key position restarts at 0 on each call, so a text must be scrambled whole; pieces would
    // match only if cut at multiples of the key length.
    std::u16string out(input);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(out[i] ^ static_cast<char16_t>(KEY[i % KEY.size()]));
    return out;
}

namespace {
// The scrambler straight over UTF-8, for a key below 0x80: XOR touches only the low seven bits of a
// unit, so every sequence keeps its length and kind and the bytes change in place. False, with the
// bytes half changed, when the text is not valid UTF-8.
bool XorUtf8InPlace(char* out, size_t n, std::string_view key) {
    // The key must not be empty, or the table below would divide by zero; XOROperatorInPlace
    // checks that.
    const size_t keySize = key.size();
    size_t unit = 0;  // the key's unit for the next UTF-16 unit, kept below keySize
    // Each call uses up one key unit, so it must run exactly once per UTF-16 unit, in text order.
    auto k = [&](size_t u) {
        const auto v = static_cast<char32_t>(static_cast<unsigned char>(key[u]));
        if (++unit == keySize) unit = 0;
        return v;
    };
    auto at = [&](size_t i) { return static_cast<unsigned char>(out[i]); };
    auto cont = [&](size_t i) { return i < n && (at(i) & 0xC0) == 0x80; };
    // Saves are nearly all ASCII: eight such bytes at once against the key repeated from `unit`.
    constexpr size_t WORD = sizeof(uint64_t);
    // Holds the key plus eight more bytes, so a full word can be read from any starting unit. Keys
    // over 64 characters don't fit and take the path of one character at a time.
    char repeated[64 + WORD];
    const bool byWords = keySize <= 64;
    if (byWords)
        for (size_t r = 0; r < keySize + WORD; ++r) repeated[r] = key[r % keySize];
    for (size_t i = 0; i < n;) {
        if (byWords) {
            while (n - i >= WORD) {
                uint64_t word, mask;
                std::memcpy(&word, out + i, WORD);
                // A set top bit marks a non-ASCII byte in the word; the code below then handles
                // one character before words are tried again.
                if (word & 0x8080808080808080ull) break;
                // Text and key are both loaded by memcpy, so alignment and byte order don't
                // matter.
                std::memcpy(&mask, repeated + unit, WORD);
                word ^= mask;
                std::memcpy(out + i, &word, WORD);
                i += WORD;
                // One subtraction may not be enough: with seven key units, 6 + 8 = 14 needs two to
                // reach 0.
                for (unit += WORD; unit >= keySize;) unit -= keySize;
            }
            // The word loop may have used up the text, and reading a byte here would run past its
            // end.
            if (i == n) break;
        }
        const unsigned char b = at(i);
        if (b < 0x80) {
            out[i] = static_cast<char>(b ^ k(unit));
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            // Lead bytes C0 and C1 were refused because they only start overlong forms. With a key
            // unit of 0x41, U+00E9 becomes U+00A8, still two bytes.
            const char32_t cp = (((b & 0x1Fu) << 6) | (at(i + 1) & 0x3F)) ^ k(unit);
            out[i] = static_cast<char>(0xC0 | (cp >> 6));
            out[i + 1] = static_cast<char>(0x80 | (cp & 0x3F));
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
            char32_t cp = ((b & 0x0Fu) << 12) | ((at(i + 1) & 0x3Fu) << 6) | (at(i + 2) & 0x3F);
            // Overlong forms and encoded surrogates are invalid. The borders 0x800, 0xD800 and
            // 0xE000 are multiples of 0x80, so the XOR below can't carry a valid value across one.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
            cp ^= k(unit);
            out[i] = static_cast<char>(0xE0 | (cp >> 12));
            out[i + 1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[i + 2] = static_cast<char>(0x80 | (cp & 0x3F));
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            char32_t cp = ((b & 0x07u) << 18) | ((at(i + 1) & 0x3Fu) << 12) | ((at(i + 2) & 0x3Fu) << 6) |
                          (at(i + 3) & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF) return false;
            // Two units, a surrogate pair, each with its own key unit.
            const char32_t v = cp - 0x10000;
            // The high surrogate takes its key unit first, as in UTF-16 order; swapping these two
            // statements would change the output.
            const char32_t high = (0xD800 + (v >> 10)) ^ k(unit);
            const char32_t low = (0xDC00 + (v & 0x3FF)) ^ k(unit);
            cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            out[i] = static_cast<char>(0xF0 | (cp >> 18));
            out[i + 1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[i + 2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[i + 3] = static_cast<char>(0x80 | (cp & 0x3F));
            i += 4;
        } else {
            // Reached on a stray continuation byte, an impossible lead byte or a sequence cut
            // short.
            return false;
        }
    }
    return true;
}
}  // namespace

bool Utils::XOROperatorInPlace(char* text, size_t size) {
    const bool asciiKey =
        !KEY.empty() && std::all_of(KEY.begin(), KEY.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (asciiKey) return XorUtf8InPlace(text, size, KEY);
    bool ok = true;
    const std::string out = Utf16ToUtf8(XOROperator(std::u16string_view(Utf8ToUtf16({text, size}, &ok))));
    // With a non-ASCII key the byte length can change, so the result is copied back only if it
    // fits exactly. On failure this path leaves the text as it was.
    if (!ok || out.size() != size) return false;
    std::copy(out.begin(), out.end(), text);
    return true;
}

std::string Utils::XOROperator(std::string_view input) {
    std::string fast(input);
    // Works on a copy, because a failed attempt leaves it partly changed and the slower path must
    // start again from the untouched input.
    if (XOROperatorInPlace(fast.data(), fast.size())) return fast;
    bool ok = true;
    std::u16string units = Utf8ToUtf16(input, &ok);
    if (!ok) engine::Log::Warn("Utils", "XOROperator: input is not valid UTF-8; bad bytes became U+FFFD");
    // The key is ASCII, so surrogates stay surrogates of the same kind and the result is valid UTF-16.
    return Utf16ToUtf8(XOROperator(std::u16string_view(units)));
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // EVP_Digest returns 1 on success; any other result throws, so no partial digest is returned.
    if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // The high half of the byte comes first: 0xA7 gives a7.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

std::u16string Utils::Utf8ToUtf16(std::string_view utf8, bool* ok) {
    std::u16string out;
    // One byte never yields more than one unit, so this reservation is always enough.
    out.reserve(utf8.size());
    bool clean = true;
    size_t i = 0;
    const size_t n = utf8.size();
    // The bounds test comes first, so a lead byte at the end of the text is rejected without
    // reading past it.
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            cp = ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
            cp = ((b & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3F);
            // A rejected value leaves len at 0, which sends it to the replacement branch below.
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) len = 3;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((b & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) |
                 (utf8[i + 3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF) len = 4;
        }
        if (len == 0) {
            clean = false;
            out += u'\uFFFD';
            // Only one byte is skipped, so decoding can resume at the next valid character; a
            // final E2 82 gives two replacements.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    if (ok) *ok = clean;
    return out;
}

std::string Utils::Utf16ToUtf8(std::u16string_view utf16, bool* ok) {
    std::string out;
    // Only a starting size, as one unit can need up to three bytes.
    out.reserve(utf16.size());
    bool clean = true;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half has been used with the high one; without this step it would be seen
            // again as a lone surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A surrogate without its partner can't be encoded in UTF-8. Only this unit is
            // replaced, and the next is judged by itself.
            clean = false;
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    // Written on success too, so the caller's flag needs no starting value.
    if (ok) *ok = clean;
    return out;
}

}  // namespace isle::frame

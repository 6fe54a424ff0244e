// Small shared routines: Unix-time conversions, countdown texts, Roman numerals, shuffles, the save
// scrambler, nonces and their SHA-256, date texts of the design tables, and JsonHelper's {"Items": [...]}.
//
// Index: time and dates | countdown formats | numbers and enums | randomness | scrambler and digests |
//        JsonHelper
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json_record.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "frame/date_time.h"

namespace isle::frame {

class Utils {
public:
    // --- time and dates ---------------------------------------------------------------------------
    // Seconds from 1970-01-01 to 2000-01-01 UTC.
    static constexpr int TIME_DIFFERENT = 946684800;
    // A stored stamp t with TIME_DIFFERENT_24 < t < TIME_DIFFERENT was counted from 2000-01-01.
    static constexpr int TIME_DIFFERENT_24 = 700000000;

    static double ConvertToUnixTime(const DateTime& time);
    // Rounded to whole milliseconds; a stamp outside years 1..9999 (or not finite) logs and gives MinValue.
    static DateTime ConvertFromUnixTime(double timeStamp);

    // Splits of a duration in seconds, truncated toward zero (float arithmetic, saturating at the int range).
    static int GetDays(float totalSeconds);
    static int GetHoursInDay(float totalSeconds);
    static int GetHours(float totalSeconds);
    static int GetMinutes(float totalSeconds);
    static int GetSeconds(float totalSeconds);

    // Midnight of the Monday of `date`'s week.
    static DateTime GetStartOfWeek(const DateTime& date);
    // The first UTC midnight strictly after `unixTimeNow`.
    static int64_t GetNextDayUnixTime(int64_t unixTimeNow);

    // Year first with time of day ("2024-03-05 10:20:30,250"); MinValue when unreadable.
    static DateTime ToDateTimeForEventPass(std::string_view datetime, char dateSpliter = '-',
                                           char timeSpliter = ':', char millisecondSpliter = ',');
    // Day first, time ignored ("05-03-2024"); MinValue when unreadable.
    static DateTime ToDateTime(std::string_view datetime, char dateSpliter = '-', char timeSpliter = ':',
                               char millisecondSpliter = ',');

    // --- countdown formats ------------------------------------------------------------------------
    static std::string FormatTime(int64_t timeMinute);        // "1h 01m 00s" / "59m 00s"
    static std::string FormatTimeSecond(int64_t timeSecond);  // "1h 02m 05s" / "00m 59s"
    static std::string FormatTimeDay(int64_t timeDay);        // "1d 01h" / "23h 59m"
    static std::string FormatTimeSingle(int64_t timeDay);     // "1d 00h 00m" / "01h 01m 01s"

    // --- numbers and enums ------------------------------------------------------------------------
    // 1..3999; "" for 0; throws std::out_of_range("Insert value betwheen 1 and 3999") otherwise.
    static std::string ToRoman(int number);

    // The text without surrounding white space.
    static std::string_view Trim(std::string_view text);
    // A whole decimal number with optional sign and surrounding white space, inside the 32-bit range.
    static std::optional<int> TryParseInt(std::string_view text);

    // The member named `stringValue`, from the enumeration's name table; throws std::logic_error
    // "<name> is not defined in <typeName>" when there is none.
    template <class T, size_t N>
    static T ConvertStringToEnum(std::string_view stringValue,
                                 const std::array<std::pair<std::string_view, T>, N>& names,
                                 std::string_view typeName) {
        for (const auto& [name, value] : names)
            if (name == stringValue) return value;
        throw std::logic_error(std::string(stringValue) + " is not defined in " + std::string(typeName));
    }

    // --- randomness -------------------------------------------------------------------------------
    // Fisher-Yates from the back: for k = n..2 swap element k-1 with a uniform draw from 0..k-1.
    template <class T, class Rng>
    static void Shuffle(std::vector<T>& list, Rng& rng) {
        const size_t n = list.size();
        if (n < 2) return;
        for (size_t k = n; k >= 2; --k) {
            std::uniform_int_distribution<size_t> pick(0, k - 1);
            size_t r = pick(rng);
            std::swap(list[r], list[k - 1]);
        }
    }

    // The runtime's random source: r = Range(0, k).
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& rng) {
        for (size_t k = list.size(); k >= 2; --k) std::swap(list[rng.Range(0, static_cast<int>(k))], list[k - 1]);
    }
    // With the current runtime's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, engine::Runtime::Current().random());
    }

    // Fills the buffer with cryptographically random bytes.
    using ByteSource = std::function<void(std::span<uint8_t>)>;
    // The engine's cryptographic source; throws when it fails, since a weak nonce must not go out.
    static void CryptoRandomBytes(std::span<uint8_t> out);

    // Nonce over the 64-character alphabet NONCE_CHARSET (bytes of 64 and above are skipped);
    // throws std::invalid_argument("Expected nonce to have positive length") for length <= 0.
    static std::string GenerateRandomString(int length, const ByteSource& bytes = CryptoRandomBytes);
    static constexpr std::string_view NONCE_CHARSET =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

    // --- scrambler and digests --------------------------------------------------------------------
    // The scrambler key, fixed at build time (ISLE_SCRAMBLER_KEY). Every save ever written depends on it.
    static const std::string_view KEY;

    // Each UTF-16 code unit XOR KEY[i % 7]; applying it twice gives the input back.
    static std::u16string XOROperator(std::u16string_view input);
    // The same over UTF-8 text (converted to UTF-16 and back; invalid bytes become U+FFFD, logged).
    static std::string XOROperator(std::string_view input);
    // The same over valid UTF-8 in place (the length in bytes never changes); false when the text is
    // not valid UTF-8, its bytes then left half scrambled.
    static bool XOROperatorInPlace(char* text, size_t size);

    // 64 lower-case hex digits of SHA-256 over the UTF-8 bytes.
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

    // UTF-8 <-> UTF-16. Malformed input is replaced by U+FFFD per bad sequence; `ok` tells whether any was.
    static std::u16string Utf8ToUtf16(std::string_view utf8, bool* ok = nullptr);
    static std::string Utf16ToUtf8(std::u16string_view utf16, bool* ok = nullptr);
};

// Reads and writes a bare JSON array through a record with one member "Items".
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    // `json` is a bare array text; nothing (logged) when the text is not JSON.
    template <class T>
    static std::optional<std::vector<T>> ArrayFromJson(std::string_view json) {
        std::string wrapped = "{ \"Items\": ";
        wrapped.append(json);
        wrapped += "}";
        return FromJsonString<T>(wrapped);
    }

    // `json` is an object with the member "Items"; a missing member gives an empty list.
    template <class T>
    static std::optional<std::vector<T>> FromJsonString(std::string_view json) {
        Wrapper<T> w;
        if (!engine::ReadJson(json, w, "JsonHelper")) return std::nullopt;
        return std::move(w.Items);
    }

    template <class T>
    static std::string ArrayToJsonString(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> w{array};
        return engine::WriteJson(w, prettyPrint ? 4 : -1);
    }
};

template <engine::json_record::JsonType J, class T>
void to_json(J& j, const JsonHelper::Wrapper<T>& w) {
    j = J::object();
    engine::json_record::WriteField(j, "Items", w.Items);
}

template <engine::json_record::JsonType J, class T>
void from_json(const J& j, JsonHelper::Wrapper<T>& w) {
    if (!engine::json_record::ExpectObject(j, "JsonHelper")) return;
    engine::json_record::ReadField(j, "Items", w.Items, "JsonHelper");
}

}  // namespace isle::frame

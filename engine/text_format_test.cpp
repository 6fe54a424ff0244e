/*
 * Checks formatting and date patterns against literal expected texts. Tables of format, arguments
 * and result go through TryFormat, which returns its error instead of logging it; bad formats are
 * matched by a fragment of that error. Messages that do go to the log are read back through a
 * LogCapture. Date rows run both ways, FormatUtc and then ParseUtc on the expected text, so both
 * are held to one pattern.
 */
#include "engine/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/log.h"

using namespace isle::engine;

namespace {

// The arguments are built by FormatArg's implicit constructors, so the type of the literal picks
// the rule under test: 5 is an integer, 2.5 a double, 0.1f a float and "7" a text.
struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// Uses EXPECT rather than ASSERT, so one wrong row doesn't hide the rows after it.
void ExpectTable(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        FormatResult r = TextFormat::TryFormat(c.format, c.args);
        EXPECT_TRUE(r.ok()) << c.format << ": " << r.error;
        EXPECT_EQ(r.text, c.expected) << c.format;
    }
}

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
// Its magnitude, 9223372036854775808, is one more than I64_MAX, so it can't be negated within
// int64_t and catches code that strips the sign that way.
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();

}  // namespace

// 0.1 + 0.2 is stored as slightly more than 0.3 and prints as "0.3" because of the rounding to 15
// digits. In "{{{0}}}" the first two braces give a literal "{", then comes the placeholder, and
// the last two give "}". Width 5 puts three spaces before 42, width -5 puts them after it.
TEST(TextFormat, PlainPlaceholdersAndDefaultTexts) {
    ExpectTable({
        {"{0}", {42}, "42"},
        {"{0}", {-7}, "-7"},
        {"{0}", {0}, "0"},
        {"{0}", {I64_MAX}, "9223372036854775807"},
        {"{0}", {I64_MIN}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        {"{0}", {2.5}, "2.5"},
        {"{0}", {0.1 + 0.2}, "0.3"},
        {"{0}", {-0.5}, "-0.5"},
        {"{0}", {0.0}, "0"},
        {"{0}", {123456.789}, "123456.789"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {true}, "True"},
        {"{0} - {1}", {"a", std::string("b")}, "a - b"},
        {"{1}{0}{1}", {1, 2}, "212"},
        {"{{{0}}} {{x}}", {5}, "{5} {x}"},
        {"{0,5}|{0,-5}|", {42}, "   42|42   |"},
        {"no placeholders", {}, "no placeholders"},
        {"", {}, ""},
    });
}

// "00" is a minimum width: 100 minutes stay "100", and the sign is not counted, so -5 becomes
// "-05". The I64_MAX row shows that integers keep all 19 digits, where doubles are cut to 15.
TEST(TextFormat, DurationTexts) {
    ExpectTable({
        {"{0:0}h {1:00}m {2:00}s", {5, 7, 9}, "5h 07m 09s"},
        {"{0:0}h {1:00}m {2:00}s", {0, 0, 0}, "0h 00m 00s"},
        {"{0:0}h {1:00}m {2:00}s", {123, 59, 5}, "123h 59m 05s"},
        {"{0:0}h {1:00}m {2:00}s", {-1, -5, 0}, "-1h -05m 00s"},
        {"{0:0}h {1:00}m {2:00}s", {I64_MAX, 100, 0}, "9223372036854775807h 100m 00s"},
        {"{0:00}m {1:00}s", {3, 45}, "03m 45s"},
        {"{0:0}d {1:00}h", {12, 3}, "12d 03h"},
        {"{0:D2}h {1:D2}m {2:D2}s", {1, 2, 3}, "01h 02m 03s"},
        {"{0}d {1:D2}h", {0, 23}, "0d 23h"},
    });
}

// -1.005 is stored slightly nearer to zero than written, so rounding the stored value directly
// would give -1.00; taking 15 digits first restores 1.005, and half away from zero then gives
// "-1.01". A result of zero loses its sign, as -0.4 and -0.001 show. In "00-00" the digits fill
// the zeros around the literal, so 1234 gives "12-34".
TEST(TextFormat, NumericFormatsByValue) {
    ExpectTable({
        // "0" and "00": whole numbers, half away from zero, no sign on a zero result
        {"{0:0}", {2.5}, "3"},
        {"{0:0}", {-2.5}, "-3"},
        {"{0:0}", {0.4}, "0"},
        {"{0:0}", {-0.4}, "0"},
        {"{0:0}", {1e20}, "100000000000000000000"},
        {"{0:00}", {5}, "05"},
        {"{0:00}", {-5}, "-05"},
        {"{0:00}", {0}, "00"},
        {"{0:00}", {12345}, "12345"},
        {"{0:00}", {9.6}, "10"},
        // "Dk": integers only
        {"{0:D2}", {5}, "05"},
        {"{0:D2}", {-5}, "-05"},
        {"{0:D3}", {0}, "000"},
        {"{0:D}", {I64_MIN}, "-9223372036854775808"},
        {"{0:d4}", {77}, "0077"},
        // "Fk": fixed decimals
        {"{0:F1}", {2.25}, "2.3"},
        {"{0:F1}", {-2.25}, "-2.3"},
        {"{0:F1}", {0.0}, "0.0"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F0}", {0.5}, "1"},
        {"{0:F2}", {59.999}, "60.00"},
        {"{0:F1}", {5}, "5.0"},
        {"{0:F2}", {1e20}, "100000000000000000000.00"},
        {"{0:F}", {1.0 / 3}, "0.33"},
        {"{0:F2} FPS", {29.97f}, "29.97 FPS"},
        // "Pk": times 100, with the invariant " %"
        {"{0:P1}", {0.625}, "62.5 %"},
        {"{0:P1}", {0.0}, "0.0 %"},
        {"{0:P1}", {-0.5}, "-50.0 %"},
        {"{0:P1}", {12.3456}, "1234.6 %"},
        {"{0:P1}", {1}, "100.0 %"},
        {"{0:P0}", {0.125}, "13 %"},
        {"AddressableController: Bundle failure rate: {0:P1} ({1}/{2})", {5.0 / 8, 5, 8},
         "AddressableController: Bundle failure rate: 62.5 % (5/8)"},
        // "#,###": thousands separators, nothing at all for zero
        {"{0:#,###}", {0}, ""},
        {"{0:#,###}", {0.4}, ""},
        {"{0:#,###}", {7}, "7"},
        {"{0:#,###}", {999}, "999"},
        {"{0:#,###}", {1000}, "1,000"},
        {"{0:#,###}", {1234567}, "1,234,567"},
        {"{0:#,###}", {-1234}, "-1,234"},
        {"{0:#,###}", {1234.5}, "1,235"},
        {"{0:#,###}", {I64_MAX}, "9,223,372,036,854,775,807"},
        // other custom shapes
        {"{0:#,0}", {0}, "0"},
        {"{0:0.##}", {2.5}, "2.5"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:0.00}", {-1.005}, "-1.01"},
        {"{0:00-00}", {1234}, "12-34"},
        {"{0:+0}", {3}, "+3"},
        // text and bool ignore the format, as string.Format does
        {"{0:00}", {"7"}, "7"},
        {"{0:D2}", {"x"}, "x"},
        {"{0:#,###}", {false}, "False"},
    });
}

TEST(TextFormat, DatesInsidePlaceholders) {
    // This is 19675 whole days plus 80000 seconds, hence 22:13:20. Without a pattern the month
    // comes first and the milliseconds are left out.
    const UtcTime t{1700000000123};  // 2023-11-14 22:13:20.123 UTC
    ExpectTable({
        {"{0:yyyyMMdd_HHmmss_fff}.jsonl", {t}, "20231114_221320_123.jsonl"},
        {"{0:yyyy-MM-dd}.jsonl", {t}, "2023-11-14.jsonl"},
        {"{0}", {t}, "11/14/2023 22:13:20"},
    });
}

TEST(TextFormat, BadTextsAreErrorsNotCrashes) {
    struct Bad {
        const char* format;
        std::vector<FormatArg> args;
        const char* fragment;
    };
    const std::vector<Bad> cases = {
        {"{1}", {5}, "placeholder {1} has no argument (1 given)"},
        {"{0}h {1:00}m", {5}, "placeholder {1} has no argument"},
        {"{0}", {}, "has no argument (0 given)"},
        {"{0", {5}, "unclosed '{'"},
        {"a } b", {}, "stray '}'"},
        {"{x}", {5}, "bad placeholder index"},
        {"{}", {5}, "bad placeholder index"},
        {"{-1}", {5}, "bad placeholder index"},
        {"{0,x}", {5}, "bad alignment"},
        {"{0:D2}", {2.5}, "needs an integer"},
        {"{0:Q}", {2}, "unsupported numeric format"},
        {"{0:0;-0}", {2}, "sections"},
        {"{0:yyyy-MMM}", {UtcTime{0}}, "unsupported date field"},
    };
    for (const auto& c : cases) {
        FormatResult r = TextFormat::TryFormat(c.format, c.args);
        EXPECT_FALSE(r.ok()) << c.format;
        // Holds even where a good placeholder came first: "{0}h {1:00}m" fails at its second one,
        // and the part already formatted must not be returned.
        EXPECT_TRUE(r.text.empty()) << c.format;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.format << " -> " << r.error;
    }

    // The logging form keeps the text as written, so a broken translation still shows something.
    Log::SetConsoleEnabled(false);
    LogCapture cap;
    EXPECT_EQ(TextFormat::Format("{0}h {1:00}m", 5), "{0}h {1:00}m");
    EXPECT_TRUE(cap.Contains("TextFormat: placeholder {1} has no argument (1 given) in \"{0}h {1:00}m\""));
    EXPECT_EQ(TextFormat::Format("{0:0}h {1:00}m {2:00}s", 1, 2, 3), "1h 02m 03s");
    EXPECT_EQ(cap.Lines().size(), 1u);
    Log::SetConsoleEnabled(true);
}

TEST(TextFormat, DatePatternsFormatAndParseBack) {
    struct DateCase {
        int64_t ms;
        const char* pattern;
        const char* text;
    };
    // The rows sit on edges: -1 must land on the last millisecond of 1969 and not be cut towards
    // zero, 29/2/2024 is a leap day, and the last two rows are the final millisecond of year 9999
    // and the first day of year 1.
    const std::vector<DateCase> cases = {
        {1700000000123, "yyyyMMdd_HHmmss_fff", "20231114_221320_123"},
        {1700000000123, "yyyy-MM-dd HH:mm:ss", "2023-11-14 22:13:20"},
        {1700000000000, "yyyy-MM-dd", "2023-11-14"},
        {1700000000000 - 22 * 3600000LL - 13 * 60000LL - 20000, "d/M/yyyy", "14/11/2023"},
        {0, "yyyyMMdd_HHmmss_fff", "19700101_000000_000"},
        {0, "d/M/yyyy", "1/1/1970"},
        {-1, "yyyyMMdd_HHmmss_fff", "19691231_235959_999"},
        {1709164800000, "d/M/yyyy", "29/2/2024"},
        {1709596800000, "yyyy-MM-dd", "2024-03-05"},
        {253402300799999, "yyyy-MM-dd HH:mm:ss", "9999-12-31 23:59:59"},
        {-62135596800000, "yyyy-MM-dd", "0001-01-01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormat::FormatUtc(c.ms, c.pattern), c.text) << c.pattern;
        auto back = TextFormat::ParseUtc(c.text, c.pattern);
        // ASSERT, because *back must not be read from an empty optional.
        ASSERT_TRUE(back.has_value()) << c.text;
        // Patterns without seconds or milliseconds parse to the start of what they name.
        int64_t unit = std::string(c.pattern).find("fff") != std::string::npos ? 1
                       : std::string(c.pattern).find("ss") != std::string::npos ? 1000
                                                                                 : 86400000;
        // % gives a negative remainder for times before 1970, so it is first brought into 0 to
        // unit - 1. For 1700000000123 with seconds in the pattern 123 is taken off; for
        // 1700000000000 with a date alone 80000000 is, which leaves midnight.
        EXPECT_EQ(*back, c.ms - ((c.ms % unit) + unit) % unit) << c.text;
    }
}

TEST(TextFormat, ParseAcceptsShortDayMonthAndRefusesBadDates) {
    EXPECT_EQ(TextFormat::ParseUtc("5/3/2024", "d/M/yyyy"), 1709596800000);
    EXPECT_EQ(TextFormat::ParseUtc("05/03/2024", "d/M/yyyy"), 1709596800000);
    // Covers days past the end of the month (2023 is no leap year), day 0, month 13, a two-digit
    // year, a trailing space, letters and a three-digit day.
    for (const char* bad : {"31/2/2024", "29/2/2023", "0/1/2024", "1/13/2024", "1/1/24", "1/1/2024 ", "", "a/b/cccc",
                            "123/1/2024"})
        EXPECT_FALSE(TextFormat::ParseUtc(bad, "d/M/yyyy").has_value()) << bad;
    // Unlike d and M, dd and MM want exactly two digits.
    for (const char* bad : {"2024-1-05", "2024-01-5", "20240105", "2024-01-05x"})
        EXPECT_FALSE(TextFormat::ParseUtc(bad, "yyyy-MM-dd").has_value()) << bad;
    EXPECT_FALSE(TextFormat::ParseUtc("2024-01-05 24:00:00", "yyyy-MM-dd HH:mm:ss").has_value());
    EXPECT_FALSE(TextFormat::ParseUtc("2024-01-05 12:60:00", "yyyy-MM-dd HH:mm:ss").has_value());

    Log::SetConsoleEnabled(false);
    LogCapture cap;
    EXPECT_EQ(TextFormat::FormatUtc(253402300800000, "yyyy-MM-dd"), "");
    EXPECT_TRUE(cap.Contains("TextFormat: time 253402300800000 ms is outside years 1 to 9999"));
    // The text ends before "tt" is reached, yet the log must name that field, so a bad pattern is
    // reported even when the text would not match anyway.
    EXPECT_FALSE(TextFormat::ParseUtc("2024", "yyyy tt").has_value());
    EXPECT_TRUE(cap.Contains("TextFormat: unsupported date field \"tt\""));
    Log::SetConsoleEnabled(true);
}

/*
 * Checks the helpers of Utils and JsonHelper against fixed tables of inputs and expected results,
 * with edge values beside ordinary ones. Most tests are independent calls to static functions; the
 * random ones supply a generator or byte source of their own, so that draws can be counted or
 * replayed. Log console output is shared by the whole process, so tests that provoke log lines
 * switch it off and on again, mostly through a fixture. Several expectations compare exception or
 * log text literally, so a changed message fails here just as a changed result does.
 */
#include "frame/utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <random>

#include "engine/log.h"

using namespace isle::frame;
using isle::engine::Log;
using isle::engine::LogCapture;

namespace {

// Omitted time parts are zero, so At(2024, 3, 5) is that day's midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, ms).value();
}

// Silences the console for one test. gtest runs TearDown even after a failed ASSERT, so the
// switch, which is shared, is back on for the next test.
class Quiet : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
};

}  // namespace

TEST(UtilsFormat, CountdownTexts) {
    struct Case {
        // The int64_t parameter lets one table hold both INT_MIN and INT64_MIN rows for all four
        // formatters.
        std::string (*fn)(int64_t);
        int64_t value;
        const char* text;
    };
    // FormatTime counts in minutes, the other three in seconds: 61 is 1h 01m for the first, while
    // 3725 = 3600 + 2*60 + 5 gives 1h 02m 05s. Hours in FormatTimeSecond don't roll over into days
    // (360000 is 100h), and FormatTimeSingle drops the seconds once there is a full day. For
    // negative input each nonzero part carries its own minus sign.
    const Case cases[] = {
        {Utils::FormatTime, 59, "59m 00s"},
        {Utils::FormatTime, 61, "1h 01m 00s"},
        {Utils::FormatTime, 60, "1h 00m 00s"},
        {Utils::FormatTime, 0, "00m 00s"},
        {Utils::FormatTime, -5, "-05m 00s"},
        {Utils::FormatTime, -61, "-1h -01m 00s"},
        {Utils::FormatTimeSecond, 59, "00m 59s"},
        {Utils::FormatTimeSecond, 3600, "1h 00m 00s"},
        {Utils::FormatTimeSecond, 3725, "1h 02m 05s"},
        {Utils::FormatTimeSecond, 0, "00m 00s"},
        {Utils::FormatTimeSecond, -59, "00m -59s"},
        {Utils::FormatTimeSecond, -3725, "-1h -02m -05s"},
        {Utils::FormatTimeSecond, 360000, "100h 00m 00s"},
        {Utils::FormatTimeSecond, INT_MAX, "596523h 14m 07s"},
        {Utils::FormatTimeSecond, INT_MIN, "-596523h -14m -08s"},
        {Utils::FormatTimeDay, 86399, "23h 59m"},
        {Utils::FormatTimeDay, 90000, "1d 01h"},
        {Utils::FormatTimeDay, 0, "00h 00m"},
        {Utils::FormatTimeDay, -90000, "-1d -01h"},
        {Utils::FormatTimeDay, INT_MAX, "24855d 03h"},
        {Utils::FormatTimeSingle, 86400, "1d 00h 00m"},
        {Utils::FormatTimeSingle, 3661, "01h 01m 01s"},
        {Utils::FormatTimeSingle, 0, "00h 00m 00s"},
        {Utils::FormatTimeSingle, -3661, "-01h -01m -01s"},
        {Utils::FormatTimeSingle, INT_MAX, "24855d 03h 14m"},
        {Utils::FormatTimeSingle, INT64_MIN, "-106751991167300d -15h -30m"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.value), c.text) << c.value;
}

TEST(UtilsNumbers, RomanNumerals) {
    // Zero gives empty text instead of throwing. 944 exercises three subtractive pairs at once:
    // 900, 40 and 4 make CM, XL and IV.
    const std::pair<int, const char*> cases[] = {{0, ""},      {1, "I"},       {4, "IV"},         {9, "IX"},
                                                 {14, "XIV"},  {40, "XL"},     {90, "XC"},        {400, "CD"},
                                                 {944, "CMXLIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}};
    for (auto [n, text] : cases) EXPECT_EQ(Utils::ToRoman(n), text) << n;
    for (int bad : {4000, -1, INT_MAX, INT_MIN}) {
        try {
            Utils::ToRoman(bad);
            // Reached only when the call above returned, so a missing exception counts as a
            // failure.
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            // Compared character by character, spelling included.
            EXPECT_STREQ(e.what(), "Insert value betwheen 1 and 3999");
        }
    }
}

TEST(UtilsNumbers, TryParseIntAcceptsSignAndWhiteSpaceInsideTheRange) {
    // White space is accepted around the number but not within it, and a sign needs a digit after
    // it. The rows one past INT_MAX and INT_MIN must give nullopt, not a wrapped or clamped value.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"42", 42},          {" 7 ", 7},           {"-3", -3},         {"+5", 5},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt},
        {"1 2", std::nullopt}, {"12a", std::nullopt}, {"0x10", std::nullopt}, {"\t\n12\r", 12}};
    for (auto& [text, value] : cases) EXPECT_EQ(Utils::TryParseInt(text), value) << '"' << text << '"';
}

TEST(UtilsNumbers, ConvertStringToEnumNamesTheMissingMember) {
    enum class Fruit { Apple, Pear };
    // The caller supplies the name table; the third argument of the call serves the error text, as
    // the Plum case shows.
    constexpr std::array<std::pair<std::string_view, Fruit>, 2> names{{{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}}};
    EXPECT_EQ(Utils::ConvertStringToEnum("Pear", names, "Fruit"), Fruit::Pear);
    try {
        Utils::ConvertStringToEnum("Plum", names, "Fruit");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Plum is not defined in Fruit");
    }
}

TEST(UtilsTime, UnixConversionsAndSplits) {
    EXPECT_EQ(Utils::ConvertToUnixTime(At(1970, 1, 1)), 0.0);
    EXPECT_EQ(Utils::ConvertToUnixTime(At(2000, 1, 1)), Utils::TIME_DIFFERENT);
    // 10:20:30 is 37230 seconds after the midnight 1709596800. The quarter second is exact in
    // binary, so the doubles can be compared with plain equality.
    EXPECT_EQ(Utils::ConvertToUnixTime(At(2024, 3, 5, 10, 20, 30, 250)), 1709634030.25);
    EXPECT_EQ(Utils::ConvertToUnixTime(At(1969, 12, 31, 23, 59, 59)), -1.0);

    EXPECT_EQ(Utils::ConvertFromUnixTime(1709634030.25), At(2024, 3, 5, 10, 20, 30, 250));
    // Rounds to the nearest millisecond: 0.4 ms falls to 0 and 0.6 ms rises to 1.
    EXPECT_EQ(Utils::ConvertFromUnixTime(0.0004), At(1970, 1, 1));
    EXPECT_EQ(Utils::ConvertFromUnixTime(0.0006), At(1970, 1, 1, 0, 0, 0, 1));
    EXPECT_EQ(Utils::ConvertFromUnixTime(253402300799.999), DateTime::MaxValue());
    EXPECT_EQ(Utils::ConvertFromUnixTime(-62135596800.0), DateTime::MinValue());
    {
        // This test doesn't use the Quiet fixture, so it switches the console itself. The checks
        // in between are EXPECTs, which don't leave the function, so the line that restores it is
        // reached.
        Log::SetConsoleEnabled(false);
        LogCapture cap;
        // Values no date can hold, NaN included, fall back to MinValue and log once per call,
        // hence the count of 2.
        EXPECT_EQ(Utils::ConvertFromUnixTime(1e300), DateTime::MinValue());
        EXPECT_EQ(Utils::ConvertFromUnixTime(std::nan("")), DateTime::MinValue());
        EXPECT_EQ(cap.Count("Utils: ConvertFromUnixTime"), 2u);
        Log::SetConsoleEnabled(true);
    }

    // hours is the running total, while hoursInDay, minutes and secs are remainders: 90061 = 86400
    // + 3600 + 60 + 1 gives 1 day, hour 1 of the day, 25 hours in all, minute 1 and second 1.
    struct Split {
        float seconds;
        int days, hoursInDay, hours, minutes, secs;
    };
    // Fractions are cut toward zero, and negative input gives negative parts. For huge values the
    // day and hour totals clamp to the int limits, and the hour and minute remainders equal those
    // of the clamped number. The seconds differ: they are 32, where INT_MAX % 60 would be 7.
    const Split splits[] = {
        {0, 0, 0, 0, 0, 0},
        {59.9f, 0, 0, 0, 0, 59},
        {90061, 1, 1, 25, 1, 1},
        {-90061, -1, -1, -25, -1, -1},
        {3e38f, INT_MAX, INT_MAX % 24, INT_MAX, INT_MAX % 60, 32},
        {-3e38f, INT_MIN, INT_MIN % 24, INT_MIN, INT_MIN % 60, -32},
    };
    for (const auto& s : splits) {
        SCOPED_TRACE(s.seconds);
        EXPECT_EQ(Utils::GetDays(s.seconds), s.days);
        EXPECT_EQ(Utils::GetHoursInDay(s.seconds), s.hoursInDay);
        EXPECT_EQ(Utils::GetHours(s.seconds), s.hours);
        EXPECT_EQ(Utils::GetMinutes(s.seconds), s.minutes);
        EXPECT_EQ(Utils::GetSeconds(s.seconds), s.secs);
    }
}

TEST(UtilsTime, WeekStartAndNextMidnight) {
    // Weeks begin on Monday, so a Sunday goes back six days rather than forward one.
    EXPECT_EQ(Utils::GetStartOfWeek(At(2024, 3, 10, 18)), At(2024, 3, 4));  // Sunday
    EXPECT_EQ(Utils::GetStartOfWeek(At(2024, 3, 4, 15)), At(2024, 3, 4));   // Monday
    EXPECT_EQ(Utils::GetStartOfWeek(At(2024, 3, 2, 1)), At(2024, 2, 26));   // Saturday, leap February
    // 0001-01-01 is itself a Monday, so the earliest date needs no step back below the range.
    EXPECT_EQ(Utils::GetStartOfWeek(DateTime::MinValue()), DateTime::MinValue());

    const int64_t midnight = 1709596800;  // 2024-03-05 00:00:00 UTC
    EXPECT_EQ(Utils::GetNextDayUnixTime(midnight - 1), midnight);
    // The result is strictly later than the input: an exact midnight gives the following one.
    EXPECT_EQ(Utils::GetNextDayUnixTime(midnight), midnight + 86400);
    EXPECT_EQ(Utils::GetNextDayUnixTime(0), 86400);
    // Needs division that rounds down. With truncation -1 / 86400 would be 0 and the answer 86400,
    // skipping the midnight at 0.
    EXPECT_EQ(Utils::GetNextDayUnixTime(-1), 0);
    EXPECT_EQ(Utils::GetNextDayUnixTime(-86400), 0);
}

TEST(UtilsTime, DateTextsOfTheTables) {
    const DateTime min = DateTime::MinValue();
    // A date alone means midnight, and a fraction after the comma is dropped. A time needs at
    // least hour and minute; an impossible date, hour or non-digit part turns the whole result
    // into MinValue.
    const std::pair<const char*, DateTime> eventPass[] = {
        {"2024-03-05 10:20", At(2024, 3, 5, 10, 20)},
        {"2024-03-05 10:20:30,250", At(2024, 3, 5, 10, 20, 30)},
        {"  2024-03-05  10:20:30 ", At(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05", At(2024, 3, 5)},
        {"2024-03-05   10:20", At(2024, 3, 5)},  // three spaces leave three parts: no time
        {"2024-3-5 7:05", At(2024, 3, 5, 7, 5)},
        {"10:20", min},
        {"", min},
        {"2024-02-30 10:20", min},
        {"2024-03-05 25:00", min},
        {"2024-03-05 10", min},
        {"2024-xx-05", min},
    };
    for (auto& [text, when] : eventPass) EXPECT_EQ(Utils::ToDateTimeForEventPass(text), when) << text;
    // The optional arguments replace the date separator first, then the time separator.
    EXPECT_EQ(Utils::ToDateTimeForEventPass("2024/03/05 10.20.30", '/', '.'), At(2024, 3, 5, 10, 20, 30));

    // This format puts the day first and ignores any time after the date.
    EXPECT_EQ(Utils::ToDateTime("05-03-2024"), At(2024, 3, 5));
    EXPECT_EQ(Utils::ToDateTime("05-03-2024 23:59:59"), At(2024, 3, 5));
    EXPECT_EQ(Utils::ToDateTime("29-02-2023"), min);
    EXPECT_EQ(Utils::ToDateTime("2024-03"), min);
}

TEST(UtilsRandom, ShuffleDrawsFromTheBackAndLeavesShortListsAlone) {
    // operator() isn't virtual in std::mt19937, so a draw is counted only when it is made through
    // the CountingRng type itself.
    struct CountingRng : std::mt19937 {
        using std::mt19937::mt19937;
        int draws = 0;
        result_type operator()() {
            ++draws;
            return std::mt19937::operator()();
        }
    };
    CountingRng rng(7);
    std::vector<int> one{42};
    Utils::Shuffle(one, rng);
    std::vector<int> none;
    Utils::Shuffle(none, rng);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(rng.draws, 0);

    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    // Equal seeds give equal streams: one feeds Shuffle, the other the reference loop below.
    std::mt19937 a(99), b(99);
    Utils::Shuffle(list, a);
    std::vector<int> expect{1, 2, 3, 4, 5, 6, 7, 8};
    // Pins the exact algorithm: for eight elements k runs from 8 down to 2, seven picks, each
    // swapping a slot in 0..k-1 with slot k-1. Another order or distribution type could consume
    // the stream differently and fail the comparison.
    for (size_t k = expect.size(); k >= 2; --k) {
        std::uniform_int_distribution<size_t> pick(0, k - 1);
        std::swap(expect[pick(b)], expect[k - 1]);
    }
    EXPECT_EQ(list, expect);
    // Sorting back to 1..8 proves that nothing was lost or duplicated.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(UtilsRandom, NonceUsesTheAlphabetAndSkipsHighBytes) {
    // Each byte below 64 is an index into the alphabet; 64 and 255 are skipped, not wrapped. The
    // six left, 0, 63, 10, 36, 61 and 62, spell the expected text.
    std::deque<uint8_t> script{0, 63, 64, 255, 10, 36, 61, 62};
    int batches = 0;
    auto fake = [&](std::span<uint8_t> out) {
        ++batches;
        for (auto& b : out) {
            // Once the script runs out, 200 is supplied, which is skipped and so can't add a
            // character.
            b = script.empty() ? 200 : script.front();
            if (!script.empty()) script.pop_front();
        }
    };
    EXPECT_EQ(Utils::GenerateRandomString(6, fake), "0_Ab-.");
    // One batch covers all eight scripted bytes, so skipped ones needn't cost another request.
    EXPECT_EQ(batches, 1);

    // Only bytes 64 and up in the first batch: a second batch is drawn.
    int calls = 0;
    auto mostlyHigh = [&](std::span<uint8_t> out) {
        for (auto& b : out) b = calls == 0 ? 64 : 1;
        ++calls;
    };
    EXPECT_EQ(Utils::GenerateRandomString(3, mostlyHigh), "111");
    EXPECT_EQ(calls, 2);

    std::string real = Utils::GenerateRandomString(32);
    EXPECT_EQ(real.size(), 32u);
    for (char c : real) EXPECT_NE(Utils::NONCE_CHARSET.find(c), std::string_view::npos) << c;
    EXPECT_EQ(Utils::NONCE_CHARSET.size(), 64u);
    EXPECT_EQ(Utils::NONCE_CHARSET.find('W'), std::string_view::npos);

    for (int bad : {0, -1}) {
        try {
            Utils::GenerateRandomString(bad);
            ADD_FAILURE();
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
        }
    }
}

TEST(UtilsDigest, Sha256MatchesPublishedVectors) {
    // The digest is taken over the UTF-8 bytes and written as 64 lowercase hex digits. Empty text
    // is hashed like any other.
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"日本語", "77710aedc74ecfa33685e33a6c7df5cc83004da1bdcef7fb280f5c2b2e97e0a5"},
        {"a\U0001F600b", "6fba5b2ea783ded096fc2444d540ffbdf49168df30993b155b7efb683313f110"},
    };
    for (auto& [text, hex] : cases) EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce(text), hex);
}

TEST_F(Quiet, ScramblerIsItsOwnInverseOverUtf16Units) {
    EXPECT_EQ(Utils::KEY.size(), 7u);
    // An ASCII key changes only the low seven bits of a unit. ASCII therefore stays ASCII and each
    // surrogate stays in its own half, so scrambled text can still be encoded as UTF-8 and turned
    // back.
    for (char c : Utils::KEY) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80);

    // The explicit length 10 keeps the part after the embedded NUL, where a plain literal would
    // end.
    const std::string texts[] = {"", "a", "{\"level\":1,\"username\":\"Ann\"}", "Zoë’s île 🏝️ 🐟🐟 日本",
                                 std::string("nul\0inside", 10), std::string(100, 'x')};
    for (const auto& t : texts) {
        std::string once = Utils::XOROperator(t);
        EXPECT_EQ(Utils::Utf8ToUtf16(once).size(), Utils::Utf8ToUtf16(t).size());
        if (!t.empty()) {
            EXPECT_NE(once, t);
        }
        EXPECT_EQ(Utils::XOROperator(once), t);
    }

    // Unit i is XORed with key character i mod 7, across the key's wrap.
    std::u16string zeros(9, u'\0');
    // XOR with zero yields the key itself; units 7 and 8 of the nine take key characters 0 and 1
    // again.
    std::u16string keyed = Utils::XOROperator(zeros);
    for (size_t i = 0; i < keyed.size(); ++i) EXPECT_EQ(keyed[i], static_cast<char16_t>(Utils::KEY[i % 7]));

    // A character outside the BMP is two units; both are scrambled and it survives the round trip.
    std::u16string fish = u"\U0001F41F";
    ASSERT_EQ(fish.size(), 2u);
    std::u16string scrambled = Utils::XOROperator(fish);
    EXPECT_NE(scrambled, fish);
    EXPECT_EQ(Utils::XOROperator(scrambled), fish);
}

// The scrambler works on UTF-8 directly; it must give what the unit-by-unit way through UTF-16 gives,
// for every kind of sequence at every key position, and for damaged text too.
TEST_F(Quiet, ScramblerOverUtf8MatchesTheWayThroughUtf16) {
    // The reference route: decode to UTF-16, scramble unit by unit, encode again.
    auto throughUtf16 = [](std::string_view text) {
        const std::u16string units = Utils::Utf8ToUtf16(text);
        return Utils::Utf16ToUtf8(Utils::XOROperator(std::u16string_view(units)));
    };
    // A run of ASCII long enough to be scrambled by words, whatever key position it starts at.
    const std::string pieces[] = {"a", "\x7F", "{\"ascii\":12345}", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80",
                                  "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xF0\x9F\x8C\xB4",
                                  std::string(1, '\0'), "\xFF", "\xC3(", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"};
    // The seed is fixed and the raw output is reduced with %, so the same 2000 texts are built on
    // every run.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Zero to eleven pieces are joined, so a piece can begin at varying key positions.
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            const size_t pick = random() % std::size(pieces);
            // Relies on the order of the list: the first twelve entries must stay valid UTF-8, and
            // damaged ones belong after them.
            text += pieces[round < 1000 ? pick % 12 : pick];  // the first half valid UTF-8 only
        }
        EXPECT_EQ(Utils::XOROperator(text), throughUtf16(text)) << round;
    }
}

TEST_F(Quiet, Utf8DecodingReplacesBadBytesAndSaysSo) {
    bool ok = true;
    // Only the broken lead byte is replaced; the "(" after it is kept as an ordinary character.
    EXPECT_EQ(Utils::Utf8ToUtf16("a\xC3(b", &ok), u"a\uFFFD(b");
    EXPECT_FALSE(ok);
    // One replacement per byte: three here, two for the overlong pair below.
    EXPECT_EQ(Utils::Utf8ToUtf16("\xED\xA0\x80", &ok), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    EXPECT_EQ(Utils::Utf8ToUtf16("\xC0\xAF", &ok), u"\uFFFD\uFFFD");            // overlong
    EXPECT_EQ(Utils::Utf8ToUtf16("é\U0010FFFF", &ok), u"é\U0010FFFF");
    // The flag was false after the earlier calls, so this shows that success writes true as well.
    EXPECT_TRUE(ok);
    EXPECT_EQ(Utils::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x", &ok), "\xEF\xBF\xBDx");
    EXPECT_FALSE(ok);

    LogCapture cap;
    // The explicit string_view picks the UTF-8 overload; the result is dropped because only the
    // log line matters.
    Utils::XOROperator(std::string_view("\xFF"));
    EXPECT_TRUE(cap.Contains("Utils: XOROperator: input is not valid UTF-8"));
}

namespace {
struct Row {
    std::string id;
    // The nonzero default shows below that a member absent from the JSON keeps its initial value.
    int value = 3;
};
ISLE_JSON_RECORD(Row, id, value)
}  // namespace

TEST_F(Quiet, JsonHelperWrapsArraysInItems) {
    // ArrayFromJson takes a bare array, while FromJsonString further down reads the object form
    // with "Items".
    auto rows = JsonHelper::ArrayFromJson<Row>(R"([{"id":"a","value":1},{"id":"b"}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].id, "b");
    EXPECT_EQ((*rows)[1].value, 3);

    EXPECT_EQ(JsonHelper::ArrayToJsonString(*rows), R"({"Items":[{"id":"a","value":1},{"id":"b","value":3}]})");
    EXPECT_EQ(JsonHelper::ArrayToJsonString(std::vector<int>{1}, true), "{\n    \"Items\": [\n        1\n    ]\n}");

    auto again = JsonHelper::FromJsonString<Row>(JsonHelper::ArrayToJsonString(*rows));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), 2u);

    // Valid JSON without "Items" is an empty list, unlike malformed text, which gives no list at
    // all.
    auto noItems = JsonHelper::FromJsonString<Row>(R"({"Other":[1]})");
    ASSERT_TRUE(noItems);
    EXPECT_TRUE(noItems->empty());

    LogCapture cap;
    EXPECT_FALSE(JsonHelper::ArrayFromJson<Row>("[{\"id\":"));
    EXPECT_TRUE(cap.Contains("JsonHelper: malformed JSON text"));
}

TEST(UtilsRandom, ShuffleWithTheRuntimeSourceFollowsItsSeed) {
    auto shuffled = [](uint64_t seed) {
        isle::engine::RuntimeOptions options;
        options.seed = seed;
        // Shuffle isn't handed this runtime but draws from its random source, so rt must be alive
        // during the call. A new one each time restarts the stream from the seed.
        isle::engine::Runtime rt(options);
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        Utils::Shuffle(list);
        return list;
    };
    auto a = shuffled(5);
    EXPECT_EQ(a, shuffled(5));
    EXPECT_NE(a, shuffled(6));
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    isle::engine::Runtime rt;
    std::vector<int> one{1};
    // The first number of a stream seeded with 1, which is what a default runtime also starts
    // with. Had Shuffle drawn anything, rt would already be at its second number.
    uint64_t before = isle::engine::Random(1).Next();
    Utils::Shuffle(one);
    EXPECT_EQ(rt.random().Next(), before);  // nothing was drawn
}

/*
 * Checks the JSON form of plain structs in both directions: key order, tolerance of missing or bad
 * input, number text and hooks. The sample records come first, each followed by a macro naming the
 * fields that take part. Most tests go through WriteJson and ReadJson, comparing exact text or the
 * fields after a read, with LogCapture holding the complaints a bad value causes. The last test
 * instead compares json_record::AppendValue with the library's dump of the same record, so the two
 * writing paths cannot drift apart.
 */
#include "engine/bounded_json.h"
#include "engine/json_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

namespace isle::engine::testrec {

struct Inner {
    // The defaults differ from what zeroed memory would give, so a field left alone by a read can
    // be told from one that was cleared.
    int level = -1;
    float speed = 1.5f;
};
ISLE_JSON_RECORD(Inner, level, speed)

struct Outer {
    std::string zeta = "z";
    int alpha = 7;
    std::vector<Inner> items;
    Inner single;
    std::vector<float> weights;
    long long stamp = 0;
    bool on = true;
};
// The order here is the order of the keys in the text. Since zeta stands before alpha, output
// sorted by name would fail the exact comparisons.
ISLE_JSON_RECORD(Outer, zeta, alpha, items, single, weights, stamp, on)

struct Hooked {
    int value = 0;
    // The text form of value, and the part that reaches JSON. It is mutable because the write hook
    // is const yet has to refresh it. The default "0" is a number, so std::stoi accepts it even
    // when no text was read.
    mutable std::string text = "0";
    mutable int writes = 0;
    int reads = 0;
    void OnBeforeSerialize() const {
        text = std::to_string(value);
        ++writes;
    }
    void OnAfterDeserialize() {
        // std::stoi throws on text that does not start with a number, so inputs for this record
        // must hold digits in text.
        value = std::stoi(text);
        ++reads;
    }
};
ISLE_JSON_RECORD(Hooked, text)

struct DerivedHooked : Hooked {
    std::string extra = "e";
};
ISLE_JSON_RECORD_DERIVED(DerivedHooked, Hooked, extra)

enum class Shade { Dark = 2, Light = 5 };

// Fields the direct text writer hands to the library, beside those it writes itself.
struct Mixed {
    std::string name;
    std::vector<std::vector<float>> grid;
    std::vector<bool> flags;
    std::map<std::string, int> counts;
    Shade shade = Shade::Light;
    unsigned long long big = 0;
    double ratio = 0;
    DerivedHooked derived;
};
ISLE_JSON_RECORD(Mixed, name, grid, flags, counts, shade, big, ratio, derived)

struct Empty {};
ISLE_JSON_RECORD(Empty)
struct OnlyDerived : Empty {
    int n = 3;
};
ISLE_JSON_RECORD_DERIVED(OnlyDerived, Empty, n)

}  // namespace isle::engine::testrec

using namespace isle::engine;
using namespace isle::engine::testrec;
using nlohmann::ordered_json;

class JsonRecord : public ::testing::Test {
protected:
    // Bad input is logged on purpose here, so the console stays quiet during each test; LogCapture
    // still receives the lines. The switch is static, hence the restore in TearDown.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
};

TEST_F(JsonRecord, WritesKeysInDeclarationOrderAndReadsBack) {
    Outer o;
    o.items = {{2, 0.25f}, {3, 0.1f}};
    o.weights = {0.1f, 2.0f};
    // 2 to the 40th, 1099511627776, does not fit in 32 bits, so a narrowed stamp would show.
    o.stamp = 1LL << 40;
    o.on = false;
    EXPECT_EQ(WriteJson(o),
              R"({"zeta":"z","alpha":7,"items":[{"level":2,"speed":0.25},{"level":3,"speed":0.1}],)"
              R"("single":{"level":-1,"speed":1.5},"weights":[0.1,2.0],"stamp":1099511627776,"on":false})");

    Outer back;
    ASSERT_TRUE(ReadJson(WriteJson(o), back, "Test"));
    EXPECT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].speed, 0.1f);
    EXPECT_EQ(back.stamp, o.stamp);
    EXPECT_FALSE(back.on);
}

TEST_F(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    LogCapture cap;
    Outer o;
    ASSERT_TRUE(ReadJson(R"({"alpha":3,"unknown":{"deep":[1,2]},"single":{"speed":4}})", o, "Test"));
    EXPECT_EQ(o.zeta, "z");
    EXPECT_EQ(o.alpha, 3);
    EXPECT_EQ(o.single.level, -1);  // missing inside the nested record, too
    EXPECT_EQ(o.single.speed, 4.0f);
    EXPECT_TRUE(o.on);
    EXPECT_TRUE(cap.Lines().empty());
}

// Keys are looked for where the writer puts them first; a file with them in any other order, with
// strangers between them or some missing, still reads every key it holds.
TEST_F(JsonRecord, KeysInAnyOrderReadAsInTheirOwnOrder) {
    const std::string written =
        R"({"zeta":"q","alpha":9,"items":[{"level":4,"speed":2}],"single":{"level":5,"speed":3},)"
        R"("weights":[1.5],"stamp":12,"on":false})";
    const char* shuffled[] = {
        R"({"on":false,"stamp":12,"weights":[1.5],"single":{"speed":3,"level":5},"items":[{"speed":2,"level":4}],"alpha":9,"zeta":"q"})",
        R"({"alpha":9,"zeta":"q","x":1,"single":{"level":5,"y":0,"speed":3},"items":[{"level":4,"speed":2}],"on":false,"weights":[1.5],"stamp":12})",
        R"({"stamp":12,"zeta":"q","alpha":9,"weights":[1.5],"on":false,"single":{"level":5,"speed":3},"items":[{"level":4,"speed":2}]})",
    };
    Outer expected;
    ASSERT_TRUE(ReadJson(written, expected, "Test"));
    for (const char* text : shuffled) {
        Outer o;
        ASSERT_TRUE(ReadJson(text, o, "Test")) << text;
        // Both sides are written again instead of comparing with the input text, which spells a
        // speed as 2 where the writer gives 2.0.
        EXPECT_EQ(WriteJson(o), WriteJson(expected)) << text;
    }
    Outer partial;
    // The zeta inside the unknown x belongs to x: a reader that searched the text without skipping
    // the whole value would pick up "no".
    ASSERT_TRUE(ReadJson(R"({"stamp":12,"x":{"zeta":"no"},"zeta":"q"})", partial, "Test"));
    EXPECT_EQ(partial.zeta, "q");
    EXPECT_EQ(partial.stamp, 12);
    EXPECT_EQ(partial.alpha, 7);
}

TEST_F(JsonRecord, BadValuesAreLoggedAndLeaveOnlyThatField) {
    struct Case {
        const char* text;
        const char* key;
    };
    // Each text has one bad value. 4294967296 is 2 to the 32nd and would wrap to 0 in an int,
    // -2147483649 is one below the smallest int, and 1e300 has no int value at all.
    const Case cases[] = {
        {R"({"zeta":5,"alpha":3})", "\"zeta\""},
        {R"({"alpha":"3","zeta":"ok"})", "\"alpha\""},
        {R"({"alpha":4294967296,"zeta":"ok"})", "\"alpha\""},
        {R"({"alpha":-2147483649,"zeta":"ok"})", "\"alpha\""},
        {R"({"alpha":1e300,"zeta":"ok"})", "\"alpha\""},
        {R"({"items":{"level":1},"zeta":"ok"})", "\"items\""},
        {R"({"weights":[1,"x"],"zeta":"ok"})", "\"weights\""},
        {R"({"on":1,"zeta":"ok"})", "\"on\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture cap;
        Outer o;
        // A value of the wrong type does not fail the read; the result is still true and the log
        // names the record and key.
        ASSERT_TRUE(ReadJson(c.text, o, "Test"));
        EXPECT_TRUE(cap.Contains(std::string("Outer: key ") + c.key)) << cap.Lines().size();
        // In [1,"x"] the first element is good, so a reader that filled the field in place would
        // leave one weight behind.
        EXPECT_TRUE(o.weights.empty());  // not half-read
        EXPECT_TRUE(o.items.empty());
        EXPECT_TRUE(o.on);
        if (std::strcmp(c.key, "\"alpha\"") == 0) {
            EXPECT_EQ(o.alpha, 7);
        }
        // In these cases zeta follows the bad key, which shows that reading goes on after it.
        if (std::strcmp(c.key, "\"zeta\"") != 0) {
            EXPECT_EQ(o.zeta, "ok");
        }
    }
}

TEST_F(JsonRecord, IntegersAtTheLimitsAndWholeFloatsAreAccepted) {
    Outer o;
    ASSERT_TRUE(ReadJson(R"({"alpha":-2147483648,"stamp":9223372036854775807})", o, "Test"));
    EXPECT_EQ(o.alpha, std::numeric_limits<int>::min());
    EXPECT_EQ(o.stamp, std::numeric_limits<long long>::max());
    // The fraction is cut off, not rounded: 12.9 gives 12.
    ASSERT_TRUE(ReadJson(R"({"alpha":12.9})", o, "Test"));
    EXPECT_EQ(o.alpha, 12);
}

TEST_F(JsonRecord, NonObjectsAndMalformedTextKeepDefaults) {
    LogCapture cap;
    Outer o;
    // Neither the default 7 nor a value in the text, so a failed parse that reset the record would
    // be noticed.
    o.alpha = 99;
    EXPECT_FALSE(ReadJson("{\"alpha\":", o, "Loader"));
    EXPECT_TRUE(cap.Contains("Loader: malformed JSON text"));
    EXPECT_EQ(o.alpha, 99);

    // A bad element in a list of records keeps its place as a default Inner, so later elements do
    // not shift. A list of numbers is dropped whole instead.
    ASSERT_TRUE(ReadJson(R"({"items":[{"level":5},"junk",{"level":6}]})", o, "Loader"));
    ASSERT_EQ(o.items.size(), 3u);
    EXPECT_EQ(o.items[1].level, -1);
    EXPECT_EQ(o.items[2].level, 6);
    EXPECT_TRUE(cap.Contains("Inner: expected a JSON object, got string"));
}

TEST_F(JsonRecord, FloatsAreWrittenAsTheShortestTextThatReadsBack) {
    // Includes the smallest denormal, the largest finite float, negative zero and 16777217, which
    // as a float rounds to 16777216.
    const float cases[] = {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1e-45f, -0.0f, 16777217.0f, 2.5e-8f, 123456.789f};
    for (float f : cases) {
        Inner in{0, f};
        std::string text = WriteJson(in);
        // std::to_chars writes no terminator, so the zero is put at the returned end; the shortest
        // form of a float is well under 32 characters.
        char expect[32];
        *std::to_chars(expect, expect + sizeof expect, f).ptr = 0;
        SCOPED_TRACE(text);
        Inner back;
        ASSERT_TRUE(ReadJson(text, back, "Test"));
        // Bits are compared because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::memcmp(&back.speed, &f, sizeof f), 0);
        // Same digits as the float's own shortest form (the writer may spell the exponent differently).
        double written = isle::engine::ParseJsonText<nlohmann::ordered_json>(text)["speed"].get<double>();
        // Compared as doubles: text made by widening 0.1f would read as 0.10000000149..., not 0.1.
        EXPECT_EQ(written, std::strtod(expect, nullptr));
    }
    EXPECT_EQ(WriteJson(Inner{0, 0.1f}), R"({"level":0,"speed":0.1})");
}

TEST_F(JsonRecord, HooksRunBeforeWriteAndAfterRead) {
    Hooked h;
    h.value = 42;
    EXPECT_EQ(WriteJson(h), R"({"text":"42"})");
    EXPECT_EQ(h.text, "42");
    EXPECT_EQ(h.writes, 1);

    Hooked r;
    ASSERT_TRUE(ReadJson(R"({"text":"17"})", r, "Test"));
    EXPECT_EQ(r.value, 17);
    EXPECT_EQ(r.reads, 1);
}

TEST_F(JsonRecord, DerivedRecordWritesBaseKeysFirstAndRunsBaseHooksOnce) {
    DerivedHooked d;
    d.value = 5;
    EXPECT_EQ(WriteJson(d), R"({"text":"5","extra":"e"})");
    EXPECT_EQ(d.writes, 1);

    DerivedHooked r;
    // The derived key comes first here, yet the base hook must still see "8" in text.
    ASSERT_TRUE(ReadJson(R"({"extra":"x","text":"8"})", r, "Test"));
    EXPECT_EQ(r.value, 8);
    EXPECT_EQ(r.extra, "x");
    EXPECT_EQ(r.reads, 1);
}

// The text written straight from a record is the compact dump of its document, byte for byte.
TEST_F(JsonRecord, TextWriterWritesWhatTheDocumentDumps) {
    const auto dump = [](const auto& record) {
        // The replace handler matters: by default dump throws on invalid UTF-8, such as the 0xFF
        // in full.zeta.
        return ordered_json(record).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    };
    const auto text = [](const auto& record) {
        std::string out;
        json_record::AppendValue(out, record);
        return out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Outer full;
    full.zeta = "caf\xC3\xA9 \"quoted\"\n\xE2\x82X \xFF";
    full.items = {Inner{1, 0.1f}, Inner{-2, -0.0f}, Inner{3, 16777217.0f}};
    // JSON has no NaN or infinity, so both writers give null for the last two.
    full.weights = {1.0f, 2.5e-8f, 3.4028235e38f, nan, -inf};
    full.stamp = std::numeric_limits<long long>::min();
    full.on = false;
    Mixed mixed;
    mixed.name = "\x01\x7f";
    mixed.grid = {{0.1f, 1.0f / 3}, {}, {1e-45f}};
    mixed.flags = {true, false};
    mixed.counts = {{"b", 2}, {"a", 1}};
    mixed.big = std::numeric_limits<unsigned long long>::max();
    mixed.ratio = 1.0 / 3;
    mixed.derived.value = 9;
    EXPECT_EQ(text(Outer{}), dump(Outer{}));
    EXPECT_EQ(text(full), dump(full));
    EXPECT_EQ(text(Mixed{}), dump(Mixed{}));
    EXPECT_EQ(text(mixed), dump(mixed));
    EXPECT_EQ(text(Empty{}), "{}");
    // The base adds no keys, so n must come out without a comma before it.
    EXPECT_EQ(text(OnlyDerived{}), dump(OnlyDerived{}));
    // The hooks run once per write, as for the document.
    DerivedHooked d;
    d.value = 5;
    EXPECT_EQ(text(d), R"({"text":"5","extra":"e"})");
    EXPECT_EQ(d.writes, 1);
}

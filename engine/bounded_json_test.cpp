/*
 * Runs texts through the limit check and both bounded parsers, then through the record reader, to
 * show that oversized input is refused with an exact reason while ordinary input parses unchanged.
 * The first test uses tiny limits so that each one can be hit by a short literal; the second uses
 * the defaults with large generated texts. The last checks the non-throwing path and that a
 * refused read leaves the record as it was.
 */
#include "engine/bounded_json.h"

#include <gtest/gtest.h>

#include "engine/json_record.h"

namespace isle::engine {
namespace {

std::string Repeat(const std::string& part, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += part;
    return out;
}

TEST(BoundedJson, RefusesTextBeyondItsLimitsBeforeParsing) {
    // In order: 100 bytes, 3 levels, 2 keys per object, 6 values. Containers count as values, so a
    // list of six numbers makes seven and is refused.
    const JsonLimits small{100, 3, 2, 6};
    struct Case {
        const char* name;
        std::string text;
        const char* refusal;  // empty: within the limits
    } cases[] = {
        {"flat object", R"({"a":1,"b":[1,2]})", ""},
        {"scalar", "42", ""},
        {"empty containers", "[[],{},[]]", ""},
        {"three levels", "[[[1]]]", ""},
        {"four levels", "[[[[1]]]]", "nesting deeper than 3"},
        {"unclosed nesting", "[[[[", "nesting deeper than 3"},
        {"three keys", R"({"a":1,"b":2,"c":3})", "an object has more than 2 keys"},
        {"two keys, nested list of three", R"({"a":[1,2,3],"b":2})", ""},
        {"seven values", "[1,2,3,4,5,6]", "more than 6 values"},
        {"brackets and commas inside strings", R"({"[[[[,,,,":"{{{{\"]]]]"})", ""},
        {"escaped backslash ends the string", R"(["\\",[[[1]]]])", "nesting deeper than 3"},
        {"too long", "\"" + std::string(100, 'x') + "\"", "the text has 102 bytes, more than 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = JsonLimitExceeded(c.text, small);
        EXPECT_EQ(why, c.refusal);
        if (why.empty()) {
            // The ordered type keeps keys in the order of the text, so equal dumps also show that
            // the order survived.
            EXPECT_EQ(ParseBoundedJson<nlohmann::ordered_json>(c.text, small).dump(),
                      nlohmann::ordered_json::parse(c.text).dump());
        } else {
            EXPECT_THROW(ParseBoundedJson(c.text, small), JsonRefused);
        }
    }
    // The scan does not ask for closed brackets, so this text passes the limits and fails only in
    // the parser.
    EXPECT_THROW(ParseBoundedJson("{\"a\":", small), nlohmann::json::parse_error);  // malformed: the parser's
}

TEST(BoundedJson, DefaultLimitsRefuseHostileBodiesAndPassOrdinaryOnes) {
    // 5 MiB is under the 8 MiB byte limit, so it is the 65th bracket that refuses the text.
    EXPECT_EQ(JsonLimitExceeded(std::string(5 * 1024 * 1024, '[')), "nesting deeper than 64");
    std::string keys = "{";
    // This makes 100,001 values, well under 500,000, which leaves the key limit as the one that
    // trips.
    for (int i = 0; i < 100'000; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    keys += "}";
    EXPECT_EQ(JsonLimitExceeded(keys), "an object has more than 10000 keys");
    EXPECT_EQ(JsonLimitExceeded("[" + Repeat("0,", 600'000) + "0]"), "more than 500000 values");
    // A thousand rows of a dozen fields, as a board answer holds.
    const std::string rows = "[" + Repeat(R"({"a":1,"b":"x","c":[1,2],"d":{"e":null}},)", 1000) + "1]";
    // Each row holds 8 values, so the whole text has 8,002. The closing `1` follows the last row's
    // comma and is the 1,001st element.
    EXPECT_EQ(ParseBoundedJson(rows).size(), 1001u);
}

// A record read from a remote value or another player's text goes through the same bounds.
struct BoundedRecord {
    // A non-zero default lets the test tell an untouched record from one that was reset.
    int a = 7;
};
ISLE_JSON_RECORD(BoundedRecord, a)

TEST(BoundedJson, TheRecordReaderRefusesWhatExceedsTheBoundsAndKeepsTheRecord) {
    Log::SetConsoleEnabled(false);  // the refusals are expected
    std::string why;
    EXPECT_TRUE(TryParseBoundedJson(std::string(100, '['), &why).is_discarded());
    EXPECT_EQ(why, "nesting deeper than 64");
    EXPECT_TRUE(TryParseBoundedJson("{\"a\":").is_discarded());
    EXPECT_EQ(TryParseBoundedJson("{\"a\":3}")["a"], 3);

    BoundedRecord r;
    EXPECT_FALSE(ReadJson("{\"a\":" + std::string(100, '[') + "}", r, "Test"));
    EXPECT_EQ(r.a, 7);
    EXPECT_TRUE(ReadJson("{\"a\":3}", r, "Test"));
    EXPECT_EQ(r.a, 3);
    // The switch is static and would otherwise stay off for the tests that run after this one.
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace isle::engine

/*
 * Checks how an amount travels between its stored text and countValue, for CountObject and
 * StoreObject alike. Older texts are made with Utils::XOROperator, which both scrambles and
 * unscrambles, then read through ReadJson and judged by value, kept text and captured log. Further
 * tests pin the exact JSON written, the independence of records from Zero, and equality with its
 * hash.
 */
#include "data/save/count_object.h"

#include <gtest/gtest.h>

#include "data/save/store_object.h"
#include "engine/log.h"
#include "frame/utils.h"

using namespace isle::data;
using isle::engine::Log;
using isle::engine::LogCapture;
using isle::engine::ReadJson;
using isle::engine::WriteJson;
using isle::frame::Utils;

namespace {

class CountRecords : public ::testing::Test {
protected:
    // Bad counts log errors on purpose here, so the console is muted; the switch is static, and
    // TearDown must turn it back on for other tests.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Built by the JSON library, since a scrambled text may hold characters that need escaping.
    static std::string CountJson(const std::string& countText) {
        nlohmann::ordered_json j = {{"id", "m_01"}, {"count", countText}};
        return j.dump();
    }
};

}  // namespace

TEST_F(CountRecords, ReadsPlainAndScrambledCountsAndFallsBackToOne) {
    struct Case {
        std::string stored;
        int value;
        const char* logged;  // nullptr: nothing logged
    };
    // "abc" is no number, so the reader unscrambles it into this junk for its error. Matching the
    // whole junk relies on it holding no "c", where the reader would cut.
    const std::string junk = Utils::XOROperator(std::string_view("abc"));
    // 2147483648 is one past the largest int, so neither reading accepts it and 1 results. "c15"
    // is cut to nothing, hence the two spaces in its message.
    const Case cases[] = {
        {"42", 42, nullptr},
        {" 7 ", 7, nullptr},
        {"-3", -3, nullptr},
        {"2147483647", 2147483647, nullptr},
        {Utils::XOROperator(std::string_view("15c")), 15, nullptr},
        {Utils::XOROperator(std::string_view("15c9f3e1-aa")), 15, nullptr},
        {Utils::XOROperator(std::string_view("-8cx")), -8, nullptr},
        {Utils::XOROperator(std::string_view("27")), 27, nullptr},
        {"abc", 1, nullptr},  // logged with its unscrambled text, checked below
        {"", 1, "Can not parse value of  after deserializing"},
        {"2147483648", 1, "Can not parse value of "},
        {Utils::XOROperator(std::string_view("c15")), 1, "Can not parse value of  after deserializing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (int store = 0; store < 2; ++store) {
            // A fresh capture for each record type, so lines from an earlier pass cannot satisfy
            // or spoil these checks.
            LogCapture cap;
            int value = 0;
            std::string kept;
            if (store == 0) {
                CountObject o;
                ASSERT_TRUE(ReadJson(CountJson(c.stored), o, "Test"));
                value = o.countValue;
                kept = o.count;
            } else {
                StoreObject o;
                nlohmann::ordered_json j = {{"id", "d_01"}, {"currentIDs", {"x"}}, {"count", c.stored}};
                ASSERT_TRUE(ReadJson(j.dump(), o, "Test"));
                value = o.countValue;
                kept = o.count;
                EXPECT_EQ(o.currentIDs, std::vector<std::string>{"x"});
            }
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(kept, c.stored);  // the text read stays until the next write
            if (c.logged) {
                EXPECT_TRUE(cap.Contains(std::string(store == 0 ? "CountObject: " : "StoreObject: ") + c.logged));
            } else if (c.stored != "abc") {
                EXPECT_TRUE(cap.Lines().empty());
            }
        }
    }

    LogCapture cap;
    CountObject o;
    ASSERT_TRUE(ReadJson(CountJson("abc"), o, "Test"));
    EXPECT_TRUE(cap.Contains("CountObject: Can not parse value of " + junk + " after deserializing"));
}

TEST_F(CountRecords, WritesThePlainDecimalAmount) {
    CountObject o;
    ASSERT_TRUE(ReadJson(CountJson(Utils::XOROperator(std::string_view("15cabc"))), o, "Test"));
    EXPECT_EQ(WriteJson(o), R"({"id":"m_01","count":"15"})");
    // Writing replaced the scrambled text in the record itself, not just in the output.
    EXPECT_EQ(o.count, "15");

    o.countValue = -250;
    EXPECT_EQ(WriteJson(o), R"({"id":"m_01","count":"-250"})");

    StoreObject s("d_05", 2);
    s.AddID("d_05_1");
    s.AddID("d_05_1");
    s.countValue = 1000000;
    // AddID keeps duplicates, and currentIDs need not match the amount: two ids stand beside
    // 1000000.
    EXPECT_EQ(WriteJson(s), R"({"id":"d_05","currentIDs":["d_05_1","d_05_1"],"count":"1000000"})");
    EXPECT_EQ(WriteJson(StoreObject()), R"({"id":"","currentIDs":[],"count":"0"})");

    std::vector<CountObject> list{{"ss_000", 50}, CountObject::Zero()};
    nlohmann::ordered_json j = list;
    EXPECT_EQ(j.dump(), R"([{"id":"ss_000","count":"50"},{"id":"ss_004","count":"0"}])");
}

TEST_F(CountRecords, ZeroIsANewRecordEachTime) {
    CountObject a = CountObject::Zero();
    // If Zero handed out a shared record, this 9 would show up in the next call.
    a.countValue = 9;
    EXPECT_EQ(CountObject::Zero().countValue, 0);
    EXPECT_EQ(CountObject::Zero().id, "ss_004");
    StoreObject s = StoreObject::Zero();
    s.AddID("x");
    EXPECT_TRUE(StoreObject::Zero().currentIDs.empty());
    EXPECT_EQ(StoreObject::Zero().count, "0");
}

TEST_F(CountRecords, EqualityByIdAndAmount) {
    const CountObject base("m_01", 5);
    EXPECT_TRUE(CountObject::Equals(base, CountObject("m_01", 5)));
    EXPECT_EQ(CountObject::GetHashCode(base), CountObject::GetHashCode(CountObject("m_01", 5)));
    EXPECT_FALSE(CountObject::Equals(base, CountObject("m_01", 6)));
    EXPECT_FALSE(CountObject::Equals(base, CountObject("M_01", 5)));
    CountObject stale("m_01", 4);
    stale.countValue = 5;  // the amount, not the stale text, decides
    EXPECT_EQ(stale, base);

    StoreObject a("d_01", 1), b("d_01", 1);
    a.AddID("d_01_7");
    // a lists an id that b lacks, yet they are equal: currentIDs takes no part in equality or
    // hash.
    EXPECT_EQ(a, b);
    EXPECT_EQ(StoreObject::GetHashCode(a), StoreObject::GetHashCode(b));
    EXPECT_NE(a, StoreObject("d_01", 2));
}

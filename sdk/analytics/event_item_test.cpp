// Analytics records: unique parameter names, the wire forms and the record lines of spill files.
#include "sdk/analytics/event_item.h"

#include <gtest/gtest.h>

#include <msgpack.hpp>

#include "sdk/core/msgpack_fields.h"

namespace isle::sdk {
namespace {

// Checks that events hold unique parameter names in order and survive being written as
// MessagePack, JSON and record lines. Events are built in memory, written in one form, read back
// and compared, with short, surplus, nil and malformed input covered too. This helper reduces an
// event to its names so that one comparison checks order.
std::vector<std::string> Names(const EventItem& e) {
    std::vector<std::string> out;
    for (const auto& p : e.parameters) out.push_back(p.name);
    return out;
}

TEST(EventItem, RepeatedNameKeepsTheLastValueAtTheEnd) {
    EventItem e("x");
    e.AddParameter({"a", "1"});
    e.AddParameter({"b", "2"});
    // Adding "a" again drops its first entry and appends the new one, so a, b becomes b, a.
    e.AddParameter({"a", "3"});
    e.AddParameter({"c", "4"});
    EXPECT_EQ(Names(e), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(e.Find("a")->value, "3");
    // Names compare exactly.
    e.AddParameter({"A", "5"});
    EXPECT_EQ(e.parameters.size(), 4u);
}

TEST(Parameter, ValuesAreText) {
    EXPECT_EQ(Parameter("n", int64_t{-42}).value, "-42");
    EXPECT_EQ(Parameter("n", 7).value, "7");
    EXPECT_EQ(Parameter("n", 0.5).value, "0.5");
    EXPECT_EQ(Parameter("n", static_cast<const char*>(nullptr)).value, "");
}

TEST(EventItem, WireFormsKeepOrderAndReadBack) {
    EventItem e("level_log", {{"b", "1"}, {"a", "é"}});
    const auto page = EventPage::ToMessagePack({e, EventItem("second")});
    const auto back = EventPage::FromMessagePack(page);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], e);
    EXPECT_EQ(back[1].eventName, "second");

    // The page form writes parameters as one object keyed by name, while the event's own form
    // below lists name and value pairs; both keep b before a.
    EXPECT_EQ(EventPage::ToJson({e}), R"([{"eventName":"level_log","parameters":{"b":"1","a":"é"}}])");
    EXPECT_EQ(e.ToJsonString(),
              R"({"eventName":"level_log","parameters":[{"name":"b","value":"1"},{"name":"a","value":"é"}]})");
    const std::string line = e.ToRecordJson();
    EXPECT_EQ(line, e.ToJsonString());
    EXPECT_EQ(EventItem::FromRecordJson(line), e);
}

TEST(EventItem, MessagePackReaderTakesTheFirstTwoItemsAndNil) {
    msgpack::sbuffer buf;
    msgpack::packer<msgpack::sbuffer> pk(buf);
    pk.pack_array(3);
    pk.pack_array(3);  // an event with a third item
    pk.pack(std::string("e"));
    pk.pack_array(1);
    pk.pack_array(1);  // a parameter without its value
    pk.pack(std::string("p"));
    pk.pack(std::string("extra"));
    // The nil yields no event at all, so three outer items read back as two events.
    pk.pack_nil();     // no record
    pk.pack_array(1);  // an event without parameters
    pk.pack_nil();
    const auto events = EventPage::FromMessagePack(std::string(buf.data(), buf.size()));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].eventName, "e");
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0].value, "");
    EXPECT_EQ(events[1].eventName, "");
    EXPECT_TRUE(events[1].parameters.empty());
}

TEST(EventItem, BadInputIsRefusedNotStored) {
    for (const char* text : {R"({"eventName":5})", R"({"eventName":"e","parameters":{"a":"b"}})", "[1]", "{"}) {
        EXPECT_ANY_THROW(EventItem::FromRecordJson(text)) << text;
    }
    EXPECT_FALSE(EventItem::FromRecordJson("null").has_value());
    // The bytes are an array of one item holding the integer 5 where an event belongs.
    EXPECT_THROW(EventPage::FromMessagePack(std::string("\x91\x05", 2)), DecodeError);
    // Invalid UTF-8 never makes a record line fail to write; it reads back as U+FFFD.
    EventItem bad("e", {{"a", std::string("x\xff\xc3", 3)}, {"b", "\xed\xa0\x80"}});
    auto back = EventItem::FromRecordJson(bad.ToRecordJson());
    // The stray 0xFF and the cut-off lead byte 0xC3 each become one U+FFFD, three bytes in UTF-8.
    EXPECT_EQ(back->parameters[0].value, "x\xEF\xBF\xBD\xEF\xBF\xBD");
    // An encoded surrogate is replaced byte by byte, so its three bytes give three U+FFFD.
    EXPECT_EQ(back->parameters[1].value, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(EventItem, RecordLineIsTheJsonLibrarysTextForValidText) {
    // The NUL is appended separately because building a string from a literal stops at the first
    // NUL.
    const std::string tricky = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f é € 😀 ") + '\0' + "end";
    EventItem e(tricky, {{tricky, tricky}, {"", ""}});
    EXPECT_EQ(e.ToRecordJson(), e.ToJsonString());
    EXPECT_EQ(EventItem::FromRecordJson(e.ToRecordJson()), e);
    EXPECT_EQ(e.ToRecordJson().find('\n'), std::string::npos);  // one line
}

}  // namespace
}  // namespace isle::sdk

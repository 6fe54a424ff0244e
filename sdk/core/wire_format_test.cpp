// Wire layouts of the login records in MessagePack and JSON, checked byte by byte, against an
// independent decoder, and for hostile input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/core/config_response.h"
#include "sdk/core/date_time.h"
#include "sdk/core/error_message.h"
#include "sdk/core/tovi_serializer.h"

namespace isle::sdk {
namespace {

// Takes ints so that values above 0x7f can be listed without a cast at each call. Appending one by
// one keeps zero bytes, which a C string literal would end at.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

LoginInfo SampleLoginInfo() {
    LoginInfo info;
    info.appId = "isle-app";
    info.deviceId = "dev-1";
    info.version = "1.0.3";
    info.os = 1;
    info.pkName = "com.example.isle";
    info.deviceName = "Héloïse's phone";
    info.deviceModel = "Model X";
    info.deviceType = "Handheld";
    info.operatingSystemFamily = "Other";
    info.processorType = "x86_64";
    info.processorCount = 8;
    info.systemMemorySize = 16000;
    info.userClassify = "whale";
    // Ticks are 100 ns, so 1,704,067,200,000 ms become 17,040,672,000,000,000 ticks. Adding the
    // 621,355,968,000,000,000 ticks from year 1 to 1970 gives the 638,396,640,000,000,000 that the
    // tests expect.
    info.loginDate = DateTime::FromUnixMilliseconds(1'704'067'200'000).ticks;  // 2024-01-01
    info.countryCode = "VN";
    info.installChannel = "organic";
    info.utcOffset = "-5";
    return info;
}

// Array elements carry no names, so position is the whole contract: moving or inserting a field in
// the record shifts each later index and breaks peers that read by position.
TEST(LoginInfoWire, MessagePackIsAnArrayOf18InDeclarationOrder) {
    LoginInfo info = SampleLoginInfo();
    std::string bytes = info.ToMessagePack();
    ASSERT_GE(bytes.size(), 3u);
    // The one-byte array header reaches only 15 elements, so 18 needs 0xdc followed by a two-byte
    // big-endian count.
    EXPECT_EQ(bytes.substr(0, 3), Bytes({0xdc, 0x00, 18}));  // array 16 header, 18 elements

    auto handle = msgpack::unpack(bytes.data(), bytes.size());
    // arr refers into handle, which has to stay alive for as long as the elements are read.
    const auto& arr = handle.get().via.array;
    ASSERT_EQ(arr.size, 18u);
    EXPECT_EQ(arr.ptr[0].as<std::string>(), "isle-app");
    EXPECT_EQ(arr.ptr[3].type, msgpack::type::POSITIVE_INTEGER);
    EXPECT_EQ(arr.ptr[3].as<int>(), 1);
    EXPECT_EQ(arr.ptr[5].as<std::string>(), "1.2.4.0");
    EXPECT_EQ(arr.ptr[11].as<int>(), 8);
    // The type is checked as well as the value, because a date sent as text or as a float would be
    // a different wire format even if it converted back.
    EXPECT_EQ(arr.ptr[14].type, msgpack::type::POSITIVE_INTEGER);
    EXPECT_EQ(arr.ptr[14].as<int64_t>(), 638'396'640'000'000'000);
    EXPECT_EQ(arr.ptr[17].as<std::string>(), "-5");

    // The round trip covers the fields that are not looked at one by one above.
    auto back = LoginInfo::FromMessagePack(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, info);
}

TEST(LoginInfoWire, IntegersTakeTheShortestForm) {
    LoginInfo info;
    info.os = 3;
    // 200 is above 127, the largest one-byte positive integer, so it takes the 0xcc prefix and one
    // byte. 70000 is above 65535 and takes 0xce with four bytes: 0x00011170 is 65536 + 4464.
    info.processorCount = 200;      // uint8
    info.systemMemorySize = 70000;  // uint32
    info.loginDate = -1;            // negative fixint
    std::string bytes = info.ToMessagePack();
    EXPECT_NE(bytes.find(Bytes({0xcc, 200})), std::string::npos);
    EXPECT_NE(bytes.find(Bytes({0xce, 0x00, 0x01, 0x11, 0x70})), std::string::npos);
    // Reading back shows that the shortened forms lose neither the sign of -1 nor the high bits of
    // 70000.
    auto back = LoginInfo::FromMessagePack(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->loginDate, -1);
    EXPECT_EQ(back->systemMemorySize, 70000);
}

// ordered_json keeps insertion order, while plain nlohmann::json would sort the keys and hide a
// change of order.
TEST(LoginInfoWire, JsonKeysInDeclarationOrder) {
    nlohmann::ordered_json j = SampleLoginInfo();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "deviceId", "version", "os", "pkName", "sdkVersion",
                                              "deviceName", "deviceModel", "deviceType", "operatingSystemFamily",
                                              "processorType", "processorCount", "systemMemorySize", "userClassify",
                                              "loginDate", "countryCode", "installChannel", "utcOffset"}));
    EXPECT_EQ(j["os"], 1);
    EXPECT_EQ(j["loginDate"], 638'396'640'000'000'000);

    // Missing keys keep the defaults, unknown keys are ignored.
    auto partial = engine::ParseJsonText(R"({"appId":"a","os":2,"extra":true})").get<LoginInfo>();
    EXPECT_EQ(partial.appId, "a");
    EXPECT_EQ(partial.os, 2);
    EXPECT_EQ(partial.sdkVersion, "1.2.4.0");
    // appId and os alone do not make a valid record. Parsing still succeeds, so a caller has to
    // ask IsValid() itself.
    EXPECT_FALSE(partial.IsValid());
}

// Comparing the whole string also catches extra or widened bytes that a round trip would accept.
TEST(LoginResponseWire, ExactMessagePackBytes) {
    LoginResponse r;
    r.accessToken = "tok";
    r.utcTime = 5;
    r.userId = "u";
    r.logBatchSize = 10;
    r.delayTimeSendScore = 20;
    r.delaySendTimePlay = 0;
    r.isTest = true;
    r.isNew = false;
    r.allowTracking = true;
    r.createdAt = 0;
    // 0x9a opens an array of ten and 0xa3 a string of three bytes. The small numbers take one byte
    // each (20 is 0x14), and 0xc3 and 0xc2 are true and false.
    EXPECT_EQ(r.ToMessagePack(), Bytes({0x9a, 0xa3, 't', 'o', 'k', 0x05, 0xa1, 'u', 0x0a, 0x14, 0x00, 0xc3, 0xc2,
                                        0xc3, 0x00}));
}

TEST(LoginResponseWire, LongerArraysAreCutAndShorterOnesKeepTheCurrentConstants) {
    Constants constants;
    // These values differ from the record's own defaults of 10, 20 and 0, so the short array below
    // can show which of the two sources filled the gaps.
    constants.LogBatchSize = 33;
    constants.DelayTimeSendScore = 44;
    constants.DelaySendTimePlay = 55;
    ToviResponseResolver core(constants);
    ResponseResolver resolver(core);

    // Twelve elements against the record's ten: the last two stand for fields added by a newer
    // server and must be skipped without an error.
    msgpack::sbuffer twelve;
    msgpack::packer<msgpack::sbuffer> pk(twelve);
    pk.pack_array(12);
    pk.pack(std::string("t"));
    pk.pack_uint64(638'396'640'000'000'000ull);
    pk.pack(std::string("user"));
    pk.pack_int8(25);
    pk.pack_int16(30);  // a wider form than needed still reads
    pk.pack_int64(60);
    pk.pack_true();
    pk.pack_true();
    pk.pack_false();
    pk.pack_int64(638'000'000'000'000'000);
    pk.pack(std::string("future"));
    pk.pack_nil();
    // The buffer is copied with its explicit size, as packed data may hold zero bytes.
    auto full = ToviSerializer::Deserialize<LoginResponse>(std::string(twelve.data(), twelve.size()), resolver);
    // ok() and value are checked apart, because a decoded nil is ok() and yet has no value.
    ASSERT_TRUE(full.ok());
    ASSERT_TRUE(full.value);
    EXPECT_EQ(full.value->userId, "user");
    EXPECT_EQ(full.value->logBatchSize, 25);
    EXPECT_EQ(full.value->delayTimeSendScore, 30);
    EXPECT_EQ(full.value->delaySendTimePlay, 60);
    EXPECT_TRUE(full.value->isNew);
    EXPECT_EQ(full.value->createdAt, 638'000'000'000'000'000);

    msgpack::sbuffer three;
    msgpack::packer<msgpack::sbuffer> pk3(three);
    // Three elements end the array after userId, so nothing is sent for the three settings or the
    // flags.
    pk3.pack_array(3);
    pk3.pack(std::string("t"));
    pk3.pack_int64(1);
    pk3.pack(std::string("u"));
    auto part = ToviSerializer::Deserialize<LoginResponse>(std::string(three.data(), three.size()), resolver);
    ASSERT_TRUE(part.value);
    // The settings come from the resolver's constants (33, 44, 55), while a flag that was not sent
    // is simply false.
    EXPECT_EQ(part.value->logBatchSize, 33);
    EXPECT_EQ(part.value->delayTimeSendScore, 44);
    EXPECT_EQ(part.value->delaySendTimePlay, 55);
    EXPECT_FALSE(part.value->isTest);
}

// The exact text fixes key order and integer form: utcTime is written as a bare number, not as a
// string or in exponent notation.
TEST(LoginResponseWire, JsonFormRoundTrips) {
    LoginResponse r;
    r.accessToken = "abc";
    r.utcTime = 638'396'640'000'000'000;
    r.isTest = true;
    nlohmann::ordered_json j = r;
    EXPECT_EQ(j.dump(),
              R"({"accessToken":"abc","utcTime":638396640000000000,"userId":"","logBatchSize":10,)"
              R"("delayTimeSendScore":20,"delaySendTimePlay":0,"isTest":true,"isNew":false,)"
              R"("allowTracking":false,"createdAt":0})");
    // The same Deserialize call reads JSON here because the resolver wraps the JSON core; the wire
    // format is the resolver's choice, not the caller's.
    Constants constants;
    JsonResonseResolver core(constants);
    ResponseResolver resolver(core);
    auto back = ToviSerializer::Deserialize<LoginResponse>(j.dump(), resolver);
    ASSERT_TRUE(back.value);
    EXPECT_EQ(*back.value, r);
}

// Hostile or broken answers never crash and never yield a half-read record.
TEST(WireDecoding, BadInputIsAnErrorWithOneLogLine) {
    Constants constants;
    ToviResponseResolver core(constants);
    ResponseResolver resolver(core);
    // The forged headers announce 4,294,967,295 elements and a string of 2,147,483,647 bytes with
    // a single byte behind each, so a count must not be believed before the data is there. The
    // JSON text fails as MessagePack because its first byte, '{' or 0x7b, reads as the integer 123
    // with bytes left over.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not an array", Bytes({0xa3, 'a', 'b', 'c'})},
        {"truncated", Bytes({0x9a, 0xa3, 't'})},
        {"wrong field type", Bytes({0x92, 0xa1, 't', 0xa1, 'x'})},
        {"forged huge array", Bytes({0xdd, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"forged huge string", Bytes({0x91, 0xdb, 0x7f, 0xff, 0xff, 0xff, 'a'})},
        {"trailing bytes", Bytes({0x90, 0x90})},
        {"json text", R"({"accessToken":"x"})"},
    };
    for (const auto& c : cases) {
        // All cases share the same assertions, so the trace is what names the failing one.
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count below from adding up over the loop.
        engine::LogCapture capture;
        auto d = ToviSerializer::Deserialize<LoginResponse>(c.bytes, resolver);
        EXPECT_FALSE(d.ok());
        EXPECT_FALSE(d.value.has_value());
        // Exactly one line is expected: none would hide the failure, and a second would mean that
        // two layers report it.
        EXPECT_EQ(capture.Count("Failed to ToviSerializer Deserialize isle::sdk::LoginResponse error: $"), 1u);
    }
    // A MessagePack nil is a missing record, not an error.
    auto nil = ToviSerializer::Deserialize<LoginResponse>(Bytes({0xc0}), resolver);
    EXPECT_TRUE(nil.ok());
    EXPECT_FALSE(nil.value.has_value());
    // Called directly, FromMessagePack throws where Deserialize returns a failed result. The
    // header announces 18 elements and a lone true follows.
    EXPECT_THROW(LoginInfo::FromMessagePack(Bytes({0xdc, 0x00, 0x12, 0xc3})), DecodeError);
}

// An empty answer depends on the target type: for std::string it is the value "", for a JSON
// record it is no value at all.
TEST(WireDecoding, TextAndJsonRecords) {
    Constants constants;
    ToviResponseResolver core(constants);
    ResponseResolver resolver(core);
    EXPECT_EQ(*ToviSerializer::Deserialize<std::string>("", resolver).value, "");
    EXPECT_EQ(*ToviSerializer::Deserialize<std::string>("1", resolver).value, "1");
    // 0xff and 0xfe cannot occur in UTF-8. The result is an empty string that is present, so it
    // can be dereferenced.
    EXPECT_EQ(*ToviSerializer::Deserialize<std::string>(Bytes({0xff, 0xfe}), resolver).value, "");

    auto err = ToviSerializer::Deserialize<ErrorMessage>(R"({"StatusCode":600,"Message":"Back soon"})", resolver);
    ASSERT_TRUE(err.value);
    EXPECT_EQ(err.value->StatusCode, 600);
    EXPECT_EQ(err.value->Message, "Back soon");
    // A web page in place of JSON, such as a proxy might send, counts as a decoding failure,
    // unlike the empty answer below.
    EXPECT_FALSE(ToviSerializer::Deserialize<ErrorMessage>("<html>", resolver).ok());
    {
        // No answer is a normal "nothing", not a decoding failure.
        engine::LogCapture log;
        auto none = ToviSerializer::Deserialize<ErrorMessage>("", resolver);
        EXPECT_TRUE(none.ok());
        EXPECT_FALSE(none.value.has_value());
        EXPECT_FALSE(log.Contains("Failed to ToviSerializer"));
    }
    // A present field of the wrong type fails the whole record; falling back to the default is for
    // missing fields.
    EXPECT_FALSE(ToviSerializer::Deserialize<ErrorMessage>(R"({"StatusCode":"x"})", resolver).ok());

    // A missing key (data) and an explicit null (game) both end as an empty optional.
    auto cfg = ToviSerializer::Deserialize<ConfigResponse>(
        R"({"environment":1,"domains":{"sso":"http://a.example","game":null},"backgroundInterval":7000})", resolver);
    ASSERT_TRUE(cfg.value);
    EXPECT_EQ(cfg.value->environment, Environment::Development);
    EXPECT_FALSE(cfg.value->data.has_value());
    ASSERT_TRUE(cfg.value->domains);
    EXPECT_EQ(cfg.value->domains->sso, "http://a.example");
    EXPECT_FALSE(cfg.value->domains->game.has_value());
    EXPECT_EQ(cfg.value->backgroundInterval, 7000);
    // This field was not sent and keeps its default of 5000, whatever backgroundInterval next to
    // it says.
    EXPECT_EQ(cfg.value->backgroundIntervalMax, 5000);
    // Valid JSON of the wrong shape is an error too: the record needs an object.
    EXPECT_FALSE(ToviSerializer::Deserialize<ConfigResponse>("[1,2]", resolver).ok());
}

// The two directions differ in shape: reading takes a bare array, while writing puts the array
// under an "Items" key.
TEST(WireDecoding, JsonArrayWrapper) {
    EXPECT_TRUE(JsonHelper::ArrayFromJson<ErrorMessage>("[]").empty());
    auto one = JsonHelper::ArrayFromJson<ErrorMessage>(R"([{"StatusCode":1,"Message":"m"}])");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Message, "m");
    EXPECT_EQ(JsonHelper::ArrayToJsonString(one), R"({"Items":[{"StatusCode":1,"Message":"m"}]})");
}

// For a list, an empty body gives a present but empty vector, so callers can loop over it without
// first telling "no answer" from "no mail".
TEST(WireDecoding, TheMailListIsAJsonArrayAndNoAnswerIsNoMail) {
    Constants constants;
    ToviResponseResolver core(constants);
    ResponseResolver resolver(core);
    using Mails = std::vector<MailBoxItem>;
    EXPECT_EQ(*ToviSerializer::Deserialize<Mails>("", resolver).value, Mails{});
    EXPECT_EQ(*ToviSerializer::Deserialize<Mails>("[]", resolver).value, Mails{});
    // The unknown "extra" key is ignored, and the unsent read and metaData keep their defaults, as
    // checked below.
    auto one = ToviSerializer::Deserialize<Mails>(
        R"([{"id":"m1","title":"Hi","type":2,"reward":"ss_001:5","createdAt":638396640000000000,"extra":1}])",
        resolver);
    ASSERT_TRUE(one.value);
    ASSERT_EQ(one.value->size(), 1u);
    const MailBoxItem& mail = one.value->front();
    EXPECT_EQ(mail.id, "m1");
    EXPECT_EQ(mail.type, MailContentType::Reward);
    EXPECT_EQ(mail.reward, "ss_001:5");
    // createdAt is already in ticks, so the conversion must hand the number on unscaled.
    EXPECT_EQ(mail.GetCreatedAtTime().ticks, 638396640000000000);
    EXPECT_FALSE(mail.read);
    EXPECT_EQ(mail.metaData, "");
    engine::LogCapture log;
    // A single object is not taken as a list of one; it fails, and the failure is logged.
    EXPECT_FALSE(ToviSerializer::Deserialize<Mails>("{\"id\":1}", resolver).ok());
    EXPECT_TRUE(log.Contains("Failed to ToviSerializer Deserialize"));
}

// Two resolvers share one class name, and the namespace decides the format: core:: writes
// MessagePack, resolvers:: writes JSON. Picking the wrong one compiles all the same.
TEST(RequestResolvers, LoginBodyAndContentType) {
    LoginInfo info = SampleLoginInfo();
    RequestInfo mp("http://127.0.0.1:1/api/auth/sdk/login", "POST");
    core::ToviRequestResolver().Resolve(mp, info);
    EXPECT_EQ(mp.contentType(), "application/x-msgpack");
    EXPECT_EQ(mp.bodyRaw(), info.ToMessagePack());
    // A binary body shows up in bodyRaw() alone; the text view stays empty.
    EXPECT_EQ(mp.GetDataString(), "");

    RequestInfo js("http://127.0.0.1:1/api/auth/login", "POST");
    resolvers::ToviRequestResolver().Resolve(js, info);
    EXPECT_EQ(js.contentType(), "application/json");
    // Records are compared instead of text, so spacing and key order in the body do not matter
    // here.
    EXPECT_EQ(engine::ParseJsonText(js.GetDataString()).get<LoginInfo>(), info);
}

// ---- cross-check with Debian's python3-msgpack, an independent implementation.

std::string FindPythonWithMsgpack() {
    // The import itself is the probe: an interpreter without the module exits with a non-zero
    // status, and the next one is tried. An empty result means that none will do.
    for (const char* py : {"/usr/bin/python3", "python3"}) {
        std::string cmd = std::string(py) + " -c \"import msgpack\" >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) return py;
    }
    return {};
}

// Runs the script with the input file as argv[1] and the output file as argv[2]. Files carry the
// bytes because MessagePack may hold zeros and quotes that would not survive a command line.
std::string RunPython(const std::string& python, const std::string& script, const std::string& input) {
    // The process id keeps test processes running side by side out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("isle_wire_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Both streams are temporaries that flush and close at the end of their statement, so the
    // files are complete before Python starts.
    std::ofstream(dir / "in.bin", std::ios::binary) << input;
    std::ofstream(dir / "check.py") << script;
    std::string cmd = python + " " + (dir / "check.py").string() + " " + (dir / "in.bin").string() + " " +
                      (dir / "out.bin").string();
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "out.bin", std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    // The output has to be read into memory before the folder is removed.
    std::filesystem::remove_all(dir);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. The script is printed to show which one failed.
    EXPECT_EQ(rc, 0) << script;
    return out.str();
}

// A mistake shared by our writer and reader would pass a round trip, so each direction is checked
// against another implementation.
TEST(WireCrossCheck, PythonMsgpackReadsOurLoginInfoAndWritesALoginResponseWeRead) {
    std::string python = FindPythonWithMsgpack();
    // Skipped rather than failed, so that the suite still runs on machines without the module.
    if (python.empty()) GTEST_SKIP() << "python3 with the msgpack module is not installed";

    LoginInfo info = SampleLoginInfo();
    // raw=False makes Python decode strings as UTF-8, so text packed as invalid UTF-8 would raise
    // an error. The JSON output lets the C++ side compare values without using its own MessagePack
    // reader.
    const char* decode = R"(import json, sys, msgpack
data = open(sys.argv[1], 'rb').read()
value = msgpack.unpackb(data, raw=False, strict_map_key=False)
open(sys.argv[2], 'w').write(json.dumps(value, ensure_ascii=False))
)";
    auto decoded = engine::ParseJsonText(RunPython(python, decode, info.ToMessagePack()));
    ASSERT_TRUE(decoded.is_array());
    // The size is asserted first because the loop below indexes decoded by position.
    ASSERT_EQ(decoded.size(), 18u);
    // The same values, in the order of the JSON form's keys.
    nlohmann::ordered_json asJson = info;
    size_t i = 0;
    for (auto it = asJson.begin(); it != asJson.end(); ++it, ++i) {
        EXPECT_EQ(decoded[i], *it) << it.key();
    }

    // Twelve values again, two more than the record holds, this time packed by the other library.
    const char* encode = R"(import sys, msgpack
value = ["tok en", 638396640000000000, "user-7", 25, 0, 30, True, False, True, 637000000000000000, "extra", None]
open(sys.argv[2], 'wb').write(msgpack.packb(value, use_bin_type=True))
)";
    std::string bytes = RunPython(python, encode, "");
    auto r = LoginResponse::FromMessagePack(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->accessToken, "tok en");
    EXPECT_EQ(r->utcTime, 638'396'640'000'000'000);
    EXPECT_EQ(r->userId, "user-7");
    EXPECT_EQ(r->logBatchSize, 25);
    // A zero that was sent must stay zero and not be taken for a missing setting, whose default
    // would be 20.
    EXPECT_EQ(r->delayTimeSendScore, 0);
    EXPECT_EQ(r->delaySendTimePlay, 30);
    EXPECT_TRUE(r->isTest);
    EXPECT_FALSE(r->isNew);
    EXPECT_TRUE(r->allowTracking);
    EXPECT_EQ(r->createdAt, 637'000'000'000'000'000);
}

}  // namespace
}  // namespace isle::sdk

// The user record client against the back-end substitute over loopback: writes before login, reads back,
// invites, refused bodies and a restart on the same database.
#include <gtest/gtest.h>

#include <httplib.h>

#include "engine/bounded_json.h"
#include "backend/backend_test_support.h"
#include "sdk/clients/tovi_user.h"

namespace isle::sdk {
namespace {

using backend::BackendServer;
using testing::LoopbackGame;
using testing::PumpUntil;

// Drives the SDK's user record client against a running back-end server, each test playing as one
// or more devices through StartGame and LogIn. Client calls answer through callbacks, so ReadBack,
// Text and Settled pump the game runtime until the answer has come, and the test bodies can then
// read as plain sequential steps. Most checks go through the client, while refused bodies are
// posted raw and some results are taken from the server's store and request counts. A write has to
// be settled before its effect is checked.
class UserRecordBackend : public LoopbackGame {
protected:
    // A timeout fails the test through EXPECT but still returns an empty record, so the caller's
    // own checks go on and show what was missing.
    UserProperties ReadBack() {
        std::optional<UserProperties> got;
        ToviUser::GetProperties([&](const UserProperties& p) { got = p; }, {});
        EXPECT_TRUE(PumpUntil(*rt, [&] { return got.has_value(); }));
        return got.value_or(UserProperties{});
    }
    // Takes a lambda that starts the client call with the callback it is handed, so one wait
    // serves each call that answers with a string.
    std::string Text(const std::function<void(std::function<void(const std::string&)>)>& call) {
        std::optional<std::string> got;
        call([&](const std::string& t) { got = t; });
        EXPECT_TRUE(PumpUntil(*rt, [&] { return got.has_value(); }));
        return got.value_or("");
    }
    // What the server holds once every posted write has been answered.
    bool Settled(size_t posts) {
        // The count covers both write paths together, so one property post and one custom data
        // post settle at 2. The queues must be empty as well, because a count alone could be
        // reached while the client still holds a write.
        return PumpUntil(*rt, [&] {
            return server->RequestCount(ToviUser::SET_PATH) + server->RequestCount(ToviUser::SET_CUSTOM_DATA_PATH) >=
                       posts &&
                   UserStatics::Current().queueParams.empty() && UserStatics::Current().queueCustomData.empty();
        });
    }
};

TEST_F(UserRecordBackend, WritesBeforeLoginAreSentAtLoginAndReadBackMergedAfterARestart) {
    engine::LogCapture log;
    StartGame("device-a");
    ToviUser::SetUserProperties(std::vector<Property>{{PropertyPreset::name, "Ann"},
                                                      {PropertyPreset::email, "ann@example.com"},
                                                      {PropertyPreset::fcmToken, "push-secret-1"}});
    ToviUser::SetUserProperties(std::vector<Property>{{PropertyPreset::lang, "vi"}, {PropertyPreset::name, "Anna"}});
    ToviUser::SetCustomData(PropertyMap{{"farm", 3}, {"pets", {"cat", "dog"}}});
    // Gives the client time to send too early; without it the zero below would prove nothing.
    rt->StepFor(0.2f);
    EXPECT_EQ(server->RequestCount(ToviUser::SET_PATH), 0u);
    LogIn();
    ASSERT_TRUE(Settled(2));
    // Two SetUserProperties calls went in before login, yet one post carries both: the queue
    // merges them, and the later name replaces "Ann".
    EXPECT_EQ(server->RequestCount(ToviUser::SET_PATH), 1u);

    auto record = ReadBack();
    EXPECT_EQ(record.name, "Anna");
    EXPECT_EQ(record.lang, "vi");
    EXPECT_EQ(record.email, "ann@example.com");
    EXPECT_EQ(record.data, engine::ParseJsonText<nlohmann::ordered_json>(R"({"farm":3,"pets":["cat","dog"]})"));
    EXPECT_EQ(Text([](auto cb) { ToviUser::GetProperties(std::vector<PropertyPreset>{PropertyPreset::lang}, cb, {}); }),
              R"({"lang":"vi"})");
    EXPECT_EQ(Text([](auto cb) { ToviUser::GetCustomData({"pets", "missing"}, cb, {}); }), R"({"pets":["cat","dog"]})");
    const std::string token = core->GetAccessToken();

    // The same database behind a new server keeps every accepted write.
    rt.reset();
    // The old server goes before the new one starts, and nothing is written after this point, so
    // what is read back can come only from the database.
    server.reset();
    StartServer();
    StartGame("device-a");
    LogIn();
    record = ReadBack();
    EXPECT_EQ(record.name, "Anna");
    EXPECT_EQ(record.data["farm"], 3);

    // Neither the token nor the e-mail nor the push token reaches a log or the request record.
    for (const auto& line : log.Lines()) {
        for (const std::string& secret : {token, std::string("ann@example.com"), std::string("push-secret-1")}) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    for (const auto& r : server->Requests()) EXPECT_EQ(r.query.find("push-secret-1"), std::string::npos);
}

TEST_F(UserRecordBackend, GarbageAndWronglyTypedBodiesAreRefusedAndChangeNothing) {
    StartGame("device-a");
    LogIn();
    // A known starting value: the refused property bodies try to set lang to "vi", so "en" at the
    // end shows that none was stored even in part.
    ToviUser::SetUserProperties(PropertyMap{{"lang", "en"}});
    ASSERT_TRUE(Settled(1));

    // A plain HTTP client, because these bodies have to reach the server exactly as written here.
    httplib::Client client("127.0.0.1", server->port());
    const httplib::Headers auth{{"Authorization", "Bearer " + core->GetAccessToken()}};
    // Some bodies put a valid lang before the bad entry, which would be stored if entries were
    // written one at a time as they were checked.
    struct Case {
        const char* path;
        std::string body;
        const char* message;
    } cases[] = {
        {ToviUser::SET_PATH, "{not json", "malformed JSON"},
        {ToviUser::SET_PATH, R"(["lang","vi"])", "not a JSON object"},
        {ToviUser::SET_PATH, R"({"lang":"vi","name":7})", "property name is not text"},
        {ToviUser::SET_PATH, R"({"lang":"vi","rank":1})", "unknown property rank"},
        {ToviUser::SET_PATH, R"({"lang":{"a":1}})", "not a plain value"},
        {ToviUser::SET_CUSTOM_DATA_PATH, R"({"":1})", "key is empty"},
        {ToviUser::SET_CUSTOM_DATA_PATH, R"({"big":")" + std::string(70'000, 'x') + R"("})", "too long"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, as one of the bodies is over 70,000 long.
        SCOPED_TRACE(c.body.substr(0, 40));
        auto res = client.Post(c.path, auth, c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        auto error = engine::ParseJsonText(res->body);
        EXPECT_NE(error["Message"].get<std::string>().find(c.message), std::string::npos) << res->body;
    }
    // One unknown field refuses the whole query, although lang alone would be answered.
    auto res = client.Get("/api/user/properties?fields=lang,rank", auth);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // Without a token nothing is served.
    res = client.Post(ToviUser::SET_PATH, R"({"lang":"vi"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401);

    auto record = ReadBack();
    EXPECT_EQ(record.lang, "en");
    EXPECT_TRUE(record.data.empty());
}

TEST_F(UserRecordBackend, InviteCodesAreUniqueAndCountTheReferredPlayers) {
    StartGame("device-a");
    LogIn();
    const std::string code = Text([](auto cb) { ToviUser::GetInviteCode(cb); });
    ASSERT_EQ(code.size(), 8u);
    // Asking again gives the stored code instead of drawing a new one.
    EXPECT_EQ(Text([](auto cb) { ToviUser::GetInviteCode(cb); }), code);
    // The link carries the code as an encoded parameter, so its equals sign shows up as %3D.
    EXPECT_NE(Text([](auto cb) { ToviUser::GetInviteLink(cb); }).find("inviteCode%3D" + code), std::string::npos);
    ToviUser::SetUserProperties(PropertyMap{{"scene", "Island"}});
    ToviUser::UpdateInstallChannel("organic", "none", {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return server->Users().InstallChannel(*core->UserId).has_value(); }));
    // Kept now, because core stands for the second player once device-b has started.
    const std::string owner = *core->UserId;

    StartGame("device-b");
    LogIn();
    EXPECT_NE(Text([](auto cb) { ToviUser::GetInviteCode(cb); }), code);
    ToviUser::SendDeepLink("https://isle.example/open?inviteCode=" + code);
    // The referral has to reach the server before the owner asks for the count.
    ASSERT_TRUE(PumpUntil(*rt, [&] { return server->RequestCount(ToviUser::REFERRER_PATH) == 1; }));

    StartGame("device-a");
    LogIn();
    std::optional<int32_t> count;
    ToviUser::GetInviteCount([&](int32_t n) { count = n; });
    ASSERT_TRUE(PumpUntil(*rt, [&] { return count.has_value(); }));
    EXPECT_EQ(*count, 1);
    EXPECT_EQ(server->Users().InstallChannel(owner), "organic");
}

}  // namespace
}  // namespace isle::sdk

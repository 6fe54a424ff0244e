// The app client and the core's login reports against the back-end substitute over loopback.
#include <gtest/gtest.h>

#include <httplib.h>

#include "engine/bounded_json.h"
#include "backend/backend_test_support.h"
#include "sdk/clients/tovi_app.h"

namespace isle::sdk {
namespace {

using testing::LoopbackGame;
using testing::PumpUntil;

// Runs the app client against a live server over loopback and compares what the callbacks received
// with what the server stored. Client calls finish asynchronously, so those tests pump the runtime
// until a report count or a callback shows the end, and only then assert. The last test skips the
// client and posts hand-written bodies to the server's port.
class AppBackend : public LoopbackGame {};

TEST_F(AppBackend, EveryLoginReportsTheSdkVersionAndTestersTheirAppFirst) {
    // The server takes its options when it is built, so the tester list must be set before it is
    // started again.
    server.reset();
    testerDeviceIds = {"tester-1"};
    StartServer();
    StartGame("player-1");
    LogIn();
    ASSERT_TRUE(PumpUntil(*rt, [&] { return server->Apps().SdkVersionReports().size() == 1; }));
    EXPECT_TRUE(server->Apps().TesterReports().empty());
    auto report = engine::ParseJsonText(server->Apps().SdkVersionReports()[0].body);
    EXPECT_EQ(report["toviSdk"], ToviBehaviour::GetToviSDKVersion());
    EXPECT_EQ(report["unityVersion"], ENGINE_VERSION_TEXT);

    StartGame("tester-1");
    // Set before LogIn, because the login sends the tester report that carries this value.
    AppStatics::Current().appInfo.SetFacebookInfo(FacebookInfo("fb-app", "fb-client"));
    LogIn();
    ASSERT_TRUE(PumpUntil(*rt, [&] {
        // The server still holds the first player's SDK report, so the second login brings that
        // count to 2, while the tester count reaches 1.
        return server->Apps().SdkVersionReports().size() == 2 && server->Apps().TesterReports().size() == 1;
    }));
    auto tester = engine::ParseJsonText(server->Apps().TesterReports()[0].body);
    EXPECT_EQ(tester["packageName"], "com.isle.game");
    EXPECT_EQ(tester["facebookInfo"]["appId"], "fb-app");
}

TEST_F(AppBackend, UpdateCheckAndAdUnitsNeedNoLogin) {
    UpdateInfo latest;
    latest.forceUpdate = 1;
    latest.version = "1.10.0";
    latest.message = "New island!";
    StartGame("player-1");
    const LoginInfo info = core->GetLoginInfo();  // made, not sent: no login
    // The version is looked up by exact app id and os, so both come from the client's own login
    // record.
    server->Apps().SetAppVersion(info.appId, info.os, latest);
    server->Apps().SetMaxAdUnits(info.appId, {{"Rewarded", {"r1", "r2"}}, {"Banner", {"b1"}}});

    std::optional<UpdateInfo> update;
    bool nothing = false;
    ToviApp::GetUpdate("en", [&](const UpdateInfo& u) { update = u; }, [&] { nothing = true; }, {});
    std::optional<MaxAdUnitIds> units;
    ToviApp::GetMaxAdUnitIds([&](const MaxAdUnitIds& u) { units = u; }, {});
    // Either update callback ends the wait; the assertions below tell which one came.
    ASSERT_TRUE(PumpUntil(*rt, [&] { return (update || nothing) && units; }));
    EXPECT_FALSE(core->IsLoggedIn());
    ASSERT_TRUE(update) << "1.0.0 is older than 1.10.0";
    EXPECT_EQ(update->message, "New island!");
    EXPECT_EQ(units->at(MAXAdFormat::Rewarded), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(units->at(MAXAdFormat::Banner), (std::vector<std::string>{"b1"}));

    // This equals the app's own version, so the comparison gives 0 and the server answers with an
    // empty body.
    latest.version = "1.0.0";
    server->Apps().SetAppVersion(info.appId, info.os, latest);
    update.reset();
    ToviApp::GetUpdate("en", [&](const UpdateInfo& u) { update = u; }, [&] { nothing = true; }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return update || nothing; }));
    EXPECT_TRUE(nothing);
}

TEST_F(AppBackend, MalformedReportsAreRefused) {
    httplib::Client client("127.0.0.1", server->port());
    // In the third body os is text instead of a whole number. The last one is stopped by the token
    // check before its body is parsed.
    struct Case {
        const char* path;
        const char* body;
        int status;
    } cases[] = {
        {ToviApp::SET_SDK_VERSION_PATH, "{oops", 400},
        {ToviApp::SET_SDK_VERSION_PATH, R"({"toviSdk":1})", 400},
        {ToviApp::GET_UPDATE_PATH, R"({"appId":"isle","os":"android","version":"1"})", 400},
        {ToviApp::GET_UPDATE_PATH, R"([1,2])", 400},
        {ToviTester::APP_INFO_PATH, R"({"packageName":"x"})", 401},  // the tester report needs a token
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto res = client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    EXPECT_TRUE(server->Apps().SdkVersionReports().empty());
    EXPECT_TRUE(server->Apps().TesterReports().empty());
    // Parts compare as numbers, so 9 is below 10, and missing parts count as 0.
    EXPECT_EQ(backend::CompareVersions("1.9", "1.10"), -1);
    EXPECT_EQ(backend::CompareVersions("2.0.0", "2"), 0);
}

}  // namespace
}  // namespace isle::sdk

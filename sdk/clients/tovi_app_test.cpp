// The app client and the tester report against a scripted web client.
#include "engine/bounded_json.h"
#include "sdk/clients/tovi_app.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

class AppClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void AnswerWith(std::string body) {
        sdk.web->answer = [body](const WebRequest&) { return Answer(200, body); };
    }
    testing::BootedSdk sdk{testing::TestFolder("app")};
};

TEST_F(AppClient, UpdateCheckAnswers) {
    sdk.core->GetLoginInfo();
    struct Case {
        std::string answer;
        const char* outcome;  // "none", "update" or "error"
    } cases[] = {{"", "none"}, {"not json", "error"}, {R"({"forceUpdate":1,"version":"2.0","link":"https://x"})", "update"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        AnswerWith(c.answer);
        std::string outcome;
        std::optional<UpdateInfo> info;
        int64_t code = 0;
        ToviApp::GetUpdate("vi", [&](const UpdateInfo& u) { outcome = "update", info = u; },
                           [&] { outcome += "none"; }, [&](int64_t c, const std::string&) { outcome += "error", code = c; });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return !outcome.empty(); }));
        for (int i = 0; i < 3; ++i) sdk.rt.Step(0.02f);
        EXPECT_EQ(outcome, c.outcome);
        if (info) {
            EXPECT_EQ(info->forceUpdate, 1);
        }
        if (outcome == "error") {
            EXPECT_EQ(code, 200);
        }
    }
    auto body = engine::ParseJsonText(sdk.web->Requests()[0].body);
    EXPECT_EQ(body["lang"], "vi");
    EXPECT_EQ(body["appId"], "isle");
    EXPECT_EQ(body["sdkVersion"], ToviBehaviour::GetToviSDKVersion());
}

TEST_F(AppClient, CallsWithoutLoginInfoSendNothing) {
    engine::LogCapture log;
    ASSERT_FALSE(sdk.core->GetLoginInfoIfMade());
    std::optional<MaxAdUnitIds> units;
    ToviApp::GetMaxAdUnitIds([&](const MaxAdUnitIds& u) { units = u; }, {});
    ASSERT_TRUE(units);  // at once
    EXPECT_TRUE(units->empty());
    ToviApp::SetSDKVersion(SDKVersion(), [] { FAIL(); }, [](int64_t, const std::string&) { FAIL(); });
    ToviApp::GetUpdate("en", {}, {}, {});
    for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
    EXPECT_EQ(sdk.web->Count(), 0u);
    EXPECT_EQ(log.Count("LoginInfo is null"), 2u);
}

TEST_F(AppClient, VersionReportAcknowledgement) {
    sdk.core->GetLoginInfo();
    sdk.core->GetSharedState()->SetToken("");  // the report needs no login
    for (const auto& [answer, ok] : std::vector<std::pair<std::string, bool>>{{"1", true}, {"0", false}, {" 1", false}}) {
        SCOPED_TRACE(answer);
        AnswerWith(answer);
        std::optional<std::pair<int64_t, std::string>> error;
        bool succeeded = false;
        ToviApp::SetSDKVersion(SDKVersion().SetToviSDKVersion("1.2"), [&] { succeeded = true; },
                               [&](int64_t c, const std::string& e) { error.emplace(c, e); });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return succeeded || error; }));
        EXPECT_EQ(succeeded, ok);
        if (!ok) {
            EXPECT_EQ(*error, (std::pair<int64_t, std::string>{200, ""}));
        }
    }
    EXPECT_EQ(sdk.web->Requests()[0].body,
              R"({"toviSdk":"1.2","adjustSdk":"","ironSourceSdk":"","maxSdk":"","admobSdk":"","firebaseSdk":"",)"
              R"("facebookSdk":"","unityVersion":"isle-engine 1.0"})");

    SDKVersion a, b;
    b.unityVersion = "other";
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(nullptr));
}

TEST_F(AppClient, MaxAdUnitsAreAnEmptyMapOnEveryFailure) {
    sdk.core->GetLoginInfo();
    struct Case {
        std::string answer;
        int status;
        size_t rewarded;  // ids under Rewarded; 0: an empty map
    } cases[] = {{R"({"Rewarded":["r1","r2"]})", 200, 2}, {"", 200, 0}, {"[1]", 200, 0},
                 {R"({"Sideways":["x"]})", 200, 0}, {R"({"Rewarded":[1]})", 200, 0}, {"{}", 503, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        sdk.web->answer = [&](const WebRequest&) { return Answer(c.status, c.answer); };
        std::optional<MaxAdUnitIds> units;
        std::optional<int64_t> code;
        ToviApp::GetMaxAdUnitIds(
            [&](const MaxAdUnitIds& u) {
                EXPECT_FALSE(code) << "the map comes before the error";
                units = u;
            },
                                 [&](int64_t c, const std::string&) { code = c; });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return units && (c.status == 200 || code); }));
        if (c.rewarded) {
            ASSERT_EQ(units->size(), 1u);
            EXPECT_EQ(units->at(MAXAdFormat::Rewarded), (std::vector<std::string>{"r1", "r2"}));
        } else {
            EXPECT_TRUE(units->empty());
        }
        if (c.status != 200) {
            EXPECT_EQ(*code, c.status);
        }
    }
    const std::string url = sdk.web->Requests()[0].url;
    EXPECT_NE(url.find("/api/app/get-max-adunit-ids?&appId=isle&deviceId="), std::string::npos) << url;
}

TEST_F(AppClient, TesterReportCarriesThePackageNameAndLogsItsFailure) {
    engine::LogCapture log;
    AppInfo info;
    info.SetMAXInfo(MAXInfo("  key  ", " 12.0 ", {}));
    ToviTester::SendAppInfo(info);
    EXPECT_TRUE(log.Contains("Lỗi SendAppInfo: LoginInfo is null"));

    sdk.core->GetLoginInfo();
    ToviTester::SendAppInfo(info);
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return sdk.web->Count() == 1; }));
    auto body = engine::ParseJsonText(sdk.web->Requests()[0].body);
    EXPECT_EQ(body["maxInfo"]["sdkKey"], "key");
    EXPECT_EQ(body["maxInfo"]["sdkVersion"], "12.0");
    EXPECT_TRUE(body["adjustInfo"].is_null());
    EXPECT_EQ(body["packageName"], "com.isle.game");
}

}  // namespace
}  // namespace isle::sdk

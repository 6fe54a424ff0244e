// The attribution id's schedule on a moved clock, and the outside SDKs' setters.
#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"
#include "sdk/clients/tovi_app.h"

namespace isle::sdk {
namespace {

// Registers id providers on a booted SDK, plays its clock forward and checks when a provider is
// asked and when an id goes out, in steps of 30 seconds. SetUp replaces the outgoing hook, so that
// a sent id lands in `sent` with its time since `start`. The last test stands apart: it boots its
// own SDK and checks what the setters for other SDKs' data leave in the app's statics.
class AttributionId : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        sdk.rt.Get<ToviStatics>().hooks.SetToviIdProperty = [this](const std::string& id) {
            sent.push_back({Seconds(), id});
        };
    }
    float Seconds() const { return static_cast<float>(sdk.rt.time().time - start); }
    // Whole seconds in quarter-second frames; attempts land on their second.
    void Wait(float seconds) { sdk.Play(seconds); }

    testing::BootedSdk sdk{testing::TestFolder("attribution")};
    // Must stay below `sdk`: members are built in declaration order, and this one reads the clock
    // of the booted runtime.
    double start = sdk.rt.time().time;
    std::vector<std::pair<float, std::string>> sent;
};

TEST_F(AttributionId, AnIdIsSentOnce30SecondsAfterItsProvider) {
    sdk.core->SetFunctionGetAdjustId(ToviBehaviour::GetAdjustIdFunc([] { return std::string("adj-1"); }));
    // One second short of the first attempt. The 200 seconds that follow reach 229, long enough
    // for a repeated send to show.
    Wait(29);
    EXPECT_TRUE(sent.empty());
    Wait(200);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].first, 30, 0.3);
    EXPECT_EQ(sent[0].second, "adj-1");
}

TEST_F(AttributionId, BeforeLoginNothingIsSentOrRetried) {
    // Emptied before the provider is registered, so the first attempt already finds no login. The
    // provider is still asked once, and 300 seconds would leave room for retries.
    sdk.core->GetSharedState()->SetToken("");
    int asked = 0;
    sdk.core->SetFunctionGetAdjustId(ToviBehaviour::GetAdjustIdFunc([&] { return ++asked, std::string("adj-1"); }));
    Wait(300);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(asked, 1);
}

TEST_F(AttributionId, AnEmptyProviderIsTriedSixTimes30SecondsApart) {
    std::vector<float> asked;
    sdk.core->SetFunctionGetAdjustId(ToviBehaviour::GetAdjustIdFunc([&] {
        asked.push_back(Seconds());
        return std::string();
    }));
    Wait(400);
    ASSERT_EQ(asked.size(), 6u);
    // The expected times run 30, 60 and so on to 180, and the tolerance covers one quarter-second
    // frame. The 400 seconds played leave 220 in which a seventh attempt would show.
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_NEAR(asked[i], 30.0f * static_cast<float>(i + 1), 0.3);
    EXPECT_TRUE(sent.empty());
}

TEST_F(AttributionId, AThrowingProviderCountsAsEmpty) {
    int asked = 0;
    sdk.core->SetFunctionGetAdjustId(ToviBehaviour::GetAdjustIdFunc([&]() -> std::string {
        ++asked;
        // The exception has to stop inside the SDK; if it came out of Wait, the checks below would
        // not run.
        throw std::runtime_error("no attribution yet");
    }));
    Wait(400);
    EXPECT_EQ(asked, 6);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(sdk.core->GetToviId(), "");
}

TEST_F(AttributionId, AnAsynchronousAnswerIsSentByTheNextAttempt) {
    sdk.core->SetFunctionGetAdjustId(ToviBehaviour::GetAdjustId2Func([](auto answer) { answer("adj-async"); }));
    // The attempt at 30 asks the provider and its answer is stored: at 59 GetToviId returns it
    // though nothing is sent. The attempt at 60 sends it, once.
    Wait(59);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(sdk.core->GetToviId(), "adj-async");
    Wait(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].first, 60, 0.3);
    Wait(300);
    EXPECT_EQ(sent.size(), 1u);
}

TEST(OutsideSdkSetters, FillTheVersionReportAndTheAppInfo) {
    engine::Log::SetConsoleEnabled(false);
    testing::BootedSdk sdk{testing::TestFolder("setters")};
    sdk.core->SetMAXInfo(MAXInfo("key-1", "12.0", {}));
    // The later call replaces both key and version, and the spaces around the version are trimmed.
    sdk.core->SetMAXInfo(MAXInfo("key-2", " 13.1 ", {}));
    sdk.core->SetAdmobInfo(AdmobInfo("ca-app", {}), "23.0");
    sdk.core->SetFacebookInfo(FacebookInfo("fb", "tok"), "17.0");
    auto& app = AppStatics::Current();
    EXPECT_EQ(app.sdkVersion.maxSdk, "13.1");
    EXPECT_EQ(app.appInfo.maxInfo->sdkKey, "key-2");
    EXPECT_EQ(app.sdkVersion.admobSdk, "23.0");
    EXPECT_EQ(app.sdkVersion.facebookSdk, "17.0");
    EXPECT_EQ(app.appInfo.facebookInfo->appId, "fb");

    // The app report goes for test accounts only.
    int reports = 0;
    sdk.rt.Get<ToviStatics>().hooks.SendAppInfo = [&] { ++reports; };
    sdk.core->SendAppInfo();
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace isle::sdk

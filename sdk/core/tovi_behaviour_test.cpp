// Login rules of the core: the retry budget, the country-code lookup and the relogin watcher's pace.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::FakeWebClient;
using testing::PumpUntil;

constexpr const char* GEO = "http://geo.test/json";

class LoginRules : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        rt.Get<ToviStatics>().webClient = web;
        rt.Get<ToviStatics>().hooks.CreateBackgroundRunner = [](ToviBehaviour&, int) {
            return std::unique_ptr<IBackgroundTaskRunner>();
        };
        rt.Get<ToviStatics>().hooks.WriteFileSync = [this](const std::string&, const LoginInfo&) { ++spills; };
        rt.assets().Set("sdk/ToviSettings", std::string(R"({"appId":"isle","logRuntime":true,)") +
                                                R"("backendRoot":"http://127.0.0.1:1","geoLocationUrl":")" + GEO +
                                                R"("})");
        ToviInitialization::LoadSettings();
        rt.Step(0.02f);
        core = &ToviCore::Instance();
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    size_t Requests(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& r : web->Requests()) n += r.url.find(fragment) != std::string::npos;
        return n;
    }
    // Frames of 0.1 s; each gives the pool threads a moment to answer, as PumpUntil does.
    // Frames of 0.1 s, each once the pool has answered what the last one sent: the retries' timing is
    // game time's alone.
    void StepThrough(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 10); ++frame) {
            ASSERT_TRUE(testing::PoolSettled(rt)) << "the SDK's pool holds an exchange after 30 s";
            rt.Step(0.1f);
        }
        ASSERT_TRUE(testing::PoolSettled(rt)) << "the SDK's pool holds an exchange after 30 s";
    }

    engine::Runtime rt;
    std::shared_ptr<FakeWebClient> web = std::make_shared<FakeWebClient>();
    ToviCore* core = nullptr;
    int spills = 0;
};

TEST_F(LoginRules, AnOfflineDeviceMakesTenAttemptsTenSecondsApartAndStops) {
    rt.prefs().SetString("CountryCode", "VN");
    rt.reachability().Set(engine::NetworkReachability::NotReachable);
    std::vector<int64_t> codes;
    ToviBehaviour::OnApiError().Subscribe([&](std::string, int64_t code, std::string) { codes.push_back(code); });
    core->Init();
    StepThrough(95);
    EXPECT_EQ(codes.size(), 10u);
    EXPECT_EQ(core->RetryCount(), 0);
    StepThrough(30);
    EXPECT_EQ(codes, std::vector<int64_t>(10, 504));
    EXPECT_EQ(spills, 10);  // every failure keeps the record for the day
    EXPECT_EQ(web->Count(), 0u);
    EXPECT_FALSE(core->IsLoggedIn());
}

TEST_F(LoginRules, AFailedLookupIsRepeatedOnEveryAttemptAndAServer500DoesNotEndTheBudget) {
    engine::LogCapture capture;
    web->answer = [](const WebRequest& r) {
        if (r.url == GEO) return Answer(404, "");
        return Answer(500, R"({"StatusCode":500,"Message":"down"})");
    };
    core->Init();
    StepThrough(35);
    // Attempts at 0, 10, 20 and 30 s: each looks the country up again and then logs in without one.
    EXPECT_EQ(Requests(GEO), 4u);
    EXPECT_EQ(Requests("/api/auth/sdk/login"), 4u);
    EXPECT_EQ(capture.Count("GetCountryCode Error: "), 4u);
    EXPECT_EQ(capture.Count("Fail to login: 500 down"), 4u);
    EXPECT_EQ(rt.prefs().GetString("CountryCode", "unset"), "");
    EXPECT_EQ(core->RetryCount(), 6);
    EXPECT_EQ(spills, 4);
}

TEST_F(LoginRules, ALookupThatFindsTheCountryIsStoredAndNotRepeated) {
    web->answer = [](const WebRequest& r) {
        if (r.url == GEO) return Answer(200, R"({"country":"JP"})");
        return Answer(503, "");
    };
    core->Init();
    StepThrough(25);
    EXPECT_EQ(Requests(GEO), 1u);
    EXPECT_EQ(Requests("/api/auth/sdk/login"), 3u);
    EXPECT_EQ(rt.prefs().GetString("CountryCode"), "JP");
}

// Without a lookup service (the embedded run) the system locale stands in, without an error line.
TEST_F(LoginRules, WithoutALookupServiceTheSystemLocaleGivesTheCountry) {
    rt.Get<ToviStatics>().geoLocationUrl.clear();
    std::vector<std::string> sent;
    web->answer = [&](const WebRequest& r) {
        sent.push_back(LoginInfo::FromMessagePack(r.body)->countryCode);
        return Answer(503, "");
    };
    engine::LogCapture capture;
    rt.device().systemLocale = "ja_JP.UTF-8";
    core->Init();
    StepThrough(1);
    rt.prefs().DeleteKey("CountryCode");
    rt.device().systemLocale = "C";
    StepThrough(10);
    EXPECT_EQ(sent, (std::vector<std::string>{"JP", "unknown"}));
    EXPECT_TRUE(capture.Contains("the country is \"unknown\""));
    EXPECT_FALSE(capture.Contains("GetCountryCode Error"));
}

TEST_F(LoginRules, TheWatcherNeverWaitsLongerThanTheLoginRetryBetweenRelogins) {
    rt.prefs().SetString("CountryCode", "VN");
    web->answer = [](const WebRequest&) {
        LoginResponse ok;
        ok.accessToken = "t";
        return Answer(200, ok.ToMessagePack());
    };
    core->Init();
    ASSERT_TRUE(PumpUntil(rt, [&] { return core->IsLoggedIn(); }));
    web->answer = [](const WebRequest&) { return Answer(503, ""); };
    core->SetShouldRelogin(true);
    std::vector<double> at;
    size_t seen = Requests("/api/auth/sdk/login");
    for (int frame = 0; frame < 900; ++frame) {  // 90 s
        StepThrough(0.1f);
        const size_t now = Requests("/api/auth/sdk/login");
        for (; seen < now; ++seen) at.push_back(rt.time().unscaledTime);
    }
    ASSERT_GE(at.size(), 8u);
    // The answers come back through the worker threads, so a busy machine may hand one over a few frames
    // late; a back-off without its cap would be at 16 s and more by now.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LE(at[i] - at[i - 1], 12.0) << "between attempts " << i;
    EXPECT_GE(at[1] - at[0], 0.9);  // it still backs off: not one attempt every 0.1 s
}

}  // namespace
}  // namespace isle::sdk

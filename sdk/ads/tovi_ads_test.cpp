// The ad-server client against a scripted web client.
#include "sdk/ads/tovi_ads.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

class AdsClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    testing::BootedSdk sdk{testing::TestFolder("ads")};
};

TEST_F(AdsClient, AdSourceAnswers) {
    struct Case {
        int64_t status;  // 0: no answer at all
        std::string body;
        AdSourceType source;
    } cases[] = {
        {200, "0", AdSourceType::InHouse},    {200, "1", AdSourceType::OutHouse},
        {200, "", AdSourceType::OutHouse},    {200, "x", AdSourceType::OutHouse},
        {200, "3", static_cast<AdSourceType>(3)}, {500, "{}", AdSourceType::OutHouse},
        {0, "", AdSourceType::OutHouse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        sdk.web->answer = [c](const WebRequest&) {
            if (c.status == 0) return WebResponse{};  // timed out: never answered
            return Answer(c.status, c.body);
        };
        std::vector<AdSourceType> got;
        ToviAds::GetAdSource(5, [&](AdSourceType s) { got.push_back(s); });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return !got.empty(); }));
        for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
        EXPECT_EQ(got, std::vector<AdSourceType>{c.source});
    }
    const auto url = sdk.web->Requests().back().url;
    EXPECT_EQ(url, DomainHelper::Current().domainAds() + "/api/ads/getAdSource?type=5");
}

TEST_F(AdsClient, ConfigIsCalledBackOnceWithDefaultsOnAnyFailure) {
    struct Case {
        int64_t status;
        std::string body;
        int32_t limit;
        bool first;
    } cases[] = {
        {200, R"({"fileLimitCount":10,"enableFirstRequestAds":false})", 10, false},
        {200, "null", 60, true},
        {200, "garbage", 60, true},
        {503, "", 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        sdk.web->answer = [c](const WebRequest&) { return Answer(c.status, c.body); };
        std::vector<ToviAds::AdsConfig> got;
        ToviAds::GetConfig([&](const ToviAds::AdsConfig& config) { got.push_back(config); });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return !got.empty(); }));
        for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].fileLimitCount, c.limit);
        EXPECT_EQ(got[0].enableFirstRequestAds, c.first);
    }
    // A callback that throws on the server's settings is not asked a second time.
    sdk.web->answer = [](const WebRequest&) { return Answer(200, R"({"fileLimitCount":3})"); };
    int calls = 0;
    ToviAds::GetConfig([&](const ToviAds::AdsConfig&) {
        ++calls;
        throw std::runtime_error("scene gone");
    });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return calls > 0; }));
    for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AdsClient, CampaignsAndReports) {
    sdk.web->answer = [](const WebRequest&) {
        return Answer(200, R"({"id":"c1","ads":[{"type":4,"url":"http://x/a.png","name":"a.png","installLink":"https://store/x"}]})");
    };
    std::optional<Campaign> campaign;
    ToviAds::LoadAds(4, [&](const Campaign& c) { campaign = c; }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return campaign.has_value(); }));
    EXPECT_EQ(campaign->ads.at(0).name, "a.png");
    EXPECT_EQ(sdk.web->Requests().back().url, DomainHelper::Current().domainAds() + "/api/ads/load?type=4");

    bool reported = false;
    ToviAds::ActionAds(2, 5, "c1", [&] { reported = true; }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return reported; }));
    auto post = sdk.web->Requests().back();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, ToviAds::ActionAdUrl());
    EXPECT_EQ(post.body, R"({"campId":"c1","act":2,"type":5})");

    EXPECT_EQ(ToString(ToviAdsType::VideoAdPortrait), "VideoAdPortrait");
    EXPECT_EQ(ToString(static_cast<ToviAdsType>(9)), "9");
}

TEST(AdsClientWithoutCore, SendsAndCallsNothing) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime rt;
    auto web = std::make_shared<testing::FakeWebClient>();
    rt.Get<ToviStatics>().webClient = web;
    bool called = false;
    ToviAds::GetConfig([&](const ToviAds::AdsConfig&) { called = true; });
    ToviAds::GetAdSource(1, [&](AdSourceType) { called = true; });
    ToviAds::LoadAds(1, [&](const Campaign&) { called = true; }, [&](int64_t, const std::string&) { called = true; });
    ToviAds::ActionAds(1, 1, "c", [&] { called = true; }, [&](int64_t, const std::string&) { called = true; });
    for (int i = 0; i < 10; ++i) rt.Step(0.02f);
    EXPECT_FALSE(called);
    EXPECT_EQ(web->Count(), 0u);
}

}  // namespace
}  // namespace isle::sdk

// Ad tracking and conversion data as queued events.
#include "sdk/analytics/tovi_ad_tracking.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"
#include "sdk/analytics/tovi_appflyers.h"

namespace isle::sdk {
namespace {

using testing::BootedSdk;

// Checks which events reach the queue when ad steps and conversion data are logged. The fixture
// boots an SDK, a test calls the static loggers, and Taken then hands over what they queued for
// comparison. This helper flattens an event into an ordered list of "name=value" texts, so one
// comparison covers names, values and order. The SDK version and the time appear by name only,
// because their values are not fixed by the test.
std::vector<std::string> Pairs(const EventItem& e) {
    std::vector<std::string> out;
    for (const auto& p : e.parameters) out.push_back(p.name == "sdkVersion" || p.name == "utcTime" ? p.name : p.name + "=" + p.value);
    return out;
}

class AdTracking : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // GoogleTest makes a new fixture object for each test, so no queued event carries over. As a
    // member, the SDK is already booted when SetUp turns off console logging.
    BootedSdk sdk{testing::TestFolder("adtracking")};
};

TEST_F(AdTracking, StepsQueueTheirEvent) {
    // The rows cover a known platform and type, a missing unit id, which becomes "adUnitId=", and
    // the values 7 and 42, which have no enumerator and are expected as digits.
    struct Case {
        void (*step)(AdPlatform, AdType, const ToviAdTracking::UnitId&);
        AdPlatform platform;
        AdType type;
        ToviAdTracking::UnitId unit;
        std::vector<std::string> expected;
    } cases[] = {
        {&ToviAdTracking::OnAdClick, AdPlatform::Applovin, AdType::MREC, "u1",
         {"sdkVersion", "adPlatform=Applovin", "adType=MREC", "adUnitId=u1", "type=click", "utcTime"}},
        {&ToviAdTracking::LoadAd, AdPlatform::Applovin, AdType::videoReward, std::nullopt,
         {"sdkVersion", "adPlatform=Applovin", "adType=videoReward", "adUnitId=", "type=load", "utcTime"}},
        {&ToviAdTracking::OnAdRevenuePaid, static_cast<AdPlatform>(7), static_cast<AdType>(42), "u2",
         {"sdkVersion", "adPlatform=7", "adType=42", "adUnitId=u2", "type=revenue_paid", "utcTime"}},
    };
    for (const auto& c : cases) {
        c.step(c.platform, c.type, c.unit);
        // Taken has to empty the queue in each round, otherwise the second row would see two
        // events.
        auto events = sdk.Taken();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].eventName, "ads_tracking");
        EXPECT_EQ(Pairs(events[0]), c.expected);
    }
    // The texts stand in the order of the five calls below, since the loop pairs them by index.
    const char* steps[] = {"load_success", "load_failed", "show_success", "show_failed", "hidden"};
    ToviAdTracking::OnAdLoaded(AdPlatform::Applovin, AdType::banner, "b");
    ToviAdTracking::OnAdLoadFailed(AdPlatform::Applovin, AdType::banner, "b");
    ToviAdTracking::OnAdShowSuccess(AdPlatform::Applovin, AdType::banner, "b");
    ToviAdTracking::OnAdShowFailed(AdPlatform::Applovin, AdType::banner, "b");
    ToviAdTracking::OnAdHidden(AdPlatform::Applovin, AdType::banner, "b");
    auto events = sdk.Taken();
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(events[i].Find("type")->value, steps[i]);
}

TEST_F(AdTracking, ConversionData) {
    auto& prefs = sdk.rt.prefs();
    struct Case {
        std::string data;
        std::string channel;                // the install channel afterwards ("" unchanged)
        std::vector<std::string> expected;  // the queued event's pairs, or the error event's name
    } cases[] = {
        {R"({"is_first_launch":false,"media_source":"net"})", "", {}},
        {R"({"is_first_launch":true})", "Organic",
         {"sdkVersion", "af_channel=Organic", "media_source=Organic", "campaign=", "install_time=", "af_status=",
          R"(data={"is_first_launch":true})", "utcTime"}},
        {R"({"is_first_launch":true,"media_source":"net","campaign":"spring","af_channel":"c"})", "net_spring", {}},
        {R"({"is_first_launch":true,"media_source":"net","campaign":""})", "net", {}},
        {"not json", "", {"error"}},
        {"null", "", {"error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Removing the stored channel first keeps one row's result, such as "net_spring", from
        // showing up in the next.
        prefs.DeleteKey("tovi_install_channel");
        ToviAppflyers::LogConversionDataSuccess(c.data);
        EXPECT_EQ(prefs.GetString("tovi_install_channel", ""), c.channel);
        auto events = sdk.Taken();
        // Both fields empty means that nothing may be queued, as for a launch that is not the
        // first.
        if (c.channel.empty() && c.expected.empty()) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        if (c.expected == std::vector<std::string>{"error"}) {
            EXPECT_EQ(events[0].eventName, "appflyer_conversion_data_log_error");
            EXPECT_FALSE(events[0].Find("error")->value.empty());
            continue;
        }
        EXPECT_EQ(events[0].eventName, "appflyer_conversion_data_log");
        // Rows with a channel but no pairs, such as "net_spring", check only the event name and
        // the stored channel.
        if (!c.expected.empty()) {
            EXPECT_EQ(Pairs(events[0]), c.expected);
        }
    }
}

}  // namespace
}  // namespace isle::sdk

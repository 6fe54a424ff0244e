// The analytics and attribution stand-ins write one JSON line per event into the data folder, keeping
// each parameter's kind and the order of the values; a torn line is skipped on reading.
#include "hosted/analytics/embedded_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "hosted/attribution/embedded_attribution.h"

namespace isle::hosted {
namespace {
namespace fs = std::filesystem;

// Runs the analytics and attribution writers against a real folder and reads their files back, so
// a test covers the written lines and the reader together. The fixture makes an empty folder under
// the temp directory, named by process id so that test programs running at once do not share one.
// Services are built inside the test bodies and so are gone before TearDown removes the folder.
struct EventFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("isle-analytics-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(EventFolder, EventsKeepTheirParametersKindsAndOrderAcrossATornLine) {
    EmbeddedAnalytics service(dir);
    service.LogEvent({"farm_an_item", {{"level", "3"}, {"island", "0"}, {"item_id", "m_0_1"}, {"energy_used", int64_t{2}}}});
    service.SetUserProperty("device_id", "d-1");
    { std::ofstream(service.file(), std::ios::app) << "{\"event\":\"torn"; }
    { std::ofstream(service.file(), std::ios::app) << "\n"; }
    // The newline appended just above closes the torn line; without it this event would run on
    // from the torn text and be lost with it.
    service.LogEvent({"in_app_purchase_custom", {{"decimalvalue", 0.99}}});
    service.LogEvent({"inter_attempt", {}});

    const auto events = EmbeddedAnalytics::ReadEvents(service.file());
    // Three is the number of LogEvent calls: neither the user property nor the torn line may count
    // as an event.
    ASSERT_EQ(events.size(), 3u);
    ASSERT_EQ(events[0].parameters.size(), 4u);
    EXPECT_EQ(events[0].parameters[2].name, "item_id");
    EXPECT_EQ(std::get<std::string>(events[0].parameters[1].value), "0");
    EXPECT_EQ(std::get<int64_t>(events[0].parameters[3].value), 2);
    EXPECT_DOUBLE_EQ(std::get<double>(events[1].parameters[0].value), 0.99);
    EXPECT_EQ(events[2].name, "inter_attempt");
    EXPECT_TRUE(events[2].parameters.empty());
}

TEST_F(EventFolder, AttributionValuesKeepTheOrderTheyWereFilledIn) {
    EmbeddedAttribution service(dir);
    service.SendEvent({"af_rewarded", {{"ads_name", "free_buy_energy"}, {"level", "4"}}});
    const auto events = EmbeddedAttribution::ReadEvents(dir / EmbeddedAttribution::FILE_NAME);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].values.size(), 2u);
    EXPECT_EQ(events[0].values[0].first, "ads_name");
    EXPECT_EQ(events[0].values[1].second, "4");
}

}  // namespace
}  // namespace isle::hosted

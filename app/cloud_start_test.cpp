// The started game leaves its first scene through the cloud service, whose remote configuration is the
// embedded stand-in; a stone mined by a player's taps reaches the analytics stand-in's file with the
// player's level and island, unless the stand-in lists this device as a tester.
#include <gtest/gtest.h>

#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/files.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "hosted/analytics/embedded_analytics.h"
#include "hosted/remote_config/embedded_remote_config.h"

namespace isle::app {
namespace {

struct CloudStart : ReturningIslandTest {
    CloudStart() : ReturningIslandTest("isle-cloud-start") {}

    // Reads the file afresh at each call, so it sees what has been written up to then, and keeps
    // the events in file order.
    std::vector<hosted::AnalyticsEvent> Events(const std::string& name) {
        std::vector<hosted::AnalyticsEvent> out;
        for (auto& e : hosted::EmbeddedAnalytics::ReadEvents(data / hosted::EmbeddedAnalytics::FILE_NAME))
            if (e.name == name) out.push_back(e);
        return out;
    }
    // Gives "name=value", or a marker for a missing or non-text parameter, so a wrong event fails
    // with readable text and not by reading out of range.
    static std::string Text(const hosted::AnalyticsEvent& e, size_t i) {
        if (i >= e.parameters.size()) return "<none>";
        auto* s = std::get_if<std::string>(&e.parameters[i].value);
        return e.parameters[i].name + "=" + (s ? *s : "<not text>");
    }
    // An ASSERT here leaves this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void MineAStone() {
        auto script = ShippedScript("mine_a_stone_reported_to_analytics.tap");
        ASSERT_NE(script, nullptr);
        RunScriptToEnd(*rt, *script, 120);
    }
};

TEST_F(CloudStart, AStoneMinedByThePlayerReachesTheAnalyticsFileWithLevelAndIsland) {
    // Capturing begins before Start because the lines sought are logged during start-up.
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(log.Contains("remote config active"));
    EXPECT_FALSE(log.Contains("cant fetch remote config"));
    ASSERT_NO_FATAL_FAILURE(MineAStone());
    const auto farmed = Events("farm_an_item");
    const auto spent = Events("energy_spend");
    ASSERT_EQ(farmed.size(), 1u);
    ASSERT_EQ(spent.size(), 1u);
    const std::string level = "level=" + std::to_string(data::DataWrapperInfo::Level());
    for (const auto* e : {&farmed[0], &spent[0]}) {
        EXPECT_EQ(Text(*e, 0), level);
        EXPECT_EQ(Text(*e, 1), "island=0");
    }
    // After level and island the two events differ: the energy is parameter 3 of farm_an_item,
    // behind the item, but parameter 2 of energy_spend.
    EXPECT_EQ(farmed[0].parameters[2].name, "item_id");
    EXPECT_EQ(std::get<int64_t>(spent[0].parameters[2].value), std::get<int64_t>(farmed[0].parameters[3].value))
        << "the energy spent is the energy the stone used";
}

TEST_F(CloudStart, ADeviceListedAsATesterSendsNeitherEvent) {
    const std::string device = engine::DeviceInfo{}.deviceUniqueIdentifier;
    // Written before Start, since the configuration is fetched during start-up. The pieces join to
    // {"test_ids": {"ids": ["<device>"]}}.
    ASSERT_TRUE(engine::WriteFileAtomic(data / hosted::EmbeddedRemoteConfig::SERVER_FILE,
                                        R"({"test_ids": {"ids": [")" + device + R"("]}})"));
    ASSERT_NO_FATAL_FAILURE(Start());
    // Checked first, so that the missing events below follow from the tester flag and not from a
    // list that was never read.
    ASSERT_TRUE(frame::FirebaseServiceController::Get().isTester);
    ASSERT_NO_FATAL_FAILURE(MineAStone());
    EXPECT_TRUE(Events("farm_an_item").empty());
    EXPECT_TRUE(Events("energy_spend").empty());
}

}  // namespace
}  // namespace isle::app

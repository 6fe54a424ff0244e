// Zone table reading and the cell lookup: the table's cells, a doubly listed cell, and the tables that
// cannot be used.
#include "data/config/config_zone.h"

#include <gtest/gtest.h>

#include "data/config/config_fake_source.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// Feeds zone tables to the reader through a fake source and checks both the parsed records and the
// log lines. This table lists cell (1, 0) in zones 0 and 3, skips ids 1 and 2, and leaves out
// unbuildableZones, and the tests below rely on all three.
constexpr const char* TABLE = R"({
  "mapId": 4,
  "zones": [
    {"zoneId": 0, "positionsWithin": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]},
    {"zoneId": 3, "positionsWithin": [{"x": 2, "y": 0}, {"x": 1, "y": 0}, {"x": -5, "y": 7}]}
  ],
  "zoneAdjancents": [{"zoneId": 0, "adjancentZones": [3]}, {"zoneId": 3, "adjancentZones": []}],
  "pathFinderAnchors": [{"x": 0, "y": 0}, {"x": 9, "y": 9}, {"x": 9, "y": 9}, {"x": 2, "y": 0}]
})";

struct ZoneTableTest : ::testing::Test {
    // Declared before the source, because members are initialized in this order and the source is
    // made from it.
    std::shared_ptr<FakeConfigData> data = std::make_shared<FakeConfigData>();
    ConfigSource source = MakeFakeSource(data);
};

TEST_F(ZoneTableTest, CellsMapToTheirZoneAndADoublyListedCellKeepsItsFirst) {
    data->assets["MAPCONFIG_4"] = TABLE;
    // Has to be alive before the load and the ConfigZone constructor, since the duplicate cell is
    // reported by the latter.
    engine::LogCapture log;
    auto config = ConfigZone::LoadZoneConfig(source, 4);
    ASSERT_TRUE(config.has_value());
    ConfigZone zones(*config);
    EXPECT_EQ(zones.GetZone({0, 0}), 0);
    EXPECT_EQ(zones.GetZone({-5, 7}), 3);
    EXPECT_EQ(zones.GetZone({1, 0}), 0);
    EXPECT_TRUE(log.Contains("cell (1, 0) of zone 3 already lies in zone 0"));
    EXPECT_EQ(zones.GetZone({7, 7}), ConfigZone::NO_ZONE);
    ASSERT_NE(zones.GetZoneData(3), nullptr);
    EXPECT_EQ(zones.GetZoneData(3)->positionsWithin.size(), 3u);
    // Zone ids need not be consecutive: 1 lies between 0 and 3 but has no row.
    EXPECT_EQ(zones.GetZoneData(1), nullptr);

    auto layout = ConfigZone::LoadZoneLayout(source, 4);
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->zoneAdjancents.size(), 2u);
    EXPECT_EQ(layout->zoneAdjancents[0].adjancentZones, std::vector<int>{3});
    // Anchors are indexed by zone id, so zone 3 uses the fourth entry. Entries 1 and 2 only fill
    // the gap.
    EXPECT_EQ(layout->pathFinderAnchors[3], (Vector2IntSerializable{2, 0}));
    // A member absent from the asset keeps its empty default and does not fail the read.
    EXPECT_TRUE(layout->unbuildableZones.empty());
}

TEST_F(ZoneTableTest, UnusableTablesAreLoggedAndGiveNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "zone table \"MAPCONFIG_4\" is missing"},
        {"malformed", std::string("{\"mapId\": 4, \"zones\": ["), "MAPCONFIG_4 is not a JSON object"},
        {"an array", std::string("[]"), "MAPCONFIG_4 is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the cases, so the previous text must go before the next one is
        // set.
        data->assets.clear();
        if (c.text) data->assets["MAPCONFIG_4"] = *c.text;
        engine::LogCapture log;
        EXPECT_FALSE(ConfigZone::LoadZoneConfig(source, 4).has_value());
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(ZoneTableTest, ATableOfAnotherIslandIsReportedButUsed) {
    // Stores the table of island 4 under the key of island 2 to provoke the mismatch.
    data->assets["MAPCONFIG_2"] = TABLE;
    engine::LogCapture log;
    auto config = ConfigZone::LoadZoneConfig(source, 2);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->zones.size(), 2u);
    EXPECT_TRUE(log.Contains("MAPCONFIG_2 says mapId 4"));
    EXPECT_EQ(ConfigZone::GetZoneAssetKey(10), "MAPCONFIG_10");
}

}  // namespace
}  // namespace isle::data

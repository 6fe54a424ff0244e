// Start-up load and the islands' remote overrides.
#include "data/config/config_controller.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_bridge.h"
#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"

namespace isle::data {
namespace {

// Runs the controller on scripted tables and remote values, then checks the outcome through the
// wrappers' static lookups, which is why each test keeps a Runtime alive. The fake source shares
// its FakeConfigData with the test: remote values go in before the load, and the keys asked for
// are read back afterwards. Islands writes rows that hold nothing but an id, since the row count
// alone sets the range of islands asked; Islands(2) gives [{"mapId":0},{"mapId":1}]. The last two
// tests leave the fixture, one to load with no tables and one to use the game's own assets.
std::string Islands(int count) {
    std::string rows = "[";
    for (int id = 0; id < count; ++id) rows += (id ? "," : "") + std::string(R"({"mapId":)") + std::to_string(id) + "}";
    return rows + "]";
}

class Overrides : public ::testing::Test {
public:
    // Declared ahead of `controller`, so it is built first and destroyed last, after the wrappers
    // whose lookups go through it.
    engine::Runtime rt;
protected:
    void SetUp() override {
        data->assets["Config/ConfigMapDatas"] = Islands(6);
        data->assets["Config/ConfigMapEventDatas"] = "[]";
        data->assets["Config/ConfigTools"] = R"([{"id":"t_01","craftTime":5},{"id":"t_02","craftTime":6}])";
        data->assets["Config/ConfigSpecials"] = R"([{"id":"s_48","toExp":1}])";
        // Both rows share an id and differ in level, so a lookup or override keyed by id alone
        // would mix them up.
        data->assets["Config/ConfigBuildings"] = R"([{"id":"b_15","level":1,"cost":10},{"id":"b_15","level":2,"cost":20}])";
        data->assets["Config/ConfigResources"] = R"([{"id":"r_010","exp":1},{"id":"r_011","exp":2}])";
        data->assets["Config/ConfigBridges"] = R"([{"mapId":2,"id":"br_2_1"}])";
    }
    // Kept apart from SetUp because Initialize reads the remote values once; a test has to set
    // data->remote before calling this.
    void Start() {
        std::vector<std::unique_ptr<BaseConfigWrapper>> holders;
        holders.push_back(std::make_unique<ConfigWrapperItem>());
        holders.push_back(std::make_unique<ConfigWrapperBuilding>());
        holders.push_back(std::make_unique<ConfigWrapperResource>());
        holders.push_back(std::make_unique<ConfigWrapperBridge>());
        holders.push_back(std::make_unique<ConfigWrapperMap>());
        controller = std::make_unique<ConfigController>(MakeFakeSource(data), std::move(holders));
        controller->Initialize();
    }
    // Filters by prefix, as remoteAsked records every remote key, not just the islands'. rfind
    // with position 0 matches only at the start of the key.
    std::vector<std::string> MapKeysAsked() {
        std::vector<std::string> keys;
        for (const std::string& k : data->remoteAsked)
            if (k.rfind("map_config_", 0) == 0) keys.push_back(k);
        return keys;
    }
    std::shared_ptr<FakeConfigData> data = std::make_shared<FakeConfigData>();
    std::unique_ptr<ConfigController> controller;
};

TEST_F(Overrides, IslandsTwoToTheLastRowAreAskedInOrder) {
    Start();
    EXPECT_EQ(MapKeysAsked(), (std::vector<std::string>{"map_config_2", "map_config_3", "map_config_4", "map_config_5"}));
}

TEST_F(Overrides, EmptyAndEmptyObjectValuesChangeNothing) {
    // Islands 4 and 5 have no entry at all, which the fake also answers with empty text.
    data->remote["map_config_2"] = "{}";
    data->remote["map_config_3"] = "";
    Start();
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_01")->craftTime, 5);
    EXPECT_EQ(ConfigWrapperItem::GetAllToolData().size(), 2u);
}

TEST_F(Overrides, ARowOfAKnownIdIsReplacedEverywhereAndANewIdIsOnlyLookedUp) {
    data->remote["map_config_3"] = R"({"tools":[{"id":"t_02","craftTime":60},{"id":"t_09","craftTime":9}],
                                       "specials":[{"id":"s_48","toExp":4}]})";
    Start();
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_02")->craftTime, 60);
    EXPECT_EQ(ConfigWrapperItem::GetAllToolData()[1].craftTime, 60);
    // Compares addresses, not values: the override is written into the listed row itself, so
    // lookup and listing cannot drift apart.
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_02"), &ConfigWrapperItem::GetAllToolData()[1]);
    ASSERT_NE(ConfigWrapperItem::GetToolData("t_09"), nullptr);
    // The new id t_09 is found by lookup, yet the listing keeps its two rows.
    EXPECT_EQ(ConfigWrapperItem::GetAllToolData().size(), 2u);
    EXPECT_EQ(ConfigWrapperItem::GetSpecialItemData("s_48")->toExp, 4);
}

TEST_F(Overrides, ABuildingRowIsReplacedByIdAndLevel) {
    data->remote["map_config_2"] = R"({"buildings":[{"id":"b_15","level":2,"cost":99}]})";
    Start();
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_15", 2)->cost, 99);
    EXPECT_EQ(ConfigWrapperBuilding::GetAllBuildings()[1].cost, 99);
    // Level 1 of the same building keeps its shipped cost, which shows that the level is part of
    // the key.
    EXPECT_EQ(ConfigWrapperBuilding::GetBuildingData("b_15", 1)->cost, 10);
}

TEST_F(Overrides, TheHigherIslandsRowStays) {
    data->remote["map_config_2"] = R"({"resources":[{"id":"r_010","exp":20}],"bridges":[{"mapId":2,"id":"br_2_1","unlockLevel":7}]})";
    // r_010 goes from 1 to 20 with island 2 and then to 40 with island 4. Island 4 brings no
    // bridges, so island 2's bridge row remains in force.
    data->remote["map_config_4"] = R"({"resources":[{"id":"r_010","exp":40}]})";
    Start();
    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_010")->exp, 40);
    EXPECT_EQ(ConfigWrapperResource::GetAllResources()[0].exp, 40);
    EXPECT_EQ(ConfigWrapperBridge::GetBridgeData("br_2_1")->unlockLevel, 7);
}

TEST_F(Overrides, AMalformedIslandValueIsSkippedWithItsKeyAndTheOthersStillApply) {
    // Three kinds of value: text cut off midway, valid JSON that is an array instead of an object,
    // and a good object in which one row lacks an id.
    data->remote["map_config_2"] = R"({"resources":[{"id":"r_010","exp":)";
    data->remote["map_config_3"] = R"([1,2])";
    data->remote["map_config_5"] = R"({"resources":[{"id":"r_011","exp":50},{"exp":70}]})";
    // Capturing has to begin before Start, which is when the lines are logged.
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("\"map_config_2\" skipped"));
    EXPECT_TRUE(log.Contains("\"map_config_3\" skipped"));
    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_010")->exp, 1);
    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_011")->exp, 50);
    // Had the row with exp 70 been kept, it would be found under the empty key.
    EXPECT_EQ(ConfigWrapperResource::GetResourceData(""), nullptr);
    EXPECT_TRUE(log.Contains("\"map_config_5\": 1 row(s) of \"resources\" without an id skipped"));
}

TEST_F(Overrides, NoOverrideWhileRemoteConfigurationIsNotActive) {
    data->remote["map_config_2"] = R"({"resources":[{"id":"r_010","exp":20}]})";
    std::vector<std::unique_ptr<BaseConfigWrapper>> holders;
    holders.push_back(std::make_unique<ConfigWrapperResource>());
    // With the map wrapper loaded there are six islands, so the loop does reach island 2; the
    // inactive flag is what keeps exp at 1, not an empty range.
    holders.push_back(std::make_unique<ConfigWrapperMap>());
    ConfigController inactive(MakeFakeSource(data, false), std::move(holders));
    inactive.Initialize();
    EXPECT_EQ(ConfigWrapperResource::GetResourceData("r_010")->exp, 1);
}

TEST(ConfigControllerStartUp, MissingTablesAreLoggedAndStartUpGoesOn) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    // Both sources wrap the same empty data. DefaultHolders reports the missing dialog list here,
    // before the capture starts, so the log below holds only what Initialize writes.
    ConfigController controller(MakeFakeSource(data), ConfigController::DefaultHolders(MakeFakeSource(data)));
    engine::LogCapture log;
    controller.Initialize();
    EXPECT_TRUE(log.Contains("\"Config/ConfigLevels\" is missing"));
    // No map rows means a count of 0, so no island is asked for an override.
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 0);
    EXPECT_TRUE(ConfigWrapperItem::GetAllToolData().empty());
}

TEST(ConfigControllerStartUp, ReadsTheRunningGamesAssetsAndTheCloudServicesValues) {
    engine::Runtime rt;
    auto& cloud = frame::FirebaseServiceController::Get();
    cloud.exists = true;
    // Answers for island 2 only; the others get empty text and are passed over.
    cloud.remoteValue = [](const std::string& key) {
        return key == "map_config_2" ? std::string(R"({"tools":[{"id":"t_01","craftTime":99}]})") : std::string();
    };
    {
        // The inner scope destroys this controller and its wrappers before the second one loads,
        // so the later lookup can only read the second set.
        ConfigController controller;
        EXPECT_EQ(controller.GetManagerType(), std::type_index(typeid(ConfigController)));
        controller.Initialize();  // remote configuration not ready yet: shipped rows only
        EXPECT_NE(ConfigWrapperItem::GetToolData("t_01")->craftTime, 99);
        EXPECT_EQ(ConfigWrapperMap::MaxMap(), 11);
    }
    // The remote value was there all along; this flag is the one thing changed between the two
    // loads, so it alone accounts for the 99.
    cloud.hasCompleteInitFirebase = true;
    ConfigController controller;
    controller.Initialize();
    EXPECT_EQ(ConfigWrapperItem::GetToolData("t_01")->craftTime, 99);
}

}  // namespace
}  // namespace isle::data

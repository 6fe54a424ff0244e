// Test fixture of the state wrappers: a fresh runtime with the bus, small design tables, one player
// record with island 0 open, a clock the test moves, and recording fakes behind every hook.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_order.h"
#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_loot.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "data/save/time_manager_hook.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"

namespace isle::data::testing {

// Writes every bus message it hears as "<type> <payload...>".
struct BusJournal : frame::IMessageHandle {
    std::vector<std::string> lines;
    void Handle(const frame::Message& m) override;
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

struct StateWrapperFixture : ::testing::Test {
    engine::Runtime rt;
    int64_t& now = frame::TimeManager::State().unixTimeNow;
    std::shared_ptr<FakeConfigData> tables = std::make_shared<FakeConfigData>();
    std::shared_ptr<GameData> gameData = std::make_shared<GameData>();
    GameData& data = *gameData;
    std::shared_ptr<MapState> map = std::make_shared<MapState>();
    BusJournal bus;

    // What the fakes saw or answer.
    int saves = 0;
    std::vector<std::string> toasts;
    std::map<std::string, WrapperPack> packs;
    std::map<std::string, float> prices;
    int classify = 0;
    std::map<int, std::string> sideQuestTexts;

    std::vector<std::unique_ptr<BaseConfigWrapper>> configs;
    DataWrapperInfo info;
    DataWrapperTutorialDialog tutorials;
    DataWrapperItem item;
    DataWrapperStorage storage;
    DataWrapperBuilding building;
    DataWrapperBridge bridge;
    DataWrapperDecoration decoration;
    DataWrapperPlant plant;
    DataWrapperTree tree;
    DataWrapperAnimal animal;
    DataWrapperResource resource;
    DataWrapperLoot loot;
    DataWrapperMap maps;
    DataWrapperOrder order;
    DataWrapperTool tool;
    DataWrapperEnergyBank energyBank;
    DataWrapperPiggy piggy;
    DataWrapperIAP iap;
    DataWrapperGrowthPack growth;
    DataWrapperWishingTree wishingTree;
    DataWrapperQuest quest;

    StateWrapperFixture();

    ~StateWrapperFixture() override;

    // Loads the tables as they stand now, then initialises every wrapper on the record.
    void Start();

    // Opens an island: it becomes the current one.
    void Open(std::shared_ptr<MapState> island) {
        map = std::move(island);
        DataWrapperInfo::CurrentMap() = map;
    }

    void InitWrappers();

    int Achievement(AchievementType type, const std::string& id) {
        return DataWrapperQuest::GetAchievement(type, id)->count;
    }
};

// The fixture with the tables loaded and every wrapper initialised before each test.
struct StartedStateWrapperFixture : StateWrapperFixture {
    void SetUp() override { Start(); }
};

}  // namespace isle::data::testing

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
    void Handle(const frame::Message& m) override {
        using T = frame::QenMessageType;
        std::string line;
        switch (m.type) {
            case T::OnDataChange: line = "OnDataChange"; break;
            case T::OnReceiveItem: line = "OnReceiveItem"; break;
            case T::OnConsumeItem: line = "OnConsumeItem"; break;
            case T::OnDecorToStorage: line = "OnDecorToStorage"; break;
            case T::OnStartCrafting: line = "OnStartCrafting"; break;
            default: line = std::to_string(static_cast<int>(m.type)); break;
        }
        for (size_t i = 0; i < m.size(); ++i) {
            if (auto* s = m.Get<std::string>(i)) line += " " + *s;
            else if (auto* n = m.Get<int>(i)) line += " " + std::to_string(*n);
            else if (auto* b = m.Get<bool>(i)) line += *b ? " true" : " false";
        }
        lines.push_back(line);
    }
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

    StateWrapperFixture() {
        engine::Log::SetConsoleEnabled(false);
        now = 1000;
        rt.scenes().RegisterBuilder("MAP_1", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_1");
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{std::make_shared<frame::MessageManager>()}}};
        rt.StepFor(0.1f);
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        using T = frame::QenMessageType;
        for (T t : {T::OnDataChange, T::OnReceiveItem, T::OnConsumeItem, T::OnDecorToStorage, T::OnStartCrafting})
            mm->AddSubscriber(t, &bus);

        map->id = 0;
        data.maps = {map};
        data.inventory.clear();
        DataWrapperInfo::CurrentMap() = map;
        auto& links = DataLinks::Get();
        links.SaveData = [this](bool) { ++saves; };
        links.ControllerGameData = [this] { return &data; };
        links.NotifyShow = [this](const std::string& t) { toasts.push_back(t); };
        links.GetPackByName = [this](const std::string& n) -> std::optional<WrapperPack> {
            auto it = packs.find(n);
            if (it == packs.end()) return std::nullopt;
            return it->second;
        };
        links.GetPackPriceByName = [this](const std::string& n) {
            auto it = prices.find(n);
            return it == prices.end() ? 0.0f : it->second;
        };
        links.GetPlayerClassifyLevel = [this] { return classify; };
        links.GetSideQuestData = [this](int id) -> std::optional<std::string> {
            auto it = sideQuestTexts.find(id);
            if (it == sideQuestTexts.end()) return std::nullopt;
            return it->second;
        };

        auto& a = tables->assets;
        a["Config/ConfigMaterials"] = R"([
            {"id":"m_01","gemPerOne":1,"toExp":1},{"id":"m_02","gemPerOne":2},{"id":"m_35","gemPerOne":3},
            {"id":"m_fish","gemPerOne":1,"energyPerOne":1}])";
        a["Config/ConfigTools"] = R"([
            {"id":"t_01","craftTime":10,"createFrom":"b_smith","toExp":40,
             "requirements":[{"id":"m_01","count":"2"},{"id":"m_02","count":"1"}]},
            {"id":"t_05","craftTime":5,"createFrom":"b_smith"},
            {"id":"t_00","craftTime":0,"createFrom":"b_smith"}])";
        a["Config/ConfigLevels"] = R"([{"level":1,"maxFarm":2,"maxEnergy":100,"expNeed":100000},
            {"level":2,"maxFarm":2,"maxEnergy":110,"expNeed":100000},{"level":3,"maxFarm":4,"maxEnergy":120,"expNeed":100000},
            {"level":4,"expNeed":100000},{"level":5,"expNeed":100000},{"level":6,"expNeed":100000},
            {"level":7,"maxFarm":4,"expNeed":100000},{"level":8,"maxFarm":4,"expNeed":100000},
            {"level":9,"maxFarm":6,"expNeed":100000},{"level":10,"maxFarm":6,"expNeed":100000}])";
        a["Config/ConfigMapDatas"] = R"([{"mapId":0},{"mapId":1},{"mapId":2,"unlockLevel":5}])";
        a["Config/ConfigMapEventDatas"] = "[]";
        a["Config/ConfigDecorations"] = R"([{"id":"d_25","level":1},{"id":"d_25","level":2}])";
        a["Config/ConfigAnimals"] = R"([{"id":"a_cow","requirement":{"id":"m_02","count":"1"},
            "rewards":[{"id":"m_01","count":"3"}]}])";
        a["Config/ConfigBuildings"] = R"([{"id":"b_smith","level":1}])";
    }

    ~StateWrapperFixture() override { engine::Log::SetConsoleEnabled(true); }

    // Loads the tables as they stand now, then initialises every wrapper on the record.
    void Start() {
        ConfigSource source = MakeFakeSource(tables);
        configs.clear();
        configs.push_back(std::make_unique<ConfigWrapperItem>());
        configs.push_back(std::make_unique<ConfigWrapperLevel>());
        configs.push_back(std::make_unique<ConfigWrapperMap>());
        configs.push_back(std::make_unique<ConfigWrapperDecoration>());
        configs.push_back(std::make_unique<ConfigWrapperAnimal>());
        configs.push_back(std::make_unique<ConfigWrapperBuilding>());
        configs.push_back(std::make_unique<ConfigWrapperOrder>());
        configs.push_back(std::make_unique<ConfigWrapperQuest>());
        for (auto& c : configs) c->LoadConfig(source);
        InitWrappers();
    }

    // Opens an island: it becomes the current one.
    void Open(std::shared_ptr<MapState> island) {
        map = std::move(island);
        DataWrapperInfo::CurrentMap() = map;
    }

    void InitWrappers() {
        info.Initialize(gameData);
        tutorials.Initialize(gameData);
        item.Initialize(gameData);
        storage.Initialize(gameData);
        building.Initialize(gameData);
        bridge.Initialize(gameData);
        decoration.Initialize(gameData);
        plant.Initialize(gameData);
        tree.Initialize(gameData);
        animal.Initialize(gameData);
        resource.Initialize(gameData);
        loot.Initialize(gameData);
        maps.Initialize(gameData);
        order.Initialize(gameData);
        tool.Initialize(gameData);
        energyBank.Initialize(gameData);
        piggy.Initialize(gameData);
        iap.Initialize(gameData);
        growth.Initialize(gameData);
        wishingTree.Initialize(gameData);
        quest.Initialize(gameData);
        bus.Take();
    }

    int Achievement(AchievementType type, const std::string& id) {
        return DataWrapperQuest::GetAchievement(type, id)->count;
    }
};

// The fixture with the tables loaded and every wrapper initialised before each test.
struct StartedStateWrapperFixture : StateWrapperFixture {
    void SetUp() override { Start(); }
};

}  // namespace isle::data::testing

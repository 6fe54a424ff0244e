// The cloud service with the player's save behind it: the first scene as the start-up builds it, then a
// splash scene whose manager container starts the bus and the save controller in the start-up's order,
// over an island table of `islands` rows and a clock that has its server time.
#pragma once
#include <memory>

#include "cloud/cloud_fixture.h"
#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_fixture.h"
#include "data/save/data_controller_wiring.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"

namespace isle::cloud {

struct CloudSaveFixture : CloudFixture {
    int islands = 6;
    int64_t serverNow = 1'767'225'600;
    std::unique_ptr<data::ConfigWrapperMap> mapTable;

    ~CloudSaveFixture() override {
        if (auto* dc = data::DataController::Self()) dc->WaitForIslandWrites();
        mapTable.reset();
    }
    // A run of the game on the data folder: the cloud service first, the save once the splash is up.
    // `before` runs before the start-up's wiring (a test's preferences of an earlier run).
    void StartWithSave(const std::function<void(engine::Runtime&)>& before = {}) {
        if (auto* dc = data::DataController::Self()) dc->WaitForIslandWrites();
        mapTable.reset();
        Make(before);
        auto source = std::make_shared<data::FakeConfigData>();
        source->assets["Config/ConfigMapDatas"] = data::testing::IslandRows(islands);
        source->assets["Config/ConfigMapEventDatas"] = "[]";
        mapTable = std::make_unique<data::ConfigWrapperMap>();
        mapTable->LoadConfig(data::MakeFakeSource(source));
        auto& clock = frame::TimeManager::State();
        clock.HasInit = true;
        clock.unixTimeNow = serverNow;
        splashScene = [](engine::Scene& s) {
            auto* root = s.CreateRoot("Startup");
            root->SetActive(false);
            auto* container = engine::GameObject::Create("ManagerContainer", root)->AddComponent<frame::ManagerContainer>();
            auto saves = std::make_shared<data::DataController>();
            data::ConnectDataController(*saves);
            container->managerGroups = {{{std::make_shared<frame::MessageManager>()}}, {{saves}}};
            root->SetActive(true);
        };
        Start();
        for (int i = 0; i < 60 * 10 && !Saves(); ++i) Run(FRAME);
        ASSERT_NE(Saves(), nullptr) << "the save controller did not start";
    }
    static data::DataController* Saves() {
        auto* c = frame::ManagerContainer::Instance();
        return c && c->HasInit() ? data::DataController::Self() : nullptr;
    }
    static data::GameData& Record() { return *data::DataController::Self()->gameData; }
};

}  // namespace isle::cloud

// Joins the save controller and the data wrappers of this library: the wrappers reach the controller
// and ask it to save, and the frame's analytics read the player's level and island.
#include "data/save/data_controller_wiring.h"

#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_character.h"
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
#include "frame/game_utils_analytics.h"
#include "frame/manager_container.h"

namespace isle::data {
namespace {
// Makes one wrapper and lets the closure's shared pointer own it, so it lives as long as some copy
// of the entry does. Copies of an entry share that wrapper instead of making another. The record
// is moved on to Initialize, so the closure itself keeps no hold on it.
template <class W>
void Add(std::vector<DataWrapperEntry>& out, const char* name) {
    auto wrapper = std::make_shared<W>();
    out.push_back({name, [wrapper](std::shared_ptr<GameData> data) { wrapper->Initialize(std::move(data)); }});
}
}  // namespace

// Each call builds new wrapper objects, so two lists from two calls share none.
std::vector<DataWrapperEntry> DefaultDataWrappers() {
    std::vector<DataWrapperEntry> out;
    Add<DataWrapperInfo>(out, "DataWrapperInfo");
    Add<DataWrapperItem>(out, "DataWrapperItem");
    Add<DataWrapperStorage>(out, "DataWrapperStorage");
    Add<DataWrapperMap>(out, "DataWrapperMap");
    Add<DataWrapperQuest>(out, "DataWrapperQuest");
    Add<DataWrapperOrder>(out, "DataWrapperOrder");
    Add<DataWrapperBuilding>(out, "DataWrapperBuilding");
    Add<DataWrapperBridge>(out, "DataWrapperBridge");
    Add<DataWrapperDecoration>(out, "DataWrapperDecoration");
    Add<DataWrapperPlant>(out, "DataWrapperPlant");
    Add<DataWrapperTree>(out, "DataWrapperTree");
    Add<DataWrapperAnimal>(out, "DataWrapperAnimal");
    Add<DataWrapperResource>(out, "DataWrapperResource");
    Add<DataWrapperLoot>(out, "DataWrapperLoot");
    Add<DataWrapperTool>(out, "DataWrapperTool");
    Add<DataWrapperCharacter>(out, "DataWrapperCharacter");
    Add<DataWrapperTutorialDialog>(out, "DataWrapperTutorialDialog");
    Add<DataWrapperIAP>(out, "DataWrapperIAP");
    Add<DataWrapperGrowthPack>(out, "DataWrapperGrowthPack");
    Add<DataWrapperPiggy>(out, "DataWrapperPiggy");
    Add<DataWrapperEnergyBank>(out, "DataWrapperEnergyBank");
    Add<DataWrapperWishingTree>(out, "DataWrapperWishingTree");
    return out;
}

void ConnectDataController(DataController& dc) {
    auto& wrappers = DataLinks::Get();
    // The links look the controller up at each call instead of capturing dc, so they follow
    // whatever Self() returns at that time. While it returns null, a save request does nothing.
    wrappers.SaveData = [](bool includeMap) {
        if (auto* self = DataController::Self()) self->SaveData(includeMap);
    };
    wrappers.checkAndClearStaleFriendDataBackup = [] {
        if (auto* self = DataController::Self()) self->CheckAndClearStaleFriendDataBackup();
    };
    // Gives a plain pointer that the controller still owns. It is null both without a controller
    // and before the controller has a record, so callers have one check for the two cases.
    wrappers.ControllerGameData = []() -> GameData* {
        auto* self = DataController::Self();
        return self && self->gameData ? self->gameData.get() : nullptr;
    };

    auto& analytics = frame::CurrencyAnalytics::Get();
    analytics.level = [] { return DataWrapperInfo::Level(); };
    // Without a current island the id reported is 0.
    analytics.currentMapId = [] {
        auto map = DataWrapperInfo::CurrentMap();
        return map ? map->id : 0;
    };
    // Only an empty list is filled: entries put there beforehand stay as they are, and a second
    // call does not add each wrapper again.
    if (dc.dataWrappers.empty()) dc.dataWrappers = DefaultDataWrappers();
}

}  // namespace isle::data

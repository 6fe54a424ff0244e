// Joins the save controller and the data wrappers of this library: the controller's seams read the
// wrappers' statics, and the wrappers reach the controller and ask it to save.
#include "data/save/data_controller_wiring.h"

#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_farm.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "data/wrappers/follow_controller_hook.h"
#include "frame/game_utils_analytics.h"
#include "frame/manager_container.h"

namespace isle::data {
namespace {
template <class W>
void Add(std::vector<DataWrapperEntry>& out, const char* name) {
    auto wrapper = std::make_shared<W>();
    out.push_back({name, [wrapper](std::shared_ptr<GameData> data) { wrapper->Initialize(std::move(data)); }});
}
}  // namespace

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
    auto& links = DataControllerLinks::Get();
    links.getCurrentMap = [] { return DataWrapperInfo::CurrentMap(); };
    links.setCurrentMap = [](std::shared_ptr<MapState> map) { DataWrapperInfo::CurrentMap() = std::move(map); };
    links.getEnergy = [] { return DataWrapperItem::Energy(); };
    links.setEnergy = [](int v) { DataWrapperItem::SetEnergy(v); };
    links.getMaxEnergy = [] { return DataWrapperInfo::MaxEnergy(); };
    links.setEnergyCoolDown = [](int s) { DataWrapperInfo::EnergyCoolDown() = s; };
    links.loadAchievementDictionary = [](const std::shared_ptr<MapState>& map) {
        AchievementCounters::LoadAchievementDictionary(map);
    };
    links.syncAchievementListFromDict = [](MapState& map) { AchievementCounters::SyncAchievementListFromDict(&map); };
    links.loadSideQuestsDict = [] { DataWrapperQuest::LoadSideQuestsDict(); };
    links.initSideQuest = [](int mapId) { DataWrapperQuest::InitSideQuest(mapId); };
    links.removeCompletedQuest = [](const std::string& id) {
        if (auto* quests = DataWrapperQuest::Instance()) quests->questCompleted.erase(id);
    };
    links.isVisitorMode = [] { return FollowControllerHook::IsVisitorMode(); };

    auto& wrappers = DataWrapperLinks::Get();
    wrappers.SaveData = [](bool includeMap) {
        if (auto* self = DataController::Self()) self->SaveData(includeMap);
    };
    wrappers.ControllerGameData = []() -> GameData* {
        auto* self = DataController::Self();
        return self && self->gameData ? self->gameData.get() : nullptr;
    };
    BaseDataWrapper::SetDataControllerLookup([] { return DataController::Self(); });

    auto& analytics = frame::CurrencyAnalytics::Get();
    analytics.level = [] { return DataWrapperInfo::Level(); };
    analytics.currentMapId = [] {
        auto map = DataWrapperInfo::CurrentMap();
        return map ? map->id : 0;
    };
    if (dc.dataWrappers.empty()) dc.dataWrappers = DefaultDataWrappers();
}

}  // namespace isle::data

// What the state wrappers need of code that lands elsewhere: the save controller, the toast, the shop
// catalogue and the cloud service. The owners fill the hooks of the runtime at start-up; tests fill
// them with recording fakes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/save/game_data.h"
#include "frame/message.h"

namespace isle::data {

// A wrapper whose initialisation is the base's and then becoming the `_instance`.
template <class Self>
class StateWrapper : public DataWrapperInstance<Self> {
public:
    void Initialize(std::shared_ptr<GameData> data) override {
        BaseDataWrapper::Initialize(std::move(data));
        this->SetInstance();
    }
};

// A pack of the shop's catalogue as the banks read it.
struct WrapperPack {
    std::string name;
    std::vector<int> amounts;
};

// Per-runtime hooks. An unset hook answers the neutral value noted beside it.
struct DataWrapperLinks {
    // DataController::SaveData(includeMap) (nothing), and the GameData the save controller holds (none).
    std::function<void(bool includeMap)> SaveData;
    std::function<GameData*()> ControllerGameData;
    // Notify.Show(text) of the toast (logged only).
    std::function<void(const std::string& text)> NotifyShow;
    // IAPPackController.GetPackByName (none), GetPackPriceByName (0), PlayerClassifyController (0).
    std::function<std::optional<WrapperPack>(const std::string& name)> GetPackByName;
    std::function<float(const std::string& name)> GetPackPriceByName;
    std::function<int()> GetPlayerClassifyLevel;
    // FirebaseServiceController.GetSideQuestData(mapId) (the shipped "SideQuest/side_quest_<id>").
    std::function<std::optional<std::string>(int mapId)> GetSideQuestData;

    static DataWrapperLinks& Get();
};

// Shorthands over the player-info wrapper, the bus and the clock.
namespace wrapper {
MapState* CurrentMap();
std::shared_ptr<MapState> CurrentMapShared();
int Level();
void NotifyShow(const std::string& text);
// Immediate send on the container's bus; nothing when there is no bus yet.
void Send(frame::Message message);
// Server-corrected Unix seconds.
int Now();
}  // namespace wrapper

}  // namespace isle::data

// What the state wrappers need of code that lands elsewhere: the initialised-wrapper pattern, the player
// info wrapper, the save controller, the toast, the shop catalogue and the cloud service. The owners fill
// the hooks of the runtime at start-up; tests fill them with recording fakes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "frame/message.h"

namespace isle::data {

// `_instance` of a state wrapper: the wrapper last initialised on this thread's game. `Initialize` stores
// the record the wrapper works on; the wrapper never owns it.
template <class Self>
class DataWrapperInstance {
public:
    virtual ~DataWrapperInstance() {
        if (_instance == this) _instance = nullptr;
    }
    virtual void Initialize(GameData& data) {
        gameData = &data;
        _instance = static_cast<Self*>(this);
    }
    static Self* Instance() { return _instance; }
    // The record of the initialised wrapper; nullptr before any Initialize.
    static GameData* Data() { return _instance ? _instance->gameData : nullptr; }

    GameData* gameData = nullptr;

protected:
    static inline thread_local Self* _instance = nullptr;
};

// Achievement counter types the wrappers raise (the values stored in AchievementState.type).
struct WrapperAchievement {
    static constexpr int ReceiveItem = 1;
    static constexpr int BuildHouse = 2;
    static constexpr int StartCrafting = 3;
    static constexpr int ConsumeItem = 4;
};

// A pack of the shop's catalogue as the banks read it.
struct WrapperPack {
    std::string name;
    std::vector<int> amounts;
};

// Per-runtime hooks. An unset hook answers the neutral value noted beside it.
struct DataWrapperLinks {
    // DataWrapperInfo: the island being played (none), the player level (GameData.level), the energy cap
    // (0), its setter, the regeneration countdown setter, the food limit (2), and experience (ignored).
    std::function<std::shared_ptr<MapState>()> CurrentMap;
    std::function<int()> Level;
    std::function<int()> GetMaxEnergy;
    std::function<void(int)> SetMaxEnergy;
    std::function<void(int)> SetEnergyCoolDown;
    std::function<int()> MaxFood;
    std::function<void(int)> AddExp;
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

// Shorthands over the hooks.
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

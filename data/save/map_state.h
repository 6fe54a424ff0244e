// One island's saved state (`MapState`) with its lookup dictionaries, rebuilt after every load and
// never saved, and the per-kind decoration counters (`DecorType`).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/save/map_object_states.h"
#include "data/save/ordered_dict.h"

namespace isle::data {

struct DecorType {
    std::string TypeID;
    int CurrentID = 0;  // highest instance number in use
    DecorType() = default;
    explicit DecorType(std::string typeID) : TypeID(std::move(typeID)) {}
    void SetCurrentID(int n) {
        if (n >= CurrentID) CurrentID = n;
    }
    std::string AssignID();  // "<kind>_<nnn>" with the next number
    // The instance number of a "<kind>_<n>" id: the last of at least three "_" parts, read as the
    // saved text's integers are (Utils::TryParseInt); none when it is not one.
    static std::optional<int> InstanceNumber(const std::string& currentID);
};

template <class T>
using StateList = std::vector<std::shared_ptr<T>>;

// Achievement counters of one type, by counted id, in the order they were added.
using AchievementIndex = OrderedDict<std::string, std::shared_ptr<AchievementState>>;

struct MapState {
    int id = 0;
    int currentSessionStartTime = 0;
    int totalPlayTime = 0;
    std::vector<CountObject> mineralAdsInitTimeStamp;
    StateList<BridgeState> bridgeStates;
    StateList<BuildingState> buildingStates;
    StateList<ToolState> toolStates;
    StateList<ResourceState> resourceStates;
    StateList<AnimalState> animalStates;
    StateList<TreeState> treeStates;
    StateList<FarmState> farmStates;
    StateList<QuestState> questStates;
    std::vector<std::string> questsCompleted;
    StateList<OrderSourceState> orderSources;
    StateList<LootState> loots;
    StateList<CloudState> clouds;  // older layout, read once by the cloud conversion
    StateList<CloudState> cloudStates;
    StateList<AchievementState> achievement;
    StateList<DecorationState> decoration;
    std::unordered_map<std::string, DecorType> decorTypes;  // not saved
    WheelState wheelState;
    std::unordered_map<Vector2IntSerializable, std::shared_ptr<ResourceState>> resourceDict;  // not saved
    std::unordered_map<Vector2IntSerializable, std::shared_ptr<CloudState>> cloudDict;        // not saved
    std::unordered_map<Vector2IntSerializable, std::shared_ptr<LootState>> lootDict;          // not saved
    std::vector<AchievementIndex> achievementDict;  // not saved; indexed by AchievementType
    int mapEventTimeEnd = 0;

    // Cell dictionaries keep the first entry per cell; the lists are left as they are.
    void UpdateDictionary();
    void UpdateDecorTypesOnly();
};
ISLE_JSON_RECORD(MapState, id, currentSessionStartTime, totalPlayTime, mineralAdsInitTimeStamp, bridgeStates,
                 buildingStates, toolStates, resourceStates, animalStates, treeStates, farmStates, questStates,
                 questsCompleted, orderSources, loots, clouds, cloudStates, achievement, decoration, wheelState,
                 mapEventTimeEnd)

template <>
inline constexpr bool IS_SHARED_STATE<MapState> = true;

}  // namespace isle::data

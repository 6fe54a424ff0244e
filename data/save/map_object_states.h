// Saved state records of one island's objects (bridges, buildings, trees, tools, resources, animals,
// plots, quests, order sources, loot, clouds, achievement counters, decorations, the wheel), and the
// saved cell type. The island keeps them by shared pointer: map objects hold their state for life.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/count_object.h"
#include "data/save/saved_keys.h"
#include "engine/json_record.h"
#include "engine/math.h"

namespace isle::data {

// ----- cell -----------------------------------------------------------------------------------------

struct Vector2IntSerializable {
    int x = 0;
    int y = 0;
    Vector2IntSerializable() = default;
    Vector2IntSerializable(int x_, int y_) : x(x_), y(y_) {}
    // Not explicit, so an engine vector can be passed wherever a cell is expected, for example to
    // the record constructors below.
    Vector2IntSerializable(engine::Vec2Int v) : x(v.x), y(v.y) {}  // NOLINT: converts like the engine's
    Vector2IntSerializable(engine::Vec3Int v) : x(v.x), y(v.y) {}  // NOLINT: z dropped
    engine::Vec2Int ToVector2Int() const { return {x, y}; }
    // The third component is always 0, so a trip through a cell loses it: (3, 4, 7) comes back as
    // (3, 4, 0).
    engine::Vec3Int ToVector3Int() const { return {x, y, 0}; }
    bool operator==(const Vector2IntSerializable&) const = default;
    std::string ToString() const;  // "(x, y)"
};
// The names listed are also the JSON keys, so renaming a member here changes the saved form, and
// values stored under the old key are no longer found.
ISLE_JSON_RECORD(Vector2IntSerializable, x, y)

// A saved position; absent when the object was made without one (it is then written as (0, 0)).
using Cell = std::optional<Vector2IntSerializable>;

// ----- state records --------------------------------------------------------------------------------

struct BridgeState {
    std::string id;  // br_<island>_<zone>
    bool isUnlocked = false;
    std::vector<int> upgradeCompleted;
    BridgeState() = default;
    explicit BridgeState(std::string id_) : id(std::move(id_)) {}
};
ISLE_JSON_RECORD(BridgeState, id, isUnlocked, upgradeCompleted)
ISLE_SAVED_KEYS(BridgeState, "id")

struct CookingState {
    int currentEnergy = 0;
    int timeStampRefresh = 0;
};
ISLE_JSON_RECORD(CookingState, currentEnergy, timeStampRefresh)

struct BuildingState {
    std::string id;
    Cell position;
    int level = -1;  // -1 never placed, 0 placed, 1.. upgraded
    std::vector<int> upgradeCompleted;
    int timeStampCollect = 0;
    std::vector<CookingState> cookingStates;
    // A save without this key keeps the 2.
    int craftingLimit = 2;
    bool isFlip = false;
    BuildingState() = default;
    explicit BuildingState(std::string id_) : id(std::move(id_)) {}
    // Sets a position but leaves level at -1, so ExistedOnMap() stays false until the caller
    // raises the level.
    BuildingState(std::string id_, Vector2IntSerializable cell) : id(std::move(id_)), position(cell) {}
    // Goes by level alone and ignores position: level 0 already counts as on the map.
    bool ExistedOnMap() const { return level != -1; }
};
ISLE_JSON_RECORD(BuildingState, id, position, level, upgradeCompleted, timeStampCollect, cookingStates,
                 craftingLimit, isFlip)
ISLE_SAVED_KEYS(BuildingState, "id", "isFlip")

struct TreeState {
    std::string id;
    int index = 0;
    Cell position;
    int timeStampHarvest = 0;
    bool isGrowing = false;
    TreeState() = default;
    // A tree made with a cell starts out growing, unlike a default-built one, whose flag is false
    // until it is set or read from a save.
    TreeState(std::string id_, Vector2IntSerializable cell, int index_ = 0)
        : id(std::move(id_)), index(index_), position(cell), isGrowing(true) {}
};
ISLE_JSON_RECORD(TreeState, id, index, position, timeStampHarvest, isGrowing)
ISLE_SAVED_KEYS(TreeState, "id")

struct ToolState {
    std::string id;
    int timeStampCreate = 0;
    std::string craftFrom;  // id of the building that made it
    ToolState() = default;
    ToolState(std::string id_, std::string craftFrom_);  // stamped with now
};
ISLE_JSON_RECORD(ToolState, id, timeStampCreate, craftFrom)
ISLE_SAVED_KEYS(ToolState, "id")

struct ResourceState {
    std::string id;  // set by the caller
    Cell position;
    int timeStampHarvest = 0;
    ResourceState() = default;
    explicit ResourceState(Vector2IntSerializable cell) : position(cell) {}
};
ISLE_JSON_RECORD(ResourceState, id, position, timeStampHarvest)

struct AnimalState {
    std::string id;
    int index = 0;
    Cell position;
    int timeStampFeed = 0;
    int harvestTime = 0;
    AnimalState() = default;
    AnimalState(std::string id_, Vector2IntSerializable cell) : id(std::move(id_)), position(cell) {}
    // A zero feed stamp means not fed, so a newly made animal is hungry at once. Negative stamps
    // count the same.
    bool IsHungry() const { return timeStampFeed <= 0; }
};
ISLE_JSON_RECORD(AnimalState, id, index, position, timeStampFeed, harvestTime)
ISLE_SAVED_KEYS(AnimalState, "id")

struct FarmState {
    int index = 0;
    std::string plantId;
    Cell position;
    int timeStampPlant = 0;
    FarmState() = default;
    FarmState(int index_, Vector2IntSerializable cell) : index(index_), position(cell) {}
    // The time stamp alone decides this, not plantId, so emptying a plot means setting the stamp
    // back to 0.
    bool IsPlanting() const { return timeStampPlant != 0; }
};
ISLE_JSON_RECORD(FarmState, index, plantId, position, timeStampPlant)

struct QuestState {
    int mapId = 0;
    std::string id;
    int progress = 0;
    bool hasPlayDialog = false;
    bool isCompleted = false;
    bool hasLog = false;
    int spawnTimestamp = 0;
    QuestState() = default;
    explicit QuestState(const QuestData& quest);  // spawned now; no dialog means nothing left to play
    // Compares only the id, which lets a search through a list find a quest whatever its progress.
    // Two states of one quest with progress 1 and 4 are equal, so this cannot be used to detect a
    // change.
    bool operator==(const QuestState& o) const { return id == o.id; }
};
ISLE_JSON_RECORD(QuestState, mapId, id, progress, hasPlayDialog, isCompleted, hasLog, spawnTimestamp)
ISLE_SAVED_KEYS(QuestState, "id", "spawnTimestamp")

struct OrderState {
    int index = 0;
    std::string id;
    int charID = 0;
    int groupID = 0;
    std::vector<CountObject> requirement;
    int timeStampRefresh = 0;
    bool isCompleted = false;
    OrderState() = default;
    // An order built here starts with charID -1, while a default-built one, such as a record about
    // to be filled from JSON, starts with 0.
    OrderState(std::string id_, std::vector<CountObject> requirement_, int index_)
        : index(index_), id(std::move(id_)), charID(-1), requirement(std::move(requirement_)) {}
    // Any stamp other than 0 counts as refreshing; the clock is not consulted, so the state ends
    // only when the stamp is set back to 0.
    bool IsRefreshing() const { return timeStampRefresh != 0; }
};
ISLE_JSON_RECORD(OrderState, index, id, charID, groupID, requirement, timeStampRefresh, isCompleted)
ISLE_SAVED_KEYS(OrderState, "id")

struct OrderSourceState {
    std::string sourceId;
    // Orders are held by value, not by shared pointer: copying a source copies its orders, and a
    // reference to one can dangle once the list grows or is replaced.
    std::vector<OrderState> orders;
    std::vector<std::string> claimed;
    std::vector<CountObject> rewards;
    int timeStampRefreshGolden = 0;
    int initTimeStamp = 0;
    int timeCompleted = 0;
    int completeCount = 0;
    bool isCompleted = false;
    OrderSourceState() = default;
    // Takes over the orders as given; the claimed and reward lists start empty, and the stamps and
    // counters start at 0.
    OrderSourceState(std::string sourceId_, std::vector<OrderState> orders_)
        : sourceId(std::move(sourceId_)), orders(std::move(orders_)) {}
};
ISLE_JSON_RECORD(OrderSourceState, sourceId, orders, claimed, rewards, timeStampRefreshGolden, initTimeStamp,
                 timeCompleted, completeCount, isCompleted)
ISLE_SAVED_KEYS(OrderSourceState, "sourceId")

struct LootState {
    std::string id;
    std::vector<CountObject> items;
    Cell position;
    LootState() = default;
    LootState(std::string id_, std::vector<CountObject> items_, Vector2IntSerializable cell)
        : id(std::move(id_)), items(std::move(items_)), position(cell) {}
};
ISLE_JSON_RECORD(LootState, id, items, position)

struct CloudState {
    std::string id;
    Cell position;
    bool active = false;
    CloudState() = default;
    CloudState(std::string id_, Vector2IntSerializable cell, bool active_)
        : id(std::move(id_)), position(cell), active(active_) {}
};
ISLE_JSON_RECORD(CloudState, id, position, active)

struct AchievementState {
    int type = 0;    // an AchievementType value; also the index into MapState::achievementDict
    std::string id;  // the counted item or object id, or a made-up key
    int count = 0;
};
ISLE_JSON_RECORD(AchievementState, type, id, count)

struct DecorationState {
    std::string id;         // the decoration kind
    std::string currentID;  // the instance id, <kind>_<nnn>
    Cell position;
    int level = 0;
    std::vector<int> upgradeCompleted;
    int timeStampCollect = 0;
    int rewardCollected = 0;
    bool isFlip = false;
    bool isInStorage = false;
    DecorationState() = default;
    // The parameters do not follow the member order: the cell comes before currentID, and the flip
    // flag before the level. Since bool and int convert to each other, swapping the last two
    // arguments still compiles.
    DecorationState(std::string id_, Vector2IntSerializable cell, std::string currentID_, bool isFlip_, int level_)
        : id(std::move(id_)), currentID(std::move(currentID_)), position(cell), level(level_), isFlip(isFlip_) {}
};
ISLE_JSON_RECORD(DecorationState, id, currentID, position, level, upgradeCompleted, timeStampCollect,
                 rewardCollected, isFlip, isInStorage)
ISLE_SAVED_KEYS(DecorationState, "id", "isFlip")

struct WheelState {
    int resetTimeStamp = 0;
    int progress = 0;
    // Starts as true, so a new wheel has its free spin without a reset having to run first.
    bool freeSpinToday = true;
    int adsSpinToday = 0;
};
ISLE_JSON_RECORD(WheelState, resetTimeStamp, progress, freeSpinToday, adsSpinToday)

// Records kept by shared pointer in the saved lists; a null entry is written as a default record.
template <class T>
inline constexpr bool IS_SHARED_STATE = false;
// Each line here switches on both the direct text writer and the JSON serializer below for shared
// pointers to that type. A new record kept by shared pointer needs its own line, placed before its
// first use. OrderState and CookingState have none, as their owners hold them by value.
template <> inline constexpr bool IS_SHARED_STATE<BridgeState> = true;
template <> inline constexpr bool IS_SHARED_STATE<BuildingState> = true;
template <> inline constexpr bool IS_SHARED_STATE<ToolState> = true;
template <> inline constexpr bool IS_SHARED_STATE<ResourceState> = true;
template <> inline constexpr bool IS_SHARED_STATE<AnimalState> = true;
template <> inline constexpr bool IS_SHARED_STATE<TreeState> = true;
template <> inline constexpr bool IS_SHARED_STATE<FarmState> = true;
template <> inline constexpr bool IS_SHARED_STATE<QuestState> = true;
template <> inline constexpr bool IS_SHARED_STATE<OrderSourceState> = true;
template <> inline constexpr bool IS_SHARED_STATE<LootState> = true;
template <> inline constexpr bool IS_SHARED_STATE<CloudState> = true;
template <> inline constexpr bool IS_SHARED_STATE<AchievementState> = true;
template <> inline constexpr bool IS_SHARED_STATE<DecorationState> = true;

// The direct text writer's forms of the two above: a cell as its value or the default, a shared record
// as its record or a default one.
inline void AppendJsonText(std::string& out, const Cell& c) {
    // Has to write the same form as the serializer of Cell further down, or the saved text would
    // depend on which writer produced it.
    engine::json_record::AppendValue(out, c.value_or(Vector2IntSerializable{}));
}
template <class T>
    requires IS_SHARED_STATE<T>
void AppendJsonText(std::string& out, const std::shared_ptr<T>& p) {
    // Writing a default record for a null entry keeps the list's length and the positions of the
    // entries after it.
    if (p) engine::json_record::AppendValue(out, *p);
    else engine::json_record::AppendValue(out, T{});
}

}  // namespace isle::data

template <>
struct std::hash<isle::data::Vector2IntSerializable> {
    // Uses the same x and y that equality compares, so equal cells hash alike, as unordered
    // containers require.
    size_t operator()(const isle::data::Vector2IntSerializable& v) const noexcept {
        return std::hash<isle::engine::Vec2Int>{}(v.ToVector2Int());
    }
};

namespace nlohmann {

// Cell is only an alias, so this specialisation applies to the optional type itself. The templates
// on J let it serve both the sorted and the ordered JSON type.
template <>
struct adl_serializer<isle::data::Cell> {
    template <class J>
    static void to_json(J& j, const isle::data::Cell& c) {
        // Absence does not survive a save: an empty cell is written as (0, 0) and is read back as
        // a present cell at (0, 0).
        j = c.value_or(isle::data::Vector2IntSerializable{});
    }
    template <class J>
    static void from_json(const J& j, isle::data::Cell& c) {
        // Only an explicit null empties the cell.
        if (j.is_null()) {
            c.reset();
            return;
        }
        // Reading into a fresh value keeps old coordinates from mixing with new ones, and c is
        // assigned only once the read has finished.
        isle::data::Vector2IntSerializable v;
        j.get_to(v);
        c = v;
    }
};

// The constraint limits this to the record types marked above, leaving other shared pointers to
// their own serializers.
template <class T>
    requires isle::data::IS_SHARED_STATE<T>
struct adl_serializer<std::shared_ptr<T>> {
    template <class J>
    static void to_json(J& j, const std::shared_ptr<T>& p) {
        // A null pointer therefore comes back from a save as a real record with default values.
        if (p) j = *p;
        else j = T{};
    }
    template <class J>
    static void from_json(const J& j, std::shared_ptr<T>& p) {
        // Makes a new object instead of overwriting the one p points to. Others who hold the old
        // record keep it unchanged, but they no longer share state with the list and must fetch
        // the new pointer. As p is replaced last, an exception during the read leaves it as it
        // was.
        auto v = std::make_shared<T>();
        j.get_to(*v);
        p = std::move(v);
    }
};

}  // namespace nlohmann

// Inventory and storage operations.
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_item.h"

#include <algorithm>
#include <climits>

#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// Keeps the player's goods as id and amount records, with an index from id to record position so
// lookups avoid a scan. Initialize builds that index and the running total, so it has to run
// before adding or removing; until then those calls log an error and return. AddItem and
// RemoveItem split by id prefix: decoration kinds go to storage as instances on the open island,
// other ids change an inventory record, an achievement counter and the message bus. The gem, coin
// and energy setters turn an absolute value into one of those two calls.
constexpr const char* CLS = "DataWrapperItem";
constexpr const char* ENERGY = "ss_000";
constexpr int ENERGY_COOL_DOWN = 90;

// Searching backwards from position 0 can match nowhere but the start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool IsDecorationKind(const std::string& id) { return StartsWith(id, "d_"); }
bool IsCountedGood(const std::string& id) { return StartsWith(id, "m_") || StartsWith(id, "t_"); }
// Takes a long long so that callers can add two ints without overflow before the cut: 999998 + 5
// gives 999999, and 3 - 10 gives 0.
int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, DataWrapperItem::MAX_AMOUNT)); }
// The running total is not bounded like the amounts, and loaded counts are not bounded at all: it
// saturates instead of overflowing.
int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int MaxEnergy() { return DataWrapperInfo::MaxEnergy(); }
// Writes the time and the cooldown together, so the countdown begins again in full from this
// moment.
void StampEnergy(GameData& data) {
    data.energyAddTimeStamp = wrapper::Now();
    DataWrapperInfo::EnergyCoolDown() = ENERGY_COOL_DOWN;
}

// A decoration kind as goods: each unit becomes an instance of its own, put away at its top level.
void AddDecorationsToStorage(const std::string& kind, int amount) {
    // Without an island there is nowhere to put instance states, so the whole amount is booked
    // under the kind's own id in a single call.
    if (!wrapper::CurrentMap()) {
        engine::Log::Warn(CLS, "no island is open: " + kind + " goes to storage without instances");
        DataWrapperStorage::AddObjectToStorage(kind, kind, amount);
        return;
    }
    int level = ConfigWrapperDecoration::GetDecorationMaxLevel(kind);
    for (int i = 0; i < amount; ++i) {
        std::string instance = DataWrapperDecoration::AssignDecorID(kind);
        auto state = DataWrapperDecoration::CreateNewDecorationState(kind, instance, Vector2IntSerializable(0, 0),
                                                                     false, level);
        // RemoveDecorationsFromStorage erases just the states carrying this flag, so an unflagged
        // one would stay on the island after its unit is removed.
        if (state) state->isInStorage = true;
        DataWrapperStorage::AddObjectToStorage(kind, instance, 1);
    }
}

// Takes `amount` stored instances of a kind out of the game: their ids leave storage and their island
// states go too, so no put-away instance is left behind that storage no longer knows of.
void RemoveDecorationsFromStorage(const std::string& kind, int amount) {
    StoreObject& entry = DataWrapperStorage::GetObjectInStorage(kind);
    entry.countValue -= amount;
    // The listed ids can be fewer than the units counted, as when goods arrived with no island
    // open. The clamp keeps the erase inside the list: amount 3 with 2 ids takes 2.
    int take = std::clamp(amount, 0, static_cast<int>(entry.currentIDs.size()));
    // Copied before the erase because the ids are still needed to find the matching island states
    // below.
    std::vector<std::string> removed(entry.currentIDs.begin(), entry.currentIDs.begin() + take);
    entry.currentIDs.erase(entry.currentIDs.begin(), entry.currentIDs.begin() + take);
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    for (const std::string& id : removed) {
        std::erase_if(map->decoration, [&](const std::shared_ptr<DecorationState>& d) {
            return d && d->currentID == id && d->isInStorage;
        });
    }
}

}  // namespace

// ----- inventory ------------------------------------------------------------------------------------

void DataWrapperItem::Initialize(std::shared_ptr<GameData> gameDataIn) {
    StateWrapper::Initialize(std::move(gameDataIn));
    if (!gameData) {
        engine::Log::Error(CLS, "Initialize without a player record");
        return;
    }
    GameData& data = *gameData;
    inventory.clear();
    for (size_t i = 0; i < data.inventory.size(); ++i) {
        CountObject& rec = data.inventory[i];
        // Duplicate ids are folded into the first record, which takes the larger amount: 3, 7 and
        // 1 leave 7 in the first. The later records stay in the list but are not indexed, so they
        // no longer count.
        auto it = inventory.find(rec.id);
        if (it == inventory.end()) {
            inventory.emplace(rec.id, i);
            continue;
        }
        CountObject& first = data.inventory[it->second];
        if (first.countValue < rec.countValue) {
            first.count = rec.count;
            first.countValue = rec.countValue;
        }
    }
    // Needs the finished index, because the sum walks the index and not the list; duplicates would
    // otherwise be added twice.
    inventoryCount = GetInventoryQuantity();
}

CountObject* DataWrapperItem::Record(const std::string& id) {
    if (!Instance() || !Instance()->gameData) return nullptr;
    auto it = Instance()->inventory.find(id);
    if (it == Instance()->inventory.end()) return nullptr;
    return &Instance()->gameData->inventory[it->second];
}

// The index holds positions, not pointers, so it stays right while records are appended at the
// end. Erasing or reordering records would break it.
void DataWrapperItem::AddItemToDictIfNeeded(const std::string& id) {
    if (id.empty() || !Instance() || !Instance()->gameData) return;
    if (Instance()->inventory.count(id)) return;
    auto& list = Instance()->gameData->inventory;
    list.emplace_back(id, 0);
    Instance()->inventory.emplace(id, list.size() - 1);
}

// Asking for an unknown id has a side effect: it leaves a zero record behind. An empty id returns
// first and makes none.
int DataWrapperItem::GetItem(const std::string& id) {
    if (id.empty()) return 0;
    AddItemToDictIfNeeded(id);
    CountObject* rec = Record(id);
    return rec ? rec->countValue : 0;
}

void DataWrapperItem::AddItem(const std::string& id, int amount, bool isRemove) {
    if (!Instance() || !Instance()->gameData) {
        engine::Log::Error(CLS, "AddItem before the inventory was initialised: " + id);
        return;
    }
    // Leaves before the record, the total and the achievement are touched, so a decoration kind
    // announces itself through OnDecorToStorage alone.
    if (IsDecorationKind(id)) {
        AddDecorationsToStorage(id, amount);
        wrapper::Send(frame::Message(frame::QenMessageType::OnDecorToStorage, id));
        return;
    }
    AddItemToDictIfNeeded(id);
    if (CountObject* rec = Record(id)) rec->countValue = Clamp(static_cast<long long>(rec->countValue) + amount);
    // Fish are tested first because a fish id may also carry a counted prefix, as m_fish does; in
    // the other order it would add to the total.
    if (ConfigWrapperItem::IsFish(id)) {
        for (int i = 0; i < amount; ++i) Instance()->gameData->fishs.push_back(id);
    } else if (IsCountedGood(id)) {
        Instance()->inventoryCount = Saturate(static_cast<long long>(Instance()->inventoryCount) + amount);
    }
    // Counts the amount asked, even where the record was cut at the maximum.
    DataWrapperQuest::GetAchievement(AchievementType::ReceiveItem, id)->count += amount;
    wrapper::Send(frame::Message(frame::QenMessageType::OnReceiveItem, id, amount, isRemove));
    wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
}

// Lowers the amount record but leaves the fish list alone; ConsumeFood does the reverse.
void DataWrapperItem::RemoveItem(const std::string& id, int amount) {
    if (!Instance() || !Instance()->gameData) {
        engine::Log::Error(CLS, "RemoveItem before the inventory was initialised: " + id);
        return;
    }
    if (IsDecorationKind(id)) {
        RemoveDecorationsFromStorage(id, amount);
        return;
    }
    AddItemToDictIfNeeded(id);
    if (CountObject* rec = Record(id)) rec->countValue = Clamp(static_cast<long long>(rec->countValue) - amount);
    if (IsCountedGood(id)) Instance()->inventoryCount = Saturate(static_cast<long long>(Instance()->inventoryCount) - amount);
    DataWrapperQuest::GetAchievement(AchievementType::ConsumeItem, id)->count += amount;
    wrapper::Send(frame::Message(frame::QenMessageType::OnConsumeItem, id, amount));
    wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
}

int DataWrapperItem::GetInventoryQuantity() {
    if (!Instance() || !Instance()->gameData) return 0;
    long long sum = 0;
    for (const auto& [id, pos] : Instance()->inventory)
        if (IsCountedGood(id) && !ConfigWrapperItem::IsFish(id)) sum += Instance()->gameData->inventory[pos].countValue;
    return Saturate(sum);
}

void DataWrapperItem::SetCounter(const std::string& id, int value) {
    int held = GetItem(id);
    // An equal value takes the remove branch with amount 0, which changes no amount but still
    // sends OnConsumeItem and OnDataChange.
    if (held < value) AddItem(id, value - held, false);
    else RemoveItem(id, held - value);
}

void DataWrapperItem::SetEnergy(int value) {
    GameData* data = Data();
    if (!data) return;
    int cap = MaxEnergy();
    int held = GetItem(ENERGY);
    // Checked on the amount before the write, so a drop from a full bar starts its countdown now
    // and not from an old stamp. With a cap of 100, going from 120 to 30 stamps here.
    if (held >= cap) StampEnergy(*data);
    if (held >= value) {
        RemoveItem(ENERGY, held - value);
        return;
    }
    AddItem(ENERGY, value - held, false);
    // Reads the amount again after the add, so reaching the cap stamps too: 90 to 100 with a cap
    // of 100.
    if (GetItem(ENERGY) >= cap) StampEnergy(*data);
}

int DataWrapperItem::InventoryCount() { return Instance() ? Instance()->inventoryCount : 0; }
void DataWrapperItem::SetInventoryCount(int value) {
    if (Instance()) Instance()->inventoryCount = value;
}

int DataWrapperItem::FishCount() {
    GameData* data = Data();
    return data ? static_cast<int>(data->fishs.size()) : 0;
}

void DataWrapperItem::AddFish(const std::string& fishId) {
    if (GameData* data = Data()) data->fishs.push_back(fishId);
}

// Takes out the first matching entry, one unit per call, and does nothing when the fish is not
// listed.
void DataWrapperItem::ConsumeFood(const std::string& fishId) {
    GameData* data = Data();
    if (!data) return;
    auto it = std::find(data->fishs.begin(), data->fishs.end(), fishId);
    if (it != data->fishs.end()) data->fishs.erase(it);
}

std::vector<std::string> DataWrapperItem::GetAllFoodInInventory() {
    GameData* data = Data();
    if (!data) return {};
    // A negative limit becomes 0 before the cast; as a size_t it would turn huge and nothing would
    // be trimmed.
    size_t maxFood = static_cast<size_t>(std::max(0, DataWrapperInfo::MaxFood()));
    while (data->fishs.size() > maxFood) {
        engine::Log::Error(CLS, "Remove food");
        // Index maxFood is the first entry past the limit, so the oldest entries are kept. The
        // record is lowered directly, without RemoveItem's messages or achievement.
        const std::string fish = data->fishs[maxFood];
        AddItemToDictIfNeeded(fish);
        if (CountObject* rec = Record(fish)) rec->countValue = Clamp(static_cast<long long>(rec->countValue) - 1);
        data->fishs.erase(data->fishs.begin() + static_cast<std::ptrdiff_t>(maxFood));
    }
    return data->fishs;
}

// ----- storage --------------------------------------------------------------------------------------

namespace {
struct StorageScratch {
    StoreObject entry;
};
}  // namespace

// Returns the entry itself, so callers change storage through the reference. Do not hold it across
// a call that may append another entry.
StoreObject& DataWrapperStorage::GetObjectInStorage(const std::string& id) {
    GameData* data = Data();
    if (!data) {
        // No record to work on: the runtime's scratch entry keeps the caller safe and is never saved.
        StoreObject& scratch = engine::Runtime::Current().Get<StorageScratch>().entry;
        engine::Log::Error("DataWrapperStorage", "storage used before the data was initialised: " + id);
        // Reset on every use, so changes made through an earlier scratch reference do not carry
        // over.
        scratch = StoreObject(id, 0);
        return scratch;
    }
    for (StoreObject& s : data->storage)
        if (s.id == id) return s;
    data->storage.emplace_back(id, 0);
    return data->storage.back();
}

// Returns copies, and skips the zero entries that lookups create as well as counts that went
// negative.
std::vector<StoreObject> DataWrapperStorage::GetAllObjectsInStorage() {
    std::vector<StoreObject> out;
    if (GameData* data = Data())
        for (const StoreObject& s : data->storage)
            if (s.countValue > 0) out.push_back(s);
    return out;
}

void DataWrapperStorage::AddObjectToStorage(const std::string& id, const std::string& currentID, int count) {
    StoreObject& entry = GetObjectInStorage(id);
    entry.countValue += count;
    if (IsDecorationKind(id)) entry.AddID(currentID);
}

void DataWrapperStorage::RemoveObjectFromStorage(const std::string& typeID, const std::string& currentID, int count) {
    StoreObject& entry = GetObjectInStorage(typeID);
    entry.countValue -= count;
    // Goods other than decorations have just a count here, with no ids and no island state to
    // update.
    if (!IsDecorationKind(currentID)) return;
    auto it = std::find(entry.currentIDs.begin(), entry.currentIDs.end(), currentID);
    if (it != entry.currentIDs.end()) entry.currentIDs.erase(it);
    // The instance is leaving storage, not the game, so its state stays on the island and loses
    // the flag; RemoveDecorationsFromStorage erases it instead.
    if (MapState* map = wrapper::CurrentMap()) {
        for (auto& d : map->decoration) {
            if (d && d->currentID == currentID) {
                d->isInStorage = false;
                break;
            }
        }
    }
}

}  // namespace isle::data

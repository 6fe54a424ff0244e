// The home island's decoration score: what its built decorations cost at level 1, recounted at every
// load of the island and adjusted as decorations are placed, built or stored.
#include <cmath>

#include "data/config/config_wrapper_decoration.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "world/map/map_manager.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "MapManager";
constexpr int HOME_MAP_ID = 0;
constexpr const char* GEM_ID = "ss_001";
constexpr const char* COIN_ID = "ss_003";
constexpr float COINS_PER_POINT = 100;
}  // namespace

// Gives one point per gem and one per hundred coins begun: 150 coins give 2 and 1 coin gives 1.
// Other currencies give 0, and amounts of zero or less stop at the first line, so the result is
// never negative.
int MapManager::CalculateDecorationScoreFromCost(const data::CountObject& cost) {
    if (cost.id.empty() || cost.countValue <= 0) return 0;
    if (cost.id == GEM_ID) return cost.countValue;
    // The division is done in float because an integer division would drop the remainder before
    // ceil could round it up.
    if (cost.id == COIN_ID) return int(std::ceil(float(cost.countValue) / COINS_PER_POINT));
    return 0;
}

// Tells "nothing to score" (no row, or a row without a cost) from a score of 0. The incremental
// update stops on the first but still saves and announces the second.
std::optional<int> MapManager::LevelOneScore(const std::string& decorationId, const std::string& currentID) {
    const data::DecorationData* row = data::ConfigWrapperDecoration::GetDecorationData(decorationId, 1, currentID);
    if (!row || row->cost.id.empty()) return std::nullopt;
    return CalculateDecorationScoreFromCost(row->cost);
}

int MapManager::SumDecorScore(const data::MapState& map, const std::set<std::string>& leftOut) {
    int sum = 0;
    for (const auto& state : map.decoration) {
        // A level other than 1 adds nothing, so a decoration raised to level 2 takes its whole
        // level-1 score out of the sum.
        if (!state || state->isInStorage || state->level != 1 || leftOut.count(state->currentID)) continue;
        sum += LevelOneScore(state->id, state->currentID).value_or(0);
    }
    return sum;
}

// Decorations standing on the map whose saved level is 0 are collected first and left out by
// currentID. Without a current map the sum is 0.
int MapManager::CalculateDecorScore() const {
    std::set<std::string> leftOut;
    for (Decoration* d : engine::Runtime::Current().FindAll<Decoration>()) {
        const Cell origin = d->OriginPos;
        if (data::DataWrapperDecoration::GetDecorationLevel(d->id, d->currentID, {origin.x, origin.y}) == 0)
            leftOut.insert(d->currentID);
    }
    auto map = data::DataWrapperInfo::CurrentMap();
    const int sum = map ? SumDecorScore(*map, leftOut) : 0;
    engine::Log::Info(CLS, "CalculateDecorScore: " + std::to_string(sum));
    return sum;
}

// The new score is set before the save and the message, so the save and the listeners find it in
// place. A missing save hook or message bus is skipped.
void MapManager::StoreDecorScore(int score) {
    data::DataWrapperInfo::SetDecorScore(score);
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnDecorScoreChanged, score));
}

void MapManager::UpdateDecorScore() {
    const int mapId = CurrentMapId();
    if (mapId != HOME_MAP_ID) {
        engine::Log::Info(CLS, "Skipping decorScore update - not on Map_0 (current map: " + std::to_string(mapId) + ")");
        return;
    }
    const int score = CalculateDecorScore();
    // An unchanged recount neither saves nor sends a message, so repeated calls cost only the
    // count.
    if (score != data::DataWrapperInfo::DecorScore()) StoreDecorScore(score);
}

void MapManager::UpdateDecorScoreWithValue(int newScore) {
    if (CurrentMapId() != HOME_MAP_ID || newScore == data::DataWrapperInfo::DecorScore()) return;
    StoreDecorScore(newScore);
}

void MapManager::UpdateDecorScoreIncremental(const std::string& decorationId, int decorationLevel,
                                             const std::string& currentID, bool isInStorage, bool isAdding) {
    if (CurrentMapId() != HOME_MAP_ID || decorationLevel != 1 || isInStorage) return;
    const std::optional<int> delta = LevelOneScore(decorationId, currentID);
    if (!delta) return;
    const int stored = data::DataWrapperInfo::DecorScore();
    // Works from the stored score instead of recounting. Taking 12 from a stored 5 gives 0, not
    // -7. There is no check for an unchanged value, so a change of 0 is also stored.
    StoreDecorScore(std::max(0, isAdding ? stored + *delta : stored - *delta));
}

void MapManager::UpdateDecorationIDs() {
    if (auto map = data::DataWrapperInfo::CurrentMap()) map->UpdateDictionary();
}

}  // namespace isle::world

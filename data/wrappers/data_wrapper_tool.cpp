// Crafting queue operations.
#include "data/wrappers/data_wrapper_tool.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// Keeps each building's crafting queue as entries of the island's one list of tool states, where
// list order is queue order. A state stores only its start time; its end and remaining time are
// worked out from the tool table and the clock. Queued items are meant to run one after another,
// so adding, finishing or cancelling one has to take the start times of others into account.
// Collecting an item removes it from the list, and membership in that list is what prevents a
// second grant or refund.
constexpr const char* CLS = "DataWrapperTool";
using Queue = std::vector<std::shared_ptr<ToolState>>;

// Every item of the building, in island order, however many there are.
Queue FullQueue(const MapState& map, const std::string& buildingId) {
    Queue q;
    for (auto& t : map.toolStates)
        if (t && t->craftFrom == buildingId) q.push_back(t);
    return q;
}

// Compares pointers, not ids, since a queue may hold several items of the same tool. Gives -1 when
// the item is not there.
long Position(const Queue& q, const std::shared_ptr<ToolState>& item) {
    auto it = std::find(q.begin(), q.end(), item);
    return it == q.end() ? -1 : static_cast<long>(it - q.begin());
}

// Stamps and table times come from files; their sums must not overflow.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The result tells callers whether the item was still on the island, which they use to act only
// once.
bool RemoveFromIsland(MapState& map, const std::shared_ptr<ToolState>& item) {
    auto it = std::find(map.toolStates.begin(), map.toolStates.end(), item);
    if (it == map.toolStates.end()) return false;
    map.toolStates.erase(it);
    return true;
}

}  // namespace

// The table holds minutes, so 10 becomes 600 seconds. A tool without a row takes no time and
// counts as ended as soon as it starts.
int DataWrapperTool::CraftSeconds(const ToolState& state) {
    const ToolData* row = ConfigWrapperItem::GetToolData(state.id);
    return row ? Saturate(int64_t{row->craftTime} * 60) : 0;
}

int DataWrapperTool::EndTime(const ToolState& state) {
    return Saturate(int64_t{state.timeStampCreate} + CraftSeconds(state));
}

// Clamped to the item's own craft time, so an item still waiting for its turn counts once in full
// and not also the wait before it. Ended items give 0.
int DataWrapperTool::RemainingSeconds(const ToolState& state, int now) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{EndTime(state)} - now, 0, CraftSeconds(state)));
}

std::vector<std::shared_ptr<ToolState>> DataWrapperTool::GetCraftingToolsByBuildingId(const std::string& buildingId) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return {};
    Queue q = FullQueue(*map, buildingId);
    if (q.size() > MAX_QUEUE) {
        engine::Log::Warn(CLS, "building " + buildingId + " has " + std::to_string(q.size()) +
                                   " queued items; only the first " + std::to_string(MAX_QUEUE) + " are shown");
        // Shortens only the returned copy; the further items stay on the island.
        q.resize(MAX_QUEUE);
    }
    return q;
}

std::shared_ptr<ToolState> DataWrapperTool::CraftTool(const std::string& id, const std::string& craftFromID) {
    // Holds the island by shared pointer, so it outlives the message and the item removals below
    // even if another island is opened.
    auto mapPtr = wrapper::CurrentMapShared();
    if (!mapPtr) {
        engine::Log::Error(CLS, "CraftTool: no island is open for " + id);
        return nullptr;
    }
    auto state = std::make_shared<ToolState>(id, craftFromID);
    state->timeStampCreate = wrapper::Now();
    DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id)->count += 1;
    wrapper::Send(frame::Message(frame::QenMessageType::OnStartCrafting, id, 1));
    if (const ToolData* row = ConfigWrapperItem::GetToolData(id)) {
        for (const CountObject& r : row->requirements) DataWrapperItem::RemoveItem(r.id, r.countValue);
    } else {
        engine::Log::Error(CLS, "CraftTool: no tool row for " + id);
    }
    int now = wrapper::Now();
    // The whole queue, unshown items too, so the new item never overlaps one.
    int64_t start = state->timeStampCreate;
    // With the clock at 1000, a 600-second item started at 800 has 400 left and one waiting behind
    // it has 600, so the new item starts at 1000 + 400 + 600 = 2000, just when the second ends.
    for (const auto& queued : FullQueue(*mapPtr, craftFromID)) start += RemainingSeconds(*queued, now);
    state->timeStampCreate = Saturate(start);
    // Added only after the sum, or the new item would wait for itself.
    mapPtr->toolStates.push_back(state);
    return state;
}

void DataWrapperTool::ForceCompleteTool(const std::shared_ptr<ToolState>& toolState) {
    MapState* map = wrapper::CurrentMap();
    if (!map || !toolState) return;
    int now = wrapper::Now();
    Queue q = FullQueue(*map, toolState->craftFrom);
    long p = Position(q, toolState);
    int craft = CraftSeconds(*toolState);
    // The head hands on only what it had left: at 1000, a 600-second item started at 800 frees
    // 400, and the next one moves from 1400 to 1000. A later item is taken as not yet begun and
    // frees its whole craft time.
    int shift = p <= 0 ? RemainingSeconds(*toolState, now) : craft;
    // Places the start one craft time back, so the item ends exactly now.
    toolState->timeStampCreate = now - craft;
    // An item outside the queue moves nothing else: the building's own items keep their times.
    if (p >= 0)
        for (size_t i = static_cast<size_t>(p) + 1; i < q.size(); ++i) q[i]->timeStampCreate -= shift;
    // Goes to the back so that unfinished items come first in the queue. An item that was not on
    // the island is not added to it.
    if (RemoveFromIsland(*map, toolState)) map->toolStates.push_back(toolState);
}

void DataWrapperTool::CancelCraftTool(const std::shared_ptr<ToolState>& toolState) {
    MapState* map = wrapper::CurrentMap();
    if (!map || !toolState) return;
    // The item's own building: a table row naming another building must not move that one's queue.
    Queue q = FullQueue(*map, toolState->craftFrom);
    long p = Position(q, toolState);
    // Also stops a second cancel of the same item from refunding again.
    if (p < 0) {
        engine::Log::Warn(CLS, "CancelCraftTool: " + toolState->id + " is not queued at " + toolState->craftFrom +
                                   "; nothing refunded");
        return;
    }
    int craft = CraftSeconds(*toolState);
    for (size_t i = static_cast<size_t>(p); i < q.size(); ++i) q[i]->timeStampCreate -= craft;
    RemoveFromIsland(*map, toolState);
    // Returns the full cost from the table, whatever part of the time has passed: 2 of m_01 and 1
    // of m_02 for t_01 in the test tables.
    if (const ToolData* row = ConfigWrapperItem::GetToolData(toolState->id))
        for (const CountObject& r : row->requirements) DataWrapperItem::AddItem(r.id, r.countValue, true);
}

// Does not look at the clock, so the caller decides when the item is ready to collect.
void DataWrapperTool::HarvestTool(const std::shared_ptr<ToolState>& toolState) {
    MapState* map = wrapper::CurrentMap();
    if (!map || !toolState) return;
    // Granted once: a state already collected is no longer on the island.
    if (!RemoveFromIsland(*map, toolState)) {
        engine::Log::Warn(CLS, "HarvestTool: " + toolState->id + " was already collected");
        return;
    }
    DataWrapperItem::AddItem(toolState->id, 1, false);
}

// Takes the item off the island without adding anything to the inventory.
void DataWrapperTool::HarvestSalvageTool(const std::shared_ptr<ToolState>& toolState) {
    if (MapState* map = wrapper::CurrentMap(); map && toolState) RemoveFromIsland(*map, toolState);
}

void DataWrapperTool::SortCraftToolByBuildingId(const std::string& buildingId) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    int now = wrapper::Now();
    // Walks a copy of the queue, because the loop erases from and appends to the island's list.
    // Moved items keep their order among themselves.
    for (const auto& t : FullQueue(*map, buildingId)) {
        // An item ending exactly now counts as done. One with no craft time moves back even if its
        // start is still ahead.
        if (EndTime(*t) > now && CraftSeconds(*t) != 0) continue;
        RemoveFromIsland(*map, t);
        map->toolStates.push_back(t);
    }
}

std::vector<std::shared_ptr<ToolState>> DataWrapperTool::GetAllCraftingTools() {
    MapState* map = wrapper::CurrentMap();
    if (!map) return {};
    int now = wrapper::Now();
    Queue out;
    for (auto& t : map->toolStates)
        if (t && EndTime(*t) >= now) out.push_back(t);
    // Soonest to end comes first; items ending together stay in island order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return EndTime(*a) < EndTime(*b); });
    return out;
}

// Covers all buildings of the open island and includes items that have ended but are not yet
// collected.
std::vector<std::shared_ptr<ToolState>> DataWrapperTool::GetAllToolStatesById(const std::string& id) {
    Queue out;
    if (MapState* map = wrapper::CurrentMap())
        for (auto& t : map->toolStates)
            if (t && t->id == id) out.push_back(t);
    return out;
}

}  // namespace isle::data

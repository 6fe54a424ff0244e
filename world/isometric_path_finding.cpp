// Walkable grid and bounded searches of an island scene.
#include "world/isometric_path_finding.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"

namespace isle::world {

// ---- walkable grid ------------------------------------------------------------------------------

void IsometricPathFinding::InitMap() {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (!grid) {
        engine::Log::Error("IsometricPathFinding", "InitMap: no build grid in the scene");
        return;
    }
    InitMap(*grid);
}

void IsometricPathFinding::InitMap(GridBuildSystem& grid) {
    buildGrid_ = &grid;
    const engine::TileLayer* buildable = grid.buildableTileMap.get();
    if (!buildable) engine::Log::Error("IsometricPathFinding", "InitMap: no buildable layer in the scene");
    extent_ = GridExtent(buildable ? buildable->cellBounds() : engine::BoundsInt{});
    const size_t n = extent_.size();
    walkable_.assign(n, 0);
    obstacles_.assign(n, OccupantSet{});
    for (size_t i = 0; i < n; ++i)
        if (grid.buildableTileBase && TileMapExtension::GetTile(*buildable, extent_.CellOf(i)) == grid.buildableTileBase.get())
            walkable_[i] = 1;
    flags_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) RefreshFlags(i);
    nodes_.assign(n + 1, SearchNode{});
    links_.assign(n + 1, NodeLink{});
    slots_.clear();
    for (SlotSet& set : estimates_) set.Resize(n + 1);
    mark_ = 0;
}

void IsometricPathFinding::SubscribeMovableTiles(Cell cell) {
    const int64_t i = IndexOf(cell);
    if (i < 0) {
        engine::Log::Warn("IsometricPathFinding", "SubscribeMovableTiles: cell outside the map ignored");
        return;
    }
    walkable_[size_t(i)] = 1;
    obstacles_[size_t(i)] = OccupantSet{};
    RefreshFlags(size_t(i));
}

void IsometricPathFinding::SubscribeObstacle(const std::vector<Cell>& cells, GridOccupant* object) {
    for (const Cell& c : cells)
        if (const int64_t i = IndexOf(c); i >= 0 && walkable_[size_t(i)]) {
            obstacles_[size_t(i)].Add(object);
            RefreshFlags(size_t(i));
        }
}

void IsometricPathFinding::UnsubscribeObstacle(const std::vector<Cell>& cells, GridOccupant* object) {
    for (const Cell& c : cells)
        if (const int64_t i = IndexOf(c); i >= 0 && walkable_[size_t(i)]) {
            obstacles_[size_t(i)].Remove(object);
            RefreshFlags(size_t(i));
        }
}

bool IsometricPathFinding::TryGetObjectsAtTile(Cell cell, const OccupantSet*& set) const {
    const int64_t i = IndexOf(cell);
    set = (i >= 0 && walkable_[size_t(i)]) ? &obstacles_[size_t(i)] : nullptr;
    return set != nullptr;
}

bool IsometricPathFinding::IsTileMoveable(Cell cell) const {
    const int64_t i = IndexOf(cell);
    return i >= 0 && flags_[size_t(i)] == WALKABLE;
}

bool IsometricPathFinding::IsTileBruteForceMovable(Cell cell) const {
    const int64_t i = IndexOf(cell);
    return i >= 0 && walkable_[size_t(i)] && AllResources(size_t(i));
}

bool IsometricPathFinding::AllResources(size_t i) const {
    return obstacles_[i].All([](const GridOccupant& o) { return !o.name.empty() && o.name[0] == 'r'; });
}

int32_t IsometricPathFinding::ObjectCount(Cell cell) const {
    const int64_t i = IndexOf(cell);
    return (i >= 0 && walkable_[size_t(i)]) ? int32_t(obstacles_[size_t(i)].size()) : 0;
}

void IsometricPathFinding::GetFourNeighbors(Cell c) {
    neighbors = {Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}, Cell{c.x - 1, c.y}, Cell{c.x + 1, c.y}};
    for (Cell& n : neighbors)
        if (!IsTileMoveable(n)) n = INVALID;
}

void IsometricPathFinding::GetAllFourNeighbors(Cell c) {
    neighbors = {Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}, Cell{c.x - 1, c.y}, Cell{c.x + 1, c.y}};
    for (Cell& n : neighbors)
        if (!IsTileBruteForceMovable(n)) n = INVALID;
}

int32_t IsometricPathFinding::GetTotalEstimatedCost(const Node* node, Cell target) {
    if (!node) return INT32_MAX;
    return GetDistance(node->position, target) + node->G;
}

// ---- searches -----------------------------------------------------------------------------------
// The steps of a search are inlined into its loop: on a small island their calls were a tenth of it.

namespace {
int64_t OpenKey(int32_t estimate, int32_t slot) { return int64_t(estimate) * (int64_t(1) << 32) + slot; }
int32_t SlotOf(int64_t key) { return int32_t(uint32_t(uint64_t(key))); }

// Puts `key` in the hole at `pos` of a 4-ary min-heap, or higher up where its parents are larger.
void Climb(int64_t* h, size_t pos, int64_t key) {
    while (pos > 0) {
        const size_t parent = (pos - 1) / 4;
        if (h[parent] <= key) break;
        h[pos] = h[parent];
        pos = parent;
    }
    h[pos] = key;
}
}  // namespace

void IsometricPathFinding::SlotSet::Resize(size_t slots) {
    words.assign((slots + 63) >> 6, 0);
    summary.assign((words.size() + 63) >> 6, 0);
    low = 0;
}

void IsometricPathFinding::SlotSet::Clear(size_t used) {
    const size_t w = std::min(words.size(), (used + 63) >> 6);
    std::fill(words.begin(), words.begin() + ptrdiff_t(w), 0);
    std::fill(summary.begin(), summary.begin() + ptrdiff_t(std::min(summary.size(), (w + 63) >> 6)), 0);
    low = 0;
}

[[gnu::always_inline]] inline void IsometricPathFinding::SlotSet::Insert(int32_t slot) {
    const size_t w = size_t(slot) >> 6, s = w >> 6;
    words[w] |= uint64_t(1) << (slot & 63);
    summary[s] |= uint64_t(1) << (w & 63);
    low = std::min(low, s);
}

[[gnu::always_inline]] inline int32_t IsometricPathFinding::SlotSet::PopLowest() {
    for (size_t s = low; s < summary.size(); ++s) {
        if (!summary[s]) continue;
        low = s;
        const size_t w = s * 64 + size_t(__builtin_ctzll(summary[s]));
        const int32_t slot = int32_t(w * 64 + size_t(__builtin_ctzll(words[w])));
        words[w] &= words[w] - 1;
        if (!words[w]) summary[s] &= summary[s] - 1;
        return slot;
    }
    low = summary.size();
    return -1;
}

template <bool ThroughResources>
[[gnu::always_inline]] inline void IsometricPathFinding::Queue(int64_t key) {
    if (ThroughResources || !bySets_) {
        PushKey(key);
    } else {
        const int32_t estimate = int32_t(key >> 32);
        estimates_[lowSet_ ^ int(estimate != lowEstimate_)].Insert(SlotOf(key));
    }
}

// Every queued key is the lowest estimate or two more, so the heap's keys all go into the two sets.
void IsometricPathFinding::MoveHeapToSets() {
    const int64_t lowest = std::min(held_, heap_.front());
    lowEstimate_ = int32_t(lowest >> 32);
    lowSet_ = 0;
    bySets_ = true;
    if (held_ != NO_KEY) heap_.push_back(held_);
    held_ = NO_KEY;
    for (const int64_t key : heap_) Queue<false>(key);
    heap_.clear();
}

template <bool ThroughResources>
[[gnu::always_inline]] inline void IsometricPathFinding::OpenNode(int32_t node, Cell cell, int32_t G, int32_t parent, Cell target) {
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = int32_t(slots_.size());
        slots_.push_back({});
    }
    nodes_[size_t(node)] = {mark_, G};
    links_[size_t(node)] = {parent, slot};
    const int64_t key = OpenKey(GetDistance(cell, target) + G, slot);
    slots_[size_t(slot)] = {key, cell};
    Queue<ThroughResources>(key);
}

// The smallest key pushed since the last pop waits beside the heap: a search heading for its target
// mostly selects a node it has just opened, and then that node costs no heap work at all.
[[gnu::always_inline]] inline void IsometricPathFinding::PushKey(int64_t key) {
    if (key < held_) std::swap(key, held_);
    if (key != NO_KEY) HeapPush(key);
}

// A changed key is pushed again rather than moved, so nothing tracks where an entry sits; the old entry
// no longer matches its slot and is dropped when it surfaces. 4-ary: half the levels of a binary heap.
[[gnu::always_inline]] inline void IsometricPathFinding::HeapPush(int64_t key) {
    heap_.push_back(key);
    Climb(heap_.data(), heap_.size() - 1, key);
}

// The hole left by the top walks down to a leaf along the smallest child, picked without branches (those
// compares are coin flips a predictor loses), and the last entry climbs back from there, rarely far.
int64_t IsometricPathFinding::HeapPop() {
    int64_t* h = heap_.data();
    const int64_t top = h[0];
    const int64_t last = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    if (n == 0) return top;
    size_t pos = 0;
    for (;;) {
        const size_t c = 4 * pos + 1;
        if (c + 3 < n) {
            // Values ride along with their indices, so each level waits for one load only.
            const int64_t a = h[c], b = h[c + 1], d = h[c + 2], e = h[c + 3];
            const size_t lo = c + size_t(b < a), hi = c + 2 + size_t(e < d);
            const int64_t vlo = std::min(a, b), vhi = std::min(d, e);
            const size_t m = lo + ((hi - lo) & (size_t(0) - size_t(vhi < vlo)));
            h[pos] = std::min(vlo, vhi);
            pos = m;
            continue;
        }
        if (c < n) {
            size_t m = c;
            for (size_t k = c + 1; k < n; ++k)
                if (h[k] < h[m]) m = k;
            h[pos] = h[m];
            pos = m;
        }
        break;
    }
    Climb(h, pos, last);
    return top;
}

template <bool ThroughResources>
[[gnu::always_inline]] inline bool IsometricPathFinding::PopBestOpenNode(Cell& cell) {
    for (;;) {
        int64_t top;
        if (!ThroughResources && !bySets_ && heap_.size() > SETS_PAST) MoveHeapToSets();
        if (!ThroughResources && bySets_) {
            int32_t slot = estimates_[lowSet_].PopLowest();
            if (slot < 0) {
                // The lower set is spent: the higher one is now the lowest, and the next step's higher.
                lowSet_ ^= 1;
                lowEstimate_ += 2;
                slot = estimates_[lowSet_].PopLowest();
                if (slot < 0) return false;
            }
            top = OpenKey(lowEstimate_, slot);
        } else if (held_ != NO_KEY && (heap_.empty() || held_ < heap_.front())) {
            top = held_;
            held_ = NO_KEY;
        } else if (!heap_.empty()) {
            top = HeapPop();
        } else {
            return false;
        }
        const int32_t slot = SlotOf(top);
        OpenSlot& open = slots_[size_t(slot)];
        if (open.key != top) continue;  // left behind by a changed key
        open.key = FREE_KEY;
        freeSlots_.push_back(slot);
        cell = open.cell;
        return true;
    }
}

const std::vector<Cell>& IsometricPathFinding::BuildPath(int32_t last) {
    path_.clear();
    // Parents always point at nodes closed earlier, so the walk ends at the start; the bound is a backstop.
    for (int32_t i = last; i >= 0 && path_.size() <= links_.size(); i = links_[size_t(i)].parent)
        path_.push_back(CellOf(i));
    return path_;
}

template <bool ThroughResources>
const std::vector<Cell>& IsometricPathFinding::Search(Cell start, Cell target) {
    if (maximumLoopCount < 1 || nodes_.empty()) return noPath_;
    if (mark_ > UINT32_MAX - 4) {  // about to wrap: forget every old mark
        for (SearchNode& n : nodes_) n.mark = 0;
        mark_ = 0;
    }
    mark_ += 2;
    const uint32_t open = mark_, closed = mark_ + 1;
    heap_.clear();
    held_ = NO_KEY;
    if (bySets_) {
        for (SlotSet& set : estimates_) set.Clear(slots_.size());  // the slots the last search used
        bySets_ = false;
    }
    slots_.clear();
    freeSlots_.clear();
    searchStart_ = start;
    OpenNode<ThroughResources>(NodeOf(start), start, 0, -1, target);

    for (int32_t iteration = 0; iteration < maximumLoopCount; ++iteration) {
        Cell selPos;
        if (!PopBestOpenNode<ThroughResources>(selPos)) return noPath_;
        const int32_t sel = NodeOf(selPos);
        if (selPos == target) return BuildPath(sel);
        nodes_[size_t(sel)].mark = closed;
        const int32_t selG = nodes_[size_t(sel)].G;

        // Above, below, left, right: the order of GetFourNeighbors.
        const Cell around[4] = {{selPos.x, selPos.y + 1}, {selPos.x, selPos.y - 1}, {selPos.x - 1, selPos.y}, {selPos.x + 1, selPos.y}};
        // A cell on the map finds its neighbours' slots by stepping from its own, without a multiply.
        int64_t at[4];
        if (sel < int32_t(flags_.size())) {
            const int64_t ix = int64_t(selPos.x) - extent_.offsetX, iy = int64_t(selPos.y) - extent_.offsetY;
            const int64_t h = extent_.height;
            at[0] = iy + 1 < h ? sel + 1 : -1;
            at[1] = iy > 0 ? sel - 1 : -1;
            at[2] = ix > 0 ? sel - h : -1;
            at[3] = ix + 1 < extent_.width ? sel + h : -1;
        } else {
            for (int k = 0; k < 4; ++k) at[k] = IndexOf(around[k]);
        }
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const Cell& n = around[k];
            const int64_t i = at[k];
            if (i < 0) continue;
            const uint8_t f = flags_[size_t(i)];
            int32_t enterCost = 1;
            if (f != WALKABLE) {
                if (!ThroughResources || f != (WALKABLE | HAS_OBJECTS) || !AllResources(size_t(i))) continue;
                enterCost = 1 + RESOURCE_STEP_COST * int32_t(obstacles_[size_t(i)].size());
            }
            SearchNode& other = nodes_[size_t(i)];
            if (other.mark == closed) {
                if (other.G < selG) {
                    const int32_t ownCost = ThroughResources ? 1 + RESOURCE_STEP_COST * ObjectCount(selPos) : 1;
                    other.G = selG - ownCost;
                    links_[size_t(sel)].parent = int32_t(i);
                }
            } else if (other.mark != open) {
                OpenNode<ThroughResources>(int32_t(i), n, selG + enterCost, sel, target);
            } else if (other.G > selG) {
                // Re-parented even when G stays the same; through resources G may even rise.
                NodeLink& link = links_[size_t(i)];
                link.parent = sel;
                other.G = selG + enterCost;
                const int64_t key = OpenKey(GetDistance(n, target) + other.G, link.slot);
                if (OpenSlot& slot = slots_[size_t(link.slot)]; slot.key != key) {
                    slot.key = key;
                    Queue<ThroughResources>(key);
                }
            }
        }
    }
    return noPath_;
}

const std::vector<Cell>& IsometricPathFinding::FindIsometricPath(Cell start, Cell target) {
    if (!IsTileMoveable(target) || !IsTileMoveable(start)) return noPath_;
    return Search<false>(start, target);
}

const std::vector<Cell>& IsometricPathFinding::FindIsometricPathThroughObstacle(Cell start, Cell target) {
    return Search<true>(start, target);
}

// ---- free areas and distances -------------------------------------------------------------------

bool IsometricPathFinding::IsPositionEmpty(Cell position, engine::Vec2Int size) const {
    const GridBuildSystem* grid = buildGrid_.get();
    if (!grid) return false;
    for (int32_t dx = 0; dx < size.x; ++dx)
        for (int32_t dy = 0; dy < size.y; ++dy)
            if (!grid->IsTilePlaceable({position.x + dx, position.y + dy})) return false;
    return true;
}

bool IsometricPathFinding::FindEmptyPosition(Cell startPos, engine::Vec2Int size, int32_t range, Cell& emptyPos) const {
    emptyPos = startPos;
    if (size.x > range || size.y > range) return false;
    std::vector<Cell> candidates;
    for (int32_t i = size.x / 2 - range; i <= range - size.x / 2; ++i)
        for (int32_t j = size.y / 2 - range; j <= range - size.y / 2; ++j)
            candidates.push_back({startPos.x + i, startPos.y + j});
    for (const Cell& c : SortBoundByCenterDistance(candidates, startPos)) {
        if (IsPositionEmpty(c, size)) {
            emptyPos = c;
            return true;
        }
    }
    return false;
}

std::vector<Cell> IsometricPathFinding::SortBoundByCenterDistance(const std::vector<Cell>& cells, Cell center) {
    int32_t largest = 0;
    for (const Cell& c : cells) largest = std::max(largest, GetRadiusDistance(c, center));
    std::vector<std::vector<Cell>> rings(size_t(largest) + 1);
    for (const Cell& c : cells) rings[size_t(GetRadiusDistance(c, center))].push_back(c);
    std::vector<Cell> sorted;
    sorted.reserve(cells.size());
    for (const auto& ring : rings) sorted.insert(sorted.end(), ring.begin(), ring.end());
    return sorted;
}

int32_t IsometricPathFinding::GetRadiusDistance(Cell a, Cell b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

int32_t IsometricPathFinding::GetDistance(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

}  // namespace isle::world

// IsometricPathFinding: the island's walkable grid and the searches over it. A bounded four-neighbour
// A* (plain, and through resources at a high price), the nearest free area on the build grid, and the
// two distance measures. Ties are broken exactly as the game always has: lowest estimate, then the open
// node's slot (a freed slot is the next one reused), which a heap keyed by (estimate, slot) reproduces,
// and so do, in the plain search, two sets of slots by estimate.
#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/scene_singleton.h"
#include "world/grid_build_system.h"
#include "world/grid_extent.h"
#include "world/occupant_set.h"
#include "world/tile_map_extension.h"

namespace isle::world {

class IsometricPathFinding : public engine::SceneSingleton<IsometricPathFinding> {
public:
    static constexpr int32_t DEFAULT_MAXIMUM_LOOP_COUNT = 20000;
    static constexpr Cell INVALID{9999, 9999};
    static constexpr int32_t RESOURCE_STEP_COST = 50;  // per object on an entered cell, through resources

    struct Node {
        Cell position;
        int32_t G = 0;
        const Node* parentNode = nullptr;
    };

    int32_t maximumLoopCount = DEFAULT_MAXIMUM_LOOP_COUNT;
    std::array<Cell, 4> neighbors{INVALID, INVALID, INVALID, INVALID};

    // Walkable where the build grid carries its buildable tile; every cell starts free. Runs right
    // after the build grid's InitMap (the scene's grid, or the one given).
    void InitMap();
    void InitMap(GridBuildSystem& grid);
    void SubscribeMovableTiles(Cell cell);
    void SubscribeObstacle(const std::vector<Cell>& cells, GridOccupant* object);
    void UnsubscribeObstacle(const std::vector<Cell>& cells, GridOccupant* object);

    bool TryGetObjectsAtTile(Cell cell, const OccupantSet*& set) const;
    bool IsTileMoveable(Cell cell) const;
    bool IsTileBruteForceMovable(Cell cell) const;
    // Fill `neighbors` with above, below, left, right of the cell; cells that cannot be entered read INVALID.
    void GetFourNeighbors(Cell cell);
    void GetAllFourNeighbors(Cell cell);
    static int32_t GetTotalEstimatedCost(const Node* node, Cell target);

    // Callers pass the destination as `start` and the walker's cell as `target`: the list then runs from
    // the walker's cell to the destination. A found path is the finder's one shared list, valid until the
    // next successful search; no path is an empty list (the shared one is left alone).
    const std::vector<Cell>& FindIsometricPath(Cell start, Cell target);
    const std::vector<Cell>& FindIsometricPathThroughObstacle(Cell start, Cell target);

    bool FindEmptyPosition(Cell startPos, engine::Vec2Int size, int32_t range, Cell& emptyPos) const;
    bool IsPositionEmpty(Cell position, engine::Vec2Int size) const;
    static std::vector<Cell> SortBoundByCenterDistance(const std::vector<Cell>& cells, Cell center);
    static int32_t GetRadiusDistance(Cell a, Cell b);
    static int32_t GetDistance(Cell a, Cell b);

    int32_t offsetMapX() const { return extent_.offsetX; }
    int32_t offsetMapY() const { return extent_.offsetY; }

private:
    // A search's node lives in the slot of its cell (the start, which may lie off the map, in one extra
    // slot at the end). What every neighbour test reads is kept apart from the links, in 8 bytes: the
    // mark is this search's `mark_` while open, `mark_ + 1` once closed, anything else from older ones.
    struct SearchNode {
        uint32_t mark = 0;
        int32_t G = 0;
    };
    struct NodeLink {
        int32_t parent = -1;
        int32_t slot = -1;  // open-map slot while open
    };
    // An open-map slot: the key its node is queued under now (FREE_KEY when the slot is free), so a heap
    // entry left behind by a changed key is told apart and skipped.
    struct OpenSlot {
        int64_t key;
        Cell cell;
    };
    static constexpr int64_t FREE_KEY = -1;        // its low half is a slot no search reaches
    static constexpr int64_t NO_KEY = INT64_MAX;   // likewise
    enum : uint8_t { WALKABLE = 1, HAS_OBJECTS = 2 };

    int64_t IndexOf(Cell cell) const { return extent_.IndexOf(cell); }
    int32_t ObjectCount(Cell cell) const;
    void RefreshFlags(size_t i) {
        flags_[i] = uint8_t((walkable_[i] ? WALKABLE : 0) | (obstacles_[i].empty() ? 0 : HAS_OBJECTS));
    }
    bool AllResources(size_t i) const;
    int32_t NodeOf(Cell cell) const {
        const int64_t i = IndexOf(cell);
        return i >= 0 ? int32_t(i) : int32_t(flags_.size());
    }
    Cell CellOf(int32_t node) const { return node == int32_t(flags_.size()) ? searchStart_ : extent_.CellOf(size_t(node)); }

    // Open slots of one estimate, the lowest found through a word per 64 words. Sized for a slot per
    // node, as a search opens each node once.
    struct SlotSet {
        std::vector<uint64_t> words, summary;
        size_t low = 0;  // no summary word below is set
        void Resize(size_t slots);
        void Clear(size_t used);  // every slot below `used` is out
        void Insert(int32_t slot);
        int32_t PopLowest();  // -1 when empty
    };

    template <bool ThroughResources>
    const std::vector<Cell>& Search(Cell start, Cell target);
    template <bool ThroughResources>
    void OpenNode(int32_t node, Cell cell, int32_t G, int32_t parent, Cell target);
    template <bool ThroughResources>
    bool PopBestOpenNode(Cell& cell);  // false when none is open
    template <bool ThroughResources>
    void Queue(int64_t key);
    void PushKey(int64_t key);
    void HeapPush(int64_t key);
    int64_t HeapPop();
    const std::vector<Cell>& BuildPath(int32_t last);

    engine::Ref<GridBuildSystem> buildGrid_;
    GridExtent extent_;
    std::vector<uint8_t> walkable_;        // a cell without a set cannot be walked
    std::vector<OccupantSet> obstacles_;   // by extent_.IndexOf

    std::vector<Cell> path_;
    const std::vector<Cell> noPath_;

    // WALKABLE | HAS_OBJECTS, what the searches read. Refreshed whenever a cell's set changes, so an
    // object destroyed without leaving keeps blocking until its cell is next touched (never read, though).
    std::vector<uint8_t> flags_;

    // Search scratch, kept between searches only to spare allocations.
    std::vector<SearchNode> nodes_;  // one per cell, plus the off-map start
    std::vector<NodeLink> links_;    // likewise
    uint32_t mark_ = 0;
    Cell searchStart_;
    std::vector<int64_t> heap_;  // 4-ary min-heap of keys: estimate in the high half, slot in the low
    int64_t held_ = NO_KEY;      // the smallest key pushed since the last pop, kept out of the heap
    std::vector<OpenSlot> slots_;
    std::vector<int32_t> freeSlots_;
    // The plain search can queue by estimate alone: each step changes the cost by one and the Manhattan
    // estimate by one either way, so every key it queues is the selected estimate or two more. Once the
    // heap is deep, two sets of slots replace it; the lowest slot of the lower set is the heap's next pick.
    static constexpr size_t SETS_PAST = 256;  // heap entries
    void MoveHeapToSets();
    SlotSet estimates_[2];
    bool bySets_ = false;
    int32_t lowEstimate_ = 0;
    int lowSet_ = 0;
};

}  // namespace isle::world

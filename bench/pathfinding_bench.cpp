// Path finding on islands of 64 and 256 cells a side with a third of the cells taken by clustered
// obstacles: near, far and unreachable targets, each beside a plain binary-heap A* on the same grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <queue>
#include <random>
#include <vector>

#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"

namespace {

using isle::world::Cell;
using isle::world::GridBound;
using isle::world::GridBuildSystem;
using isle::world::GridOccupant;
using isle::world::IsometricPathFinding;
using isle::world::TileMapExtension;

// Times the path finder and a reference search over the same obstacle layouts. An Island fills the
// grid and the finder, scatters obstacles, mirrors the walkable cells into a flat array for the
// reference, and picks the end cells. IslandOf keeps one Island per size for every benchmark to
// share, Ends turns a query kind into two cells, and each benchmark reports the length of its last
// path as a counter.
struct Island {
    isle::engine::TilePtr buildable = std::make_shared<const isle::engine::TileBase>(isle::engine::TileBase{"buildable", ""});
    isle::engine::TileLayer layer;
    GridBuildSystem grid;
    IsometricPathFinding finder;
    // The grid and the finder receive pointers to these occupants, so they sit in a deque, whose
    // emplace_back leaves existing elements in place.
    std::deque<GridOccupant> objects;
    int32_t n = 0;
    std::vector<uint8_t> free;  // for the reference search, x * n + y
    Cell nearA, nearB, farA, farB, boxed;

    explicit Island(int32_t size) : n(size) {
        grid.buildableTileBase = buildable;
        grid.buildableTileMap = &layer;
        grid.OnRegistration();
        for (int32_t x = 0; x < n; ++x)
            for (int32_t y = 0; y < n; ++y) TileMapExtension::SetTile(layer, {x, y}, buildable);
        grid.InitMap();
        finder.InitMap(grid);
        // Clusters: random blobs of 4..40 cells grown from a seed until a third of the island is taken.
        std::mt19937 rng{uint32_t(size)};
        std::vector<uint8_t> blocked(size_t(n) * size_t(n), 0);
        int64_t count = 0;
        // Rounded down: 1,365 of 4,096 cells for a side of 64, and 21,845 of 65,536 for 256.
        const int64_t goal = int64_t(n) * n / 3;
        while (count < goal) {
            Cell c{int32_t(rng() % uint32_t(n)), int32_t(rng() % uint32_t(n))};
            // A blob is a random walk of 4 to 40 steps. A step onto a taken cell uses up a step
            // without adding to count, so a blob may come out smaller; the second condition stops
            // the walk exactly at the goal.
            for (int k = 4 + int(rng() % 37); k > 0 && count < goal; --k) {
                uint8_t& b = blocked[size_t(c.x) * size_t(n) + size_t(c.y)];
                if (!b) { b = 1; ++count; }
                const int dir = int(rng() % 4);
                // Directions 0 and 1 move x up or down, 2 and 3 move y. At an edge the clamp keeps
                // the walk where it is.
                c.x = std::clamp(c.x + (dir == 0) - (dir == 1), 0, n - 1);
                c.y = std::clamp(c.y + (dir == 2) - (dir == 3), 0, n - 1);
            }
        }
        for (int32_t x = 0; x < n; ++x)
            for (int32_t y = 0; y < n; ++y)
                if (blocked[size_t(x) * size_t(n) + size_t(y)]) {
                    GridOccupant* o = &objects.emplace_back("b_rock");
                    finder.SubscribeObstacle({{x, y}}, o);
                    grid.SubscribeOccupiedTiles(GridBound{{x, y}, {1, 1}}, o);
                }
        // Read back from the finder instead of copied from blocked, so the reference search walks
        // just the cells the finder calls moveable.
        free.assign(size_t(n) * size_t(n), 0);
        for (int32_t x = 0; x < n; ++x)
            for (int32_t y = 0; y < n; ++y) free[size_t(x) * size_t(n) + size_t(y)] = finder.IsTileMoveable({x, y});
        // Every end lies in the largest connected area: far ends near opposite corners, near ends ~10 apart.
        const std::vector<uint8_t> area = LargestArea();
        farA = NearestIn(area, {1, 1});
        farB = NearestIn(area, {n - 2, n - 2});
        nearA = NearestIn(area, {n / 2, n / 2});
        nearB = NearestIn(area, {n / 2 + 5, n / 2 + 5});
        // Unreachable: a free cell walled in by four buildings, far from the destination.
        boxed = {n - 3, n - 3};
        // With a side of 64 the boxed cell is (61, 61) and its walls are (61, 62), (61, 60), (60,
        // 61) and (62, 61). Neighbours that are already blocked need no new occupant, and free is
        // updated with each wall to stay in step with the finder.
        for (Cell c : {Cell{n - 3, n - 2}, Cell{n - 3, n - 4}, Cell{n - 4, n - 3}, Cell{n - 2, n - 3}})
            if (finder.IsTileMoveable(c)) {
                GridOccupant* o = &objects.emplace_back("b_wall");
                finder.SubscribeObstacle({c}, o);
                free[size_t(c.x) * size_t(n) + size_t(c.y)] = 0;
            }
        // An obstacle may already cover the boxed cell; it is opened again so that the target is
        // itself walkable and only its surroundings cut it off.
        if (!finder.IsTileMoveable(boxed)) {
            finder.SubscribeMovableTiles(boxed);
            free[size_t(boxed.x) * size_t(n) + size_t(boxed.y)] = 1;
        }
    }

    // Flood fills each four-connected region of free cells with its own label, then returns a mask
    // of the biggest; on a tie the region found first wins.
    std::vector<uint8_t> LargestArea() const {
        std::vector<int32_t> label(free.size(), -1);
        std::vector<size_t> sizes;
        for (size_t s = 0; s < free.size(); ++s) {
            if (!free[s] || label[s] >= 0) continue;
            const int32_t id = int32_t(sizes.size());
            size_t count = 0;
            std::vector<size_t> stack{s};
            // Cells are labelled when pushed, not when popped, so none enters the stack twice and
            // the count is exact.
            label[s] = id;
            while (!stack.empty()) {
                const size_t p = stack.back();
                stack.pop_back();
                ++count;
                // Undoes x * n + y: with n = 64, index 130 is cell (2, 2).
                const int32_t x = int32_t(p / size_t(n)), y = int32_t(p % size_t(n));
                for (Cell q : {Cell{x, y + 1}, Cell{x, y - 1}, Cell{x - 1, y}, Cell{x + 1, y}}) {
                    if (q.x < 0 || q.y < 0 || q.x >= n || q.y >= n) continue;
                    const size_t i = size_t(q.x) * size_t(n) + size_t(q.y);
                    if (free[i] && label[i] < 0) { label[i] = id; stack.push_back(i); }
                }
            }
            sizes.push_back(count);
        }
        // With no free cell, sizes is empty and best is 0, which no label equals, so the mask is
        // all zeros.
        const int32_t best = int32_t(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
        std::vector<uint8_t> in(free.size(), 0);
        for (size_t i = 0; i < free.size(); ++i) in[i] = label[i] == best;
        return in;
    }

    // Scans the whole grid. The strict comparison keeps the first of equally near cells in x, then
    // y order, and an empty area gives back c unchanged.
    Cell NearestIn(const std::vector<uint8_t>& area, Cell c) const {
        Cell best = c;
        int32_t bestD = INT32_MAX;
        for (int32_t x = 0; x < n; ++x)
            for (int32_t y = 0; y < n; ++y)
                if (area[size_t(x) * size_t(n) + size_t(y)] && IsometricPathFinding::GetDistance({x, y}, c) < bestD) {
                    bestD = IsometricPathFinding::GetDistance({x, y}, c);
                    best = {x, y};
                }
        return best;
    }
};

// Builds an island on the first request for its size. An Island hands out the address of its own
// layer, so it must not move; the deque constructs it in place and keeps earlier references valid.
Island& IslandOf(int32_t size) {
    static std::deque<Island> islands;
    for (Island& i : islands)
        if (i.n == size) return i;
    return islands.emplace_back(size);
}

// Textbook A*: binary heap with stale entries skipped, Manhattan estimate, same cap on selections.
size_t ReferenceAStar(const Island& is, Cell start, Cell target, int32_t cap) {
    const int32_t n = is.n;
    // Static so that repeated calls reuse the storage; the assigns below wipe the previous
    // search's values.
    static std::vector<int32_t> g;
    static std::vector<int32_t> parent;
    static std::vector<uint8_t> closed;
    g.assign(size_t(n) * size_t(n), INT32_MAX);
    parent.assign(g.size(), -1);
    closed.assign(g.size(), 0);
    using Entry = std::pair<int32_t, int32_t>;  // (f, cell index)
    // std::greater puts the lowest f on top, and equal f falls to the lower cell index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto idx = [n](Cell c) { return c.x * n + c.y; };
    const int32_t s = idx(start), t = idx(target);
    g[size_t(s)] = 0;
    open.push({IsometricPathFinding::GetDistance(start, target), s});
    for (int32_t it = 0; it < cap && !open.empty();) {
        const auto [f, cur] = open.top();
        open.pop();
        // Skipped before it is incremented, so stale entries do not count towards the cap.
        if (closed[size_t(cur)]) continue;
        ++it;
        if (cur == t) {
            size_t len = 0;
            // Follows parents back to the start, whose parent is -1. Both ends are counted, so a
            // start equal to the target gives 1.
            for (int32_t p = cur; p >= 0; p = parent[size_t(p)]) ++len;
            return len;
        }
        closed[size_t(cur)] = 1;
        const Cell c{cur / n, cur % n};
        for (Cell q : {Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}, Cell{c.x - 1, c.y}, Cell{c.x + 1, c.y}}) {
            if (q.x < 0 || q.y < 0 || q.x >= n || q.y >= n) continue;
            const int32_t qi = idx(q);
            if (!is.free[size_t(qi)] || closed[size_t(qi)]) continue;
            const int32_t ng = g[size_t(cur)] + 1;
            if (ng < g[size_t(qi)]) {
                g[size_t(qi)] = ng;
                parent[size_t(qi)] = cur;
                // The heap cannot lower an existing entry, so a better one is added; the older one
                // surfaces later and is dropped by the closed check.
                open.push({ng + IsometricPathFinding::GetDistance(q, target), qi});
            }
        }
    }
    // Zero means the open cells ran out or the cap was reached; a found path is at least 1 long.
    return 0;
}

enum Query { Near, Far, Unreachable };

// Unreachable starts from the same cell as Far, so the two differ only in their target.
std::pair<Cell, Cell> Ends(const Island& is, Query q) {
    switch (q) {
        case Near: return {is.nearA, is.nearB};
        case Far: return {is.farA, is.farB};
        default: return {is.farA, is.boxed};
    }
}

template <Query Q>
void BM_Path(benchmark::State& state) {
    // Fetched before the loop, so building the island is not timed.
    Island& is = IslandOf(int32_t(state.range(0)));
    const auto [a, b] = Ends(is, Q);
    size_t len = 0;
    for (auto _ : state) {
        len = is.finder.FindIsometricPath(a, b).size();
        benchmark::DoNotOptimize(len);
    }
    state.counters["path"] = double(len);
}

template <Query Q>
void BM_PathReference(benchmark::State& state) {
    Island& is = IslandOf(int32_t(state.range(0)));
    const auto [a, b] = Ends(is, Q);
    size_t len = 0;
    for (auto _ : state) {
        // Takes its cap from the finder's own default constant.
        len = ReferenceAStar(is, a, b, IsometricPathFinding::DEFAULT_MAXIMUM_LOOP_COUNT);
        benchmark::DoNotOptimize(len);
    }
    state.counters["path"] = double(len);
}

// Uses the far pair only, with no reference search beside it.
void BM_PathThroughResources(benchmark::State& state) {
    Island& is = IslandOf(int32_t(state.range(0)));
    const auto [a, b] = Ends(is, Far);
    size_t len = 0;
    for (auto _ : state) {
        len = is.finder.FindIsometricPathThroughObstacle(a, b).size();
        benchmark::DoNotOptimize(len);
    }
    state.counters["path"] = double(len);
}

// Each Arg arrives as state.range(0), the island's side in cells.
void Sizes(benchmark::internal::Benchmark* b) { b->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_Path<Near>)->Name("BM_PathNear")->Apply(Sizes);
BENCHMARK(BM_PathReference<Near>)->Name("BM_PathNearReference")->Apply(Sizes);
BENCHMARK(BM_Path<Far>)->Name("BM_PathFar")->Apply(Sizes);
BENCHMARK(BM_PathReference<Far>)->Name("BM_PathFarReference")->Apply(Sizes);
BENCHMARK(BM_Path<Unreachable>)->Name("BM_PathUnreachable")->Apply(Sizes);
BENCHMARK(BM_PathReference<Unreachable>)->Name("BM_PathUnreachableReference")->Apply(Sizes);
BENCHMARK(BM_PathThroughResources)->Apply(Sizes);

}  // namespace

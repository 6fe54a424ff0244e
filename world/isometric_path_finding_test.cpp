// Searches on hand-drawn islands, and the fast search checked against a word-for-word slow one.
#include "world/isometric_path_finding.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>

#include "world/test_island.h"

namespace isle::world {
namespace {

using testing::TestIsland;
using Path = std::vector<Cell>;

// The search as the game describes it: open nodes in slots (last freed, first reused), every selection
// a walk over all slots. Slow, obvious, and the yardstick for the heap version.
Path SlowSearch(const IsometricPathFinding& f, Cell start, Cell target, bool through, int32_t cap) {
    struct N { Cell pos; int32_t G; N* parent; };
    std::vector<std::unique_ptr<N>> owned;
    std::vector<N*> slots;  // nullptr = free slot
    std::vector<size_t> freed;
    std::map<Cell, N*> open, closed;
    auto count = [&](Cell c) {
        const OccupantSet* s = nullptr;
        return f.TryGetObjectsAtTile(c, s) ? int32_t(s->size()) : 0;
    };
    auto enterable = [&](Cell c) { return through ? f.IsTileBruteForceMovable(c) : f.IsTileMoveable(c); };
    auto addOpen = [&](N* n) {
        open[n->pos] = n;
        if (!freed.empty()) { slots[freed.back()] = n; freed.pop_back(); }
        else slots.push_back(n);
    };
    if (!through && (!f.IsTileMoveable(target) || !f.IsTileMoveable(start))) return {};
    owned.push_back(std::make_unique<N>(N{start, 0, nullptr}));
    addOpen(owned.back().get());
    for (int32_t it = 0; it < cap; ++it) {
        if (open.empty()) return {};
        N* sel = nullptr;
        int64_t best = INT32_MAX;
        size_t selSlot = 0;
        for (size_t s = 0; s < slots.size(); ++s) {
            if (!slots[s]) continue;
            const int64_t cost = IsometricPathFinding::GetDistance(slots[s]->pos, target) + slots[s]->G;
            if (cost < best) { best = cost; sel = slots[s]; selSlot = s; }
        }
        if (sel->pos == target) {
            Path p;
            for (N* n = sel; n; n = n->parent) p.push_back(n->pos);
            return p;
        }
        closed.emplace(sel->pos, sel);
        open.erase(sel->pos);
        slots[selSlot] = nullptr;
        freed.push_back(selSlot);
        const Cell c = sel->pos;
        for (Cell n : {Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}, Cell{c.x - 1, c.y}, Cell{c.x + 1, c.y}}) {
            if (!enterable(n)) continue;
            const int32_t step = through ? 1 + 50 * count(n) : 1;
            if (auto cl = closed.find(n); cl != closed.end() && cl->second->G < sel->G) {
                cl->second->G = sel->G - (through ? 1 + 50 * count(c) : 1);
                sel->parent = cl->second;
            } else if (auto op = open.find(n); op != open.end() && op->second->G > sel->G) {
                op->second->parent = sel;
                op->second->G = sel->G + step;
            } else if (cl == closed.end() && op == open.end()) {
                owned.push_back(std::make_unique<N>(N{n, sel->G + step, sel}));
                addOpen(owned.back().get());
            }
        }
    }
    return {};
}

// ---- plain search -------------------------------------------------------------------------------

TEST(IsometricPathFinding, TiesOnAnOpenGridFollowTheSlotOrder) {
    TestIsland island({"..T",
                       "...",
                       "S.."});
    // Every open node estimates 4; the slot freed by each selection goes to its upper neighbour, so the
    // search climbs first and then walks right.
    const Path& p = island.finder.FindIsometricPath(island['S'], island['T']);
    EXPECT_EQ(p, (Path{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(p, SlowSearch(island.finder, island['S'], island['T'], false, 20000));
}

TEST(IsometricPathFinding, GoesAroundObstaclesOnNegativeCells) {
    TestIsland island({"......",
                       ".oooo.",
                       "S#..#T",
                       ".oooo.",
                       "......"},
                      {-3, -2});
    const Path& p = island.finder.FindIsometricPath(island['S'], island['T']);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), island['T']);
    EXPECT_EQ(p.back(), island['S']);
    EXPECT_EQ(p.size(), 10u);  // two steps out, five across, two back, both ends included
    for (size_t i = 0; i + 1 < p.size(); ++i) EXPECT_EQ(IsometricPathFinding::GetDistance(p[i], p[i + 1]), 1);
    for (const Cell& c : p) EXPECT_TRUE(island.finder.IsTileMoveable(c));
    EXPECT_EQ(p, SlowSearch(island.finder, island['S'], island['T'], false, 20000));
}

TEST(IsometricPathFinding, EndsThatAreNotFreeOrUnreachableGiveNoPath) {
    TestIsland island({"S.o.",
                       "..r.",
                       "....",
                       "ooo.",
                       "T.o."});
    auto& f = island.finder;
    EXPECT_TRUE(f.FindIsometricPath(island['S'], island['T']).empty());   // T walled in
    EXPECT_TRUE(f.FindIsometricPath(island['S'], {2, 4}).empty());        // ends on a building
    EXPECT_TRUE(f.FindIsometricPath({2, 3}, island['S']).empty());        // starts on a resource
    EXPECT_TRUE(f.FindIsometricPath(island['S'], {-1, 4}).empty());       // off the map
    EXPECT_EQ(f.FindIsometricPath(island['S'], island['S']), (Path{island['S']}));
}

TEST(IsometricPathFinding, TheIterationCapCountsSelections) {
    TestIsland island({"S....T"});
    auto& f = island.finder;
    // Reaching T five cells away selects six nodes, the last being T itself.
    f.maximumLoopCount = 5;
    EXPECT_TRUE(f.FindIsometricPath(island['S'], island['T']).empty());
    f.maximumLoopCount = 6;
    EXPECT_EQ(f.FindIsometricPath(island['S'], island['T']).size(), 6u);
    f.maximumLoopCount = 0;
    EXPECT_TRUE(f.FindIsometricPath(island['S'], island['S']).empty());
}

TEST(IsometricPathFinding, UnreachableTargetOnALargeIslandStopsAtTheCap) {
    // 200 x 200 open cells with the walker boxed in: the search gives up after 20,000 selections.
    std::vector<std::string> rows(200, std::string(200, '.'));
    rows[100].replace(98, 3, ".o.");
    rows[99].replace(98, 3, "oTo");
    rows[98].replace(98, 3, ".o.");
    rows[199][0] = 'S';
    TestIsland island(rows);
    EXPECT_TRUE(island.finder.FindIsometricPath(island['S'], island['T']).empty());
}

TEST(IsometricPathFinding, TheResultIsOneSharedListThatOnlySuccessReplaces) {
    TestIsland island({"A..B",
                       "....",
                       "o..C"});
    auto& f = island.finder;
    const Path& first = f.FindIsometricPath(island['A'], island['B']);
    EXPECT_EQ(first.front(), island['B']);  // walker's cell first
    EXPECT_EQ(first.back(), island['A']);   // destination last
    const Path& failed = f.FindIsometricPath(island['A'], {0, 0});
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(first.front(), island['B']);  // a failure leaves the shared list alone
    const Path& second = f.FindIsometricPath(island['A'], island['C']);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.front(), island['C']);
}

// ---- through resources --------------------------------------------------------------------------

// S and T two cells apart with one middle cell; the only other way is a loop of height h round a wall.
std::vector<std::string> DetourIsland(int32_t h, char middle) {
    std::vector<std::string> rows;
    rows.push_back("...");
    for (int32_t i = 1; i < h; ++i) rows.push_back(".#.");
    rows.push_back(std::string("S") + middle + "T");
    return rows;
}

TEST(IsometricPathFinding, ThroughResourcesPaysFiftyPerObject) {
    struct Case { char middle; int32_t h; bool straight; };
    // Straight costs 1 + 51 (one resource) or 1 + 101 (two); the loop costs 2h + 2.
    for (const Case& c : {Case{'r', 24, false}, Case{'r', 26, true}, Case{'R', 49, false}, Case{'R', 51, true}}) {
        SCOPED_TRACE(std::string(1, c.middle) + " h=" + std::to_string(c.h));
        TestIsland island(DetourIsland(c.h, c.middle));
        const Path& p = island.finder.FindIsometricPathThroughObstacle(island['S'], island['T']);
        EXPECT_EQ(p.size(), c.straight ? 3u : size_t(2 * c.h + 3));
        EXPECT_TRUE(island.finder.FindIsometricPath(island['S'], island['T']).size() == size_t(2 * c.h + 3));
    }
}

TEST(IsometricPathFinding, ThroughResourcesNeverEntersOtherObjectsButIgnoresTheEnds) {
    TestIsland island({"Sor.T"});
    auto& f = island.finder;
    EXPECT_TRUE(f.FindIsometricPathThroughObstacle(island['S'], island['T']).empty());
    // Ends are not tested: from a building's cell through a resource to the walker.
    EXPECT_EQ(f.FindIsometricPathThroughObstacle({1, 0}, island['T']), (Path{{4, 0}, {3, 0}, {2, 0}, {1, 0}}));
    EXPECT_TRUE(f.FindIsometricPath({2, 0}, island['T']).empty());
}

// ---- the heap reproduces the slot order exactly -------------------------------------------------

TEST(IsometricPathFinding, MatchesTheSlotOrderSearchOnRandomIslands) {
    std::mt19937 rng(7);
    int found = 0;
    for (int round = 0; round < 60; ++round) {
        const int32_t w = 6 + int32_t(rng() % 20), h = 6 + int32_t(rng() % 20);
        std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
        for (auto& row : rows)
            for (char& ch : row) {
                const uint32_t roll = rng() % 100;
                ch = roll < 15 ? '#' : roll < 22 ? 'o' : roll < 30 ? 'r' : roll < 33 ? 'R' : '.';
            }
        TestIsland island(rows, {-int32_t(rng() % 10), -int32_t(rng() % 10)});
        const int32_t cap = round % 3 == 0 ? int32_t(rng() % 60) + 1 : 20000;
        island.finder.maximumLoopCount = cap;
        for (int q = 0; q < 8; ++q) {
            const Cell a{island.grid.offsetMapX() + int32_t(rng() % uint32_t(w)), island.grid.offsetMapY() + int32_t(rng() % uint32_t(h))};
            const Cell b{island.grid.offsetMapX() + int32_t(rng() % uint32_t(w)), island.grid.offsetMapY() + int32_t(rng() % uint32_t(h))};
            SCOPED_TRACE("round " + std::to_string(round) + " query " + std::to_string(q));
            const Path plain = island.finder.FindIsometricPath(a, b);
            EXPECT_EQ(plain, SlowSearch(island.finder, a, b, false, cap));
            const Path through = island.finder.FindIsometricPathThroughObstacle(a, b);
            EXPECT_EQ(through, SlowSearch(island.finder, a, b, true, cap));
            found += !plain.empty() && plain.size() > 4;
            found += !through.empty() && through.size() > 4;
        }
    }
    EXPECT_GT(found, 200);  // the islands are not so blocked that the comparison says nothing
}

// Islands large enough that a search keeps hundreds of nodes open, as the plain search then queues them
// otherwise: long paths, paths to the far corner, and targets walled in so the whole island is searched.
TEST(IsometricPathFinding, MatchesTheSlotOrderSearchOnLargeIslands) {
    std::mt19937 rng(11);
    for (int round = 0; round < 4; ++round) {
        const int32_t w = 70 + int32_t(rng() % 30), h = 70 + int32_t(rng() % 30);
        std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
        for (auto& row : rows)
            for (char& ch : row) ch = rng() % 100 < 18 ? '#' : '.';
        // The first row drawn is the top one: the origin is its last row's first cell, the far corner
        // its own last one.
        rows[size_t(h - 1)][0] = rows[0][size_t(w - 1)] = '.';
        if (round % 2) rows[0][size_t(w - 2)] = rows[1][size_t(w - 1)] = '#';  // the corner walled in
        const Cell origin{-int32_t(rng() % 10), -int32_t(rng() % 10)};
        TestIsland island(rows, origin);
        const Cell corner{origin.x + w - 1, origin.y + h - 1};
        const Cell random{origin.x + int32_t(rng() % uint32_t(w)), origin.y + int32_t(rng() % uint32_t(h))};
        for (const auto& [a, b] : {std::pair{origin, corner}, std::pair{random, origin}, std::pair{corner, random}}) {
            SCOPED_TRACE("round " + std::to_string(round));
            EXPECT_EQ(island.finder.FindIsometricPath(a, b), SlowSearch(island.finder, a, b, false, 20000));
        }
    }
}

// ---- free areas ---------------------------------------------------------------------------------

TEST(IsometricPathFinding, FindEmptyPositionTriesRingByRing) {
    TestIsland island({".....",
                       ".....",
                       ".....",
                       ".....",
                       "....."},
                      {-2, -2});
    auto& f = island.finder;
    Cell found{};
    EXPECT_FALSE(f.FindEmptyPosition({0, 0}, {3, 3}, 2, found));
    EXPECT_FALSE(f.FindEmptyPosition({0, 0}, {1, 1}, 0, found));
    EXPECT_EQ(found, (Cell{0, 0}));
    // The order for range 1: the centre, then its ring by increasing x, then y. Block each answer in turn.
    const Path order{{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (const Cell& expected : order) {
        ASSERT_TRUE(f.FindEmptyPosition({0, 0}, {1, 1}, 1, found));
        EXPECT_EQ(found, expected);
        island.Block(expected, "b_fence");  // the build grid's occupancy is what counts
    }
    EXPECT_FALSE(f.FindEmptyPosition({0, 0}, {1, 1}, 1, found));
    EXPECT_EQ(found, (Cell{0, 0}));
}

TEST(IsometricPathFinding, FindEmptyPositionFitsTheWholeFootprint) {
    TestIsland island({"......",
                       "......",
                       "...o..",
                       "......",
                       "......",
                       "......"},
                      {-3, -3});  // the building stands on (0, 0)
    Cell found{};
    // Origins from -1 to +1 around (0, 0); the first three of ring 1 still cover the building.
    ASSERT_TRUE(island.finder.FindEmptyPosition({0, 0}, {2, 2}, 2, found));
    EXPECT_EQ(found, (Cell{-1, 1}));
    EXPECT_FALSE(island.finder.IsPositionEmpty({-1, 0}, {2, 2}));
    EXPECT_FALSE(island.finder.IsPositionEmpty({2, 2}, {2, 2}));  // runs off the island
}

TEST(IsometricPathFinding, RingSortKeepsListOrderWithinARing) {
    const Path cells{{3, 3}, {0, 1}, {1, 0}, {0, 0}, {-2, 1}, {1, 1}};
    EXPECT_EQ(IsometricPathFinding::SortBoundByCenterDistance(cells, {0, 0}),
              (Path{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {-2, 1}, {3, 3}}));
    EXPECT_TRUE(IsometricPathFinding::SortBoundByCenterDistance({}, {0, 0}).empty());
}

TEST(IsometricPathFinding, BridgesOpenCellsAndObstaclesComeAndGo) {
    TestIsland island({"S#T"});
    auto& f = island.finder;
    EXPECT_TRUE(f.FindIsometricPath(island['S'], island['T']).empty());
    f.SubscribeMovableTiles({1, 0});
    EXPECT_EQ(f.FindIsometricPath(island['S'], island['T']).size(), 3u);
    GridOccupant cart("m_cart");
    f.SubscribeObstacle({{1, 0}, {5, 5}}, &cart);
    f.SubscribeObstacle({{1, 0}}, &cart);
    EXPECT_FALSE(f.IsTileMoveable({1, 0}));
    EXPECT_FALSE(f.IsTileBruteForceMovable({1, 0}));
    f.UnsubscribeObstacle({{1, 0}}, &cart);  // held once, so one removal frees it
    EXPECT_TRUE(f.IsTileMoveable({1, 0}));
}

}  // namespace
}  // namespace isle::world

/*
 * Loads an island with minerals of one advert placement and checks which stay free to mine, which
 * are marked as mined and which time is recorded for the placement. A test first sets the quota,
 * the clock and the saved state through the fixture, then calls Load, then reads the harvest
 * stamps back from the map state. A stamp of 0 means the mineral is shown, a stamp equal to the
 * load's time means it was held back, and no entry means the load left it alone. Saved state
 * outlives a Load, so tests that load repeatedly clear or overwrite it between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "world/map/island_fixture.h"

using namespace isle::world;
using namespace isle::world::testing;
namespace data = isle::data;

namespace {

constexpr int NOON = 1798372800;       // 2026-12-27 12:00 UTC
constexpr int LATE = 1798415940;       // 2026-12-27 23:59 UTC
// Two minutes after LATE but on the next UTC date, so the pair tells a change of date from elapsed
// time.
constexpr int AFTER_MIDNIGHT = 1798416060;  // 2026-12-28 00:01 UTC
constexpr const char* ADS = "ads_mineral";

// Starts each test with a 12 by 12 grid, the clock at NOON and a quota of two for the placement.
struct AdsMinerals : IslandFixture {
    AdsMinerals() {
        for (int r = 0; r < 12; ++r) rows.push_back(std::string(12, '0'));
        now = NOON;
        Quota(2);
    }
    // Replaces the whole collection with one class holding one setting, so a class that a test
    // pushed earlier is gone after this call.
    void Quota(int quota) { classes.adsSettingsCollection = {data::AdsSettings{{data::AdsSetting{ADS, quota, 1800}}}}; }
    static std::string Name(Cell c) { return "r_" + std::to_string(c.x) + "_" + std::to_string(c.y); }
    // The object's name is built from its cell, which is how Standing finds it again. The advert
    // marker is a second component beside the Mineral one.
    static json AdsMineral(Cell c, const std::string& adsName, bool active = true) {
        json o = Object(Name(c), c, "Mineral", {{"id", "r_rock"}});
        o["components"].push_back({{"type", "MineralAds"}, {"fields", {{"adsName", adsName}}}});
        o["active"] = active;
        return o;
    }
    // `n` minerals of the placement on the authored-object layer, at (0, 0), (1, 0), ...
    std::vector<Cell> Minerals(int n) {
        std::vector<Cell> cells;
        for (int i = 0; i < n; ++i) {
            cells.push_back({i, 0});
            prefabs.push_back(AdsMineral(cells.back(), ADS));
        }
        return cells;
    }
    // Keeps "no saved state for this cell" (nullopt) apart from "saved and never harvested" (0),
    // because the tests rely on the difference.
    std::optional<int> Harvest(Cell c) const {
        auto it = map->resourceDict.find(data::Vector2IntSerializable(c.x, c.y));
        if (it == map->resourceDict.end()) return std::nullopt;
        return it->second->timeStampHarvest;
    }
    // A cell without a saved state equals no time at all, so it is counted neither as shown nor as
    // mined.
    int CountAt(const std::vector<Cell>& cells, int time) const {
        return int(std::count_if(cells.begin(), cells.end(), [&](Cell c) { return Harvest(c) == time; }));
    }
    std::vector<data::CountObject> Stamps() const { return map->mineralAdsInitTimeStamp; }
    bool Standing(Cell c) {
        auto found = rt.FindGameObject(Name(c));
        return found && found->activeInHierarchy();
    }
};

TEST_F(AdsMinerals, AFirstOpeningShowsAsManyAsTheQuotaAllowsAndMarksTheRestMined) {
    struct Case {
        // With a quota of 2 and 5 minerals, 2 stay at stamp 0 and 3 get NOON. With a quota of 3
        // and 2 minerals, both are shown and none is marked.
        int quota, minerals, shown;
    } cases[] = {{2, 5, 2}, {3, 2, 2}, {4, 4, 4}};
    Start();
    for (const auto& c : cases) {
        Quota(c.quota);
        // Without this reset the minerals of the last case would pile up, and its stamp of the
        // same date would stop the load from choosing again.
        prefabs = json::array();
        map->resourceStates.clear();
        map->mineralAdsInitTimeStamp.clear();
        const std::vector<Cell> cells = Minerals(c.minerals);
        saves = 0;
        ASSERT_NE(Load(), nullptr);
        EXPECT_EQ(CountAt(cells, 0), c.shown) << c.quota;
        EXPECT_EQ(CountAt(cells, NOON), c.minerals - c.shown) << c.quota;
        EXPECT_EQ(Stamps(), (std::vector<data::CountObject>{{ADS, NOON}})) << c.quota;
        // Minerals marked as mined still stand right after the load, so the stamp is what tells
        // the two groups apart.
        for (Cell cell : cells) EXPECT_TRUE(Standing(cell)) << c.quota;
        EXPECT_EQ(saves, 2) << c.quota;  // the choice's save and the creation's
    }
}

TEST_F(AdsMinerals, TheShownMineralsAreDrawnFromTheRuntimesRandomSource) {
    const std::vector<Cell> cells = Minerals(5);
    Start();
    // Clears the last choice and reseeds just before the load, so the result depends on the seed
    // alone.
    auto shown = [&](uint64_t seed) {
        map->resourceStates.clear();
        map->mineralAdsInitTimeStamp.clear();
        rt.random().Seed(seed);
        EXPECT_NE(Load(), nullptr);
        std::set<Cell> out;
        for (Cell c : cells)
            if (Harvest(c) == 0) out.insert(c);
        return out;
    };
    // A set of sets folds equal draws into one, so a size above 1 proves that at least two of the
    // eight seeds chose differently.
    std::set<std::set<Cell>> draws;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const auto first = shown(seed);
        EXPECT_EQ(first.size(), 2u);
        EXPECT_EQ(shown(seed), first) << seed;  // the same seed draws the same minerals
        draws.insert(first);
    }
    EXPECT_GT(draws.size(), 1u);
}

TEST_F(AdsMinerals, TheChoiceIsMadeAgainOnlyOnALaterUtcDate) {
    // An hour later on the same date keeps the choice, while two minutes across midnight makes a
    // new one.
    struct Case {
        int first, second;
        bool chosenAgain;
    } cases[] = {{NOON, NOON + 3600, false}, {LATE, AFTER_MIDNIGHT, true}};
    const std::vector<Cell> cells = Minerals(5);
    Start();
    for (const auto& c : cases) {
        map->resourceStates.clear();
        map->mineralAdsInitTimeStamp.clear();
        now = c.first;
        ASSERT_NE(Load(), nullptr);
        // The stamps are kept cell by cell, since equal counts alone would not show that the same
        // minerals stayed chosen.
        std::vector<std::optional<int>> before;
        for (Cell cell : cells) before.push_back(Harvest(cell));
        now = c.second;
        saves = 0;
        ASSERT_NE(Load(), nullptr);
        EXPECT_EQ(saves, 2) << c.first;
        const int stamp = c.chosenAgain ? c.second : c.first;
        EXPECT_EQ(Stamps(), (std::vector<data::CountObject>{{ADS, stamp}})) << c.first;
        if (c.chosenAgain) {
            EXPECT_EQ(CountAt(cells, 0), 2);
            EXPECT_EQ(CountAt(cells, c.second), 3);
        } else {
            for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(Harvest(cells[i]), before[i]) << i;
        }
    }
}

TEST_F(AdsMinerals, WithTheDaysAdvertsUsedUpEveryMineralOfThePlacementLeavesTheMap) {
    // Covers a quota of zero, a quota used up exactly and a watched count beyond the quota (5 of
    // 2).
    struct Case {
        int quota, watched;
    } cases[] = {{0, 0}, {2, 2}, {2, 5}};
    const std::vector<Cell> cells = Minerals(3);
    Start();
    for (const auto& c : cases) {
        Quota(c.quota);
        adsWatched[ADS] = c.watched;
        // One mineral has a saved stamp and the others have none, so the checks below show that
        // the load neither rewrites a state nor adds one.
        map->resourceStates = {std::make_shared<data::ResourceState>(data::Vector2IntSerializable(1, 0))};
        map->resourceStates[0]->timeStampHarvest = 500;
        map->mineralAdsInitTimeStamp = {{ADS, NOON - 86400}};  // yesterday: a new choice would be due
        MapManager* m = Load();
        ASSERT_NE(m, nullptr);
        // The objects are looked up after a step of the runtime, so a removal that completes
        // within the frame is counted.
        rt.Step(0.02f);
        for (Cell cell : cells) {
            EXPECT_FALSE(Standing(cell)) << c.quota << "/" << c.watched;
            EXPECT_EQ(m->GetMineral(cell), nullptr);
        }
        EXPECT_EQ(Harvest({0, 0}), std::nullopt);
        EXPECT_EQ(Harvest({1, 0}), 500);
        // Yesterday's stamp stays, which shows that no new choice was recorded.
        EXPECT_EQ(Stamps(), (std::vector<data::CountObject>{{ADS, NOON - 86400}}));
    }
}

TEST_F(AdsMinerals, OnlyActiveMarkersOnTheAuthoredLayerOfAPlacementOfTheClassTakePart) {
    prefabs.push_back(AdsMineral({0, 0}, ADS));
    prefabs.push_back(AdsMineral({1, 0}, ADS, false));    // inactive
    prefabs.push_back(AdsMineral({2, 0}, "ads_other"));   // not a placement of the class
    roots.push_back(AdsMineral({3, 0}, ADS));             // outside the authored layer
    classes.adsSettingsCollection.push_back(data::AdsSettings{{data::AdsSetting{"ads_empty", 1, 1800}}});
    classify = 1;  // the second class: only a placement without minerals here
    Start();
    ASSERT_NE(Load(), nullptr);
    EXPECT_TRUE(Stamps().empty());
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Harvest({x, 0}), std::nullopt) << x;

    classify = 0;
    // Besides lowering the quota, this drops the second class again, so index 0 is the one class
    // left.
    Quota(1);
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Harvest({0, 0}), 0);  // the only one of its group: shown
    for (int x = 1; x < 4; ++x) EXPECT_EQ(Harvest({x, 0}), std::nullopt) << x;
    EXPECT_EQ(Stamps(), (std::vector<data::CountObject>{{ADS, NOON}}));
}

}  // namespace

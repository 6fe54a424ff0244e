/*
 * Checks the map manager's object registries: lookups, duplicates, replaced and destroyed objects,
 * and the callbacks run when the island goes away. The fixture loads a plain island of one zone,
 * and the tests create objects and subscribe them by hand where the registration itself is under
 * test. Several tests read the manager's lists directly, because dead or replaced entries do not
 * show in the lookups.
 */
#include <gtest/gtest.h>

#include "world/map/island_fixture.h"
#include "world/map_objects/plain_building.h"

using namespace isle::world;
using namespace isle::world::testing;

namespace {

// The zero rows cover different exits: a wrong prefix, too few parts, an empty or non-numeric
// middle part, trailing letters, and a number that overflows int.
TEST(MapManagerIds, ExtractMapIdFromBuildingIdReadsTheSecondPartOrGivesZero) {
    isle::engine::Runtime rt;
    struct Case {
        const char* id;
        int mapId;
    } cases[] = {{"b_3_12", 3}, {"b_0_1", 0}, {"b_10_2", 10}, {"b_x_1", 0},  {"d_3_1", 0},   {"", 0},
                 {"b_3", 0},    {"b__1", 0},  {"b_3_", 3},    {"b_3x_1", 0}, {"b_99999999999_1", 0}};
    for (const auto& c : cases) EXPECT_EQ(MapManager::ExtractMapIdFromBuildingId(c.id), c.mapId) << c.id;
}

struct Registries : IslandFixture {
    MapManager* m = nullptr;
    Registries() {
        for (int r = 0; r < 10; ++r) rows.push_back(std::string(10, '0'));
    }
    void SetUp() override {
        Start();
        m = Load();
        ASSERT_NE(m, nullptr);
        rt.Step(0.02f);
    }
    template <class T>
    T* Make(const std::string& name) {
        return isle::engine::GameObject::Create(name)->AddComponent<T>();
    }
    // The index is chosen by the caller, so it can differ from the plot's place in the list, which
    // the lookup tests depend on.
    Farm* Plot(Cell c, int index, const std::string& plant = "") {
        Farm* f = Make<Farm>("plot");
        f->InitFarm(index, c);
        f->PlantId = plant;
        m->SubscribeFarm(f);
        return f;
    }
};

// The plots are added out of order. Larger x comes first, and for equal x the smaller y, giving
// (5, 0), (5, 1), (2, 9). Each place in the sorted list adds 0.1 to the delay.
TEST_F(Registries, SetFarmByPosOrdersPlotsByXDownThenYUpAndStaggersTheirDelays) {
    Farm* a = Plot({5, 1}, 0);
    Farm* b = Plot({5, 0}, 1);
    Farm* c = Plot({2, 9}, 2);
    m->SetFarmByPos();
    ASSERT_EQ(m->farms.size(), 3u);
    EXPECT_EQ(m->farms[0].get(), b);
    EXPECT_EQ(m->farms[1].get(), a);
    EXPECT_EQ(m->farms[2].get(), c);
    EXPECT_FLOAT_EQ(b->timeDelay, 0);
    EXPECT_FLOAT_EQ(a->timeDelay, 0.1f);
    EXPECT_FLOAT_EQ(c->timeDelay, 0.2f);
}

TEST_F(Registries, PlotLookupsFallBackToTheFirstPlot) {
    isle::engine::LogCapture log;
    // With no plots there is nothing to fall back to, so both lookups give null.
    EXPECT_EQ(m->GetFarmByIndex(7), nullptr);
    EXPECT_EQ(m->GetEmptyFarm(), nullptr);
    EXPECT_TRUE(log.Contains("MapManager: No Farm"));
    Farm* first = Plot({1, 1}, 3, "p_wheat");
    Farm* second = Plot({2, 1}, 5);
    EXPECT_EQ(m->GetFarmByIndex(5), second);
    EXPECT_EQ(m->GetFarmByIndex(7), first);
    EXPECT_EQ(m->GetEmptyFarm(), second);
    // Now both plots are planted, so the search for an empty one returns the first, planted as it
    // is.
    second->PlantId = "p_corn";
    EXPECT_EQ(m->GetEmptyFarm(), first);
}

// The minerals are not initialised, so they are in the registry only through the calls made here.
// Replacing one on a cell changes the cell map alone and leaves both id lists as they were.
TEST_F(Registries, ASecondMineralOnACellReplacesTheFirstWhichStaysInItsIdList) {
    Mineral* stone = Make<Mineral>("stone");
    stone->id = "r_stone";
    Mineral* rock = Make<Mineral>("rock");
    rock->id = "r_rock";
    m->SubscribeMineral({4, 4}, stone);
    m->SubscribeMineral({4, 4}, rock);
    EXPECT_EQ(m->GetMineral({4, 4}), rock);
    EXPECT_EQ(m->mineralsById["r_stone"].size(), 1u);
    EXPECT_EQ(m->mineralsById["r_rock"].size(), 1u);
    EXPECT_EQ(m->GetAllMinerals(), (std::vector<Mineral*>{rock}));
    // The cell now holds rock, so only the r_rock list is emptied; stone keeps its entry because
    // no cell leads to it any more.
    m->UnsubscribeMineral({4, 4});
    EXPECT_EQ(m->GetMineral({4, 4}), nullptr);
    EXPECT_TRUE(m->mineralsById["r_rock"].empty());
    EXPECT_EQ(m->mineralsById["r_stone"].size(), 1u);
    m->UnsubscribeMineral({4, 4});  // an empty cell: nothing
}

// Subscribing the same object twice must leave one entry, or the lookups that return lists would
// report it twice.
TEST_F(Registries, SetsKeepOneEntryAndDestroyedObjectsReadAsNone) {
    auto* house = Make<PlainBuilding>("house");
    house->id = "b_0_5";
    m->SubscribeBuilding(house);
    m->SubscribeBuilding(house);
    EXPECT_EQ(m->GetAllBuildingOnMap().size(), 1u);
    auto* cow = Make<Animal>("cow");
    cow->id = "a_cow";
    m->SubscribeAnimal(cow);
    m->SubscribeAnimal(cow);
    EXPECT_EQ(m->GetAllAnimalById("a_cow").size(), 1u);
    auto* bridge = Make<Bridge>("bridge");
    bridge->id = "br_0_1";
    m->SubscribeBridge(bridge);
    m->SubscribeBridge(bridge);
    EXPECT_EQ(m->bridges.size(), 1u);
    EXPECT_EQ(m->GetBridge("br_0_1"), bridge);

    // Neither object is unsubscribed first. After the step their handles read as none, and the
    // lookups pass over them.
    isle::engine::GameObject::Destroy(&house->gameObject());
    isle::engine::GameObject::Destroy(&bridge->gameObject());
    rt.Step(0.02f);
    EXPECT_EQ(m->GetBuildingById("b_0_5"), nullptr);
    EXPECT_TRUE(m->GetAllBuildingOnMap().empty());
    EXPECT_EQ(m->GetBridge("br_0_1"), nullptr);
}

TEST_F(Registries, DecorationLookupsByKindCellAndInstance) {
    auto* a = Make<Decoration>("a");
    a->id = "d_25";
    a->currentID = "d_25_001";
    a->Init({2, 2});
    auto* b = Make<Decoration>("b");
    b->id = "d_25";
    b->currentID = "d_25_002";
    b->Init({3, 3});
    // The states use the same cells as Init, because the level is looked up by origin cell. b has
    // level 1 and is filtered out by the not-fixed lookup, while a has level 0 and stays.
    decoration.CreateNewDecorationState("d_25", "d_25_002", {3, 3}, false, 1);
    decoration.CreateNewDecorationState("d_25", "d_25_001", {2, 2}, false, 0);
    EXPECT_EQ(m->GetAllDecorOnMapById("d_25").size(), 2u);
    EXPECT_EQ(m->GetAllDecorOnMapNotFixed("d_25"), (std::vector<Decoration*>{a}));
    EXPECT_EQ(m->GetDecorationByPos({3, 3}), b);
    EXPECT_EQ(m->GetDecorationByCurrentId("d_25_001"), a);
    m->UnsubscribeDecoration(a);
    EXPECT_EQ(m->GetDecorationByCurrentId("d_25_001"), nullptr);
}

// Loading another scene takes the island down. The callbacks run in the order they were
// subscribed, and each number appearing once shows that none is repeated.
TEST_F(Registries, DestroyCallbacksRunOnceInOrderWhenTheIslandGoesAway) {
    std::vector<int> calls;
    m->SubscribeOnDestroy([&] { calls.push_back(1); });
    m->SubscribeOnDestroy([&] { calls.push_back(2); });
    // The builder adds nothing, so no new map manager takes the place of the old one and Instance
    // has to be null afterwards.
    rt.scenes().RegisterBuilder("Elsewhere", [](isle::engine::Scene&) {});
    rt.scenes().LoadScene("Elsewhere");
    rt.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(MapManager::Instance(), nullptr);
}

}  // namespace

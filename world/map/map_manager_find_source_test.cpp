/*
 * Checks how FindSource turns an item id into an arrow on the island, an opened panel or nothing,
 * along with the mineral sorting and the next-plot search next to it. The fixture's constructor
 * writes the zone rows and config tables, SetUp loads them into a map manager, and the tests then
 * place objects on the running island. RecordingServices takes the place of the UI, the arrow and
 * the character and journals the calls it receives, so a test compares the returned bool with the
 * journal text. Take empties the journal, which lets many searches share one island.
 */
#include <gtest/gtest.h>

#include "engine/bounded_json.h"
#include "data/config/config_wrapper_resource.h"
#include "data/config/config_wrapper_tree.h"
#include "world/buildings/obstacle.h"
#include "world/map/island_fixture.h"
#include "world/map_objects/plain_building.h"
#include "world/seams/recording_services.h"

using namespace isle;
using namespace isle::world;
using namespace isle::world::testing;

namespace {

// Puts the cell into the object's name, as in "r_rock@3,0", so that the journal can tell apart two
// minerals with the same id.
std::string Name(const std::string& id, Cell c) { return id + "@" + std::to_string(c.x) + "," + std::to_string(c.y); }

// Four zones in columns of four cells: 0 | 1 | 2 | 3, each touching the next; 3 is closed. Amelia
// stands at (1, 1) in zone 0 and reaches the cells left of x = 8.
struct FindSourceTest : IslandFixture {
    MapManager* m = nullptr;
    RecordingServices services;
    std::vector<Farm*> plots;

    // Everything here must be in place before SetUp runs, since Start and Load read the rows,
    // zones and tables. A derived fixture can still change the map in its own constructor.
    FindSourceTest() {
        // Rows are listed from the top down: the first one pushed has the highest y and the last
        // one is y = 0.
        rows.push_back("..........");  // y = 4: no zone
        for (int r = 0; r < 4; ++r) rows.push_back("0000111122223333");
        layout = isle::engine::ParseJsonText(R"({"zoneAdjancents": [{"zoneId": 0, "adjancentZones": [1]},
                                                   {"zoneId": 1, "adjancentZones": [0, 2]},
                                                   {"zoneId": 2, "adjancentZones": [1, 3]},
                                                   {"zoneId": 3, "adjancentZones": [2]}]})");
        AddDecorArea(0, true);
        AddDecorArea(1, true);
        AddDecorArea(2, true);
        // Zone 3 is adjacent to zone 2 but not open, which separates "not adjacent" from "closed"
        // in the searches below.
        AddDecorArea(3, false);
        auto& a = tables->assets;
        // r_gate waits for a quest and r_locked for level 9. r_ore and r_none get no mineral in
        // any test, so a search for them has to go through createFrom; r_zz has no record, so
        // r_none ends without a source.
        a["Config/ConfigResources"] = R"([{"id":"r_002"},{"id":"r_far"},{"id":"r_rock"},{"id":"r_gate","unlockQuest":"q_9"},
            {"id":"r_locked","unlockLevel":9},{"id":"r_ore","createFrom":["r_rock","r_far"]},{"id":"r_none","createFrom":["r_zz"]}])";
        // The order inside createFrom matters. Several lists start with an entry that gives no
        // target on the everyday island, such as a_pig before a_cow or b_0_30 before b_0_5, so the
        // search has to move on to the next entry instead of stopping at the first.
        a["Config/ConfigMaterials"] = R"([{"id":"m_01","createFrom":["r_002","p_01"]},{"id":"m_far","createFrom":["r_far"]},
            {"id":"m_lock","createFrom":["r_locked"]},{"id":"m_rock","createFrom":["r_rock"]},
            {"id":"m_shut","createFrom":["r_002"]},{"id":"m_cow","createFrom":["a_pig","a_cow"]},
            {"id":"m_build","createFrom":["b_0_30","b_0_5"]},{"id":"m_tree","createFrom":["tr_1","tr_2"]},
            {"id":"m_plot","createFrom":["x_1","p_09"]},{"id":"m_deco","createFrom":["d_25"]},{"id":"m_os","createFrom":["os_2","os_1"]}])";
        a["Config/ConfigSpecials"] = R"([{"id":"s_01","createFrom":["r_rock"]},{"id":"ss_005","createFrom":[]}])";
        a["Config/ConfigTrees"] = R"([{"id":"tr_1","level":1,"unlockLevel":5},{"id":"tr_2","level":1,"unlockLevel":1}])";
        // canCraft links a t_ product to its maker, so t_07 leads to b_0_5. The ids with records
        // for levels 1 and 2 have 2 as their highest level, which is what makes an obstacle count
        // as finished in the variant test.
        a["Config/ConfigBuildings"] = R"([{"id":"b_0_5","level":1,"canCraft":["t_07"]},
            {"id":"b_0_9","level":1,"unlockLevel":20,"canCraft":["t_41"]},{"id":"b_0_18","level":1},
            {"id":"b_0_7","level":1,"canCraft":["t_08"]},{"id":"b_1_4","level":1,"canCraft":["t_09"]},
            {"id":"b_0_6","level":1,"buildable":false,"canCraft":["t_06"]},{"id":"b_0_30","level":1,"buildable":false},
            {"id":"b_0_40","level":1},{"id":"b_0_40","level":2},{"id":"b_0_41","level":1},{"id":"b_0_41","level":2},
            {"id":"b_0_42","level":1},{"id":"b_0_42","level":2}])";
        a["Config/ConfigDecorations"] = R"([{"id":"d_25","level":1},{"id":"d_010","level":1}])";
    }

    // The wrappers are loaded before the island so that their records are available to it. The
    // recording services go in last, after the first frame, and place Amelia at (1, 1).
    void SetUp() override {
        Start();
        data::ConfigSource source = data::MakeFakeSource(tables);
        configs.push_back(std::make_unique<data::ConfigWrapperResource>());
        configs.push_back(std::make_unique<data::ConfigWrapperTree>());
        configs.back()->LoadConfig(source);
        // back() is the tree wrapper, so this second call loads the resource wrapper pushed before
        // it.
        configs[configs.size() - 2]->LoadConfig(source);
        m = Load();
        ASSERT_NE(m, nullptr);
        rt.Step(0.02f);
        services.Install({1, 1});
        // Reach is reduced to a plain test on x: zones 0 and 1 are reachable, while zone 2 is open
        // but out of reach.
        services.amelia().reach = [](Cell c) { return c.x < 8; };
    }

    template <class T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // The id is set before Init because SubscribeMineral files a mineral under the id it has at
    // that moment. Plots and buildings are subscribed by their helpers below; a mineral is
    // registered by its own set-up.
    Mineral* AddMineral(const std::string& id, Cell c) {
        Mineral* x = Make<Mineral>(Name(id, c));
        x->id = id;
        x->Init(c);
        return x;
    }
    // The index is the number of plots made so far, read before push_back, so the first plot is 0.
    // An empty plant string makes an empty plot.
    Farm* AddPlot(Cell c, const std::string& plant) {
        Farm* f = Make<Farm>("plot");
        f->InitFarm(int(plots.size()), c);
        f->PlantId = plant;
        m->SubscribeFarm(f);
        plots.push_back(f);
        return f;
    }
    template <class T = PlainBuilding>
    T* AddBuildingAt(const std::string& id, Cell c) {
        T* b = Make<T>(id);
        b->id = id;
        b->Init(c);
        m->SubscribeBuilding(b);
        return b;
    }
    // The saved state is written before the object is initialised, under the same id, instance id
    // and cell. Level 0, the default, is what GetAllDecorOnMapNotFixed selects.
    Decoration* AddDecor(const std::string& id, const std::string& currentID, Cell c, int level = 0) {
        data::DataWrapperDecoration::CreateNewDecorationState(id, currentID, {c.x, c.y}, false, level);
        Decoration* d = Make<Decoration>(currentID);
        d->id = id;
        d->currentID = currentID;
        d->Init(c);
        return d;
    }

    // The everyday island: what each row of the table below finds.
    void Furnish() {
        // The positions decide the expected winners. From Amelia at (1, 1), r_rock at (3, 0) beats
        // the one at (6, 0), and r_far at (9, 1) beats the one at (11, 2).
        AddMineral("r_002", {13, 1});  // closed zone
        AddMineral("r_far", {11, 2});
        AddMineral("r_far", {9, 1});  // two zones away, the nearer of the two
        AddMineral("r_locked", {2, 2});
        AddMineral("r_rock", {6, 0});
        AddMineral("r_rock", {3, 0});
        AddPlot({0, 3}, "p_02");
        AddPlot({1, 3}, "");
        AddPlot({2, 3}, "p_03");
        // Plots are numbered in the order added, so p_01 grows on plot 3 and the first empty plot
        // is 1, the numbers seen in the farm arrows below.
        AddPlot({3, 3}, "p_01");
        AddBuildingAt("b_0_5", {5, 2});
        AddBuildingAt("b_0_18", {6, 3});
        Bridge* bridge = Make<Bridge>("br_0_1");
        bridge->id = "br_0_1";
        m->SubscribeBridge(bridge);
        AddDecor("d_25", "d_25_002", {0, 0});
        // At distance 1 from Amelia this one wins for d_25, against about 1.4 for the one at (0,
        // 0). The camera stands at (0, 0), so m_deco picks the other.
        AddDecor("d_25", "d_25_001", {2, 1});
        AddDecor("d_010", "d_010_1", {3, 2});
        auto* cow = Make<Animal>("a_cow");
        cow->id = "a_cow";
        m->SubscribeAnimal(cow);
        Make<QuestZoneComplete>("quest zone 7")->questId = "q_7";
        Make<OrderSourceObject>("orders 1")->id = "os_1";
        auto* late = Make<OrderSourceObject>("orders 2");
        late->id = "os_2";
        late->unlockLevel = 5;
    }
};

// A true result means a target was pointed at or a panel belonging to the id was opened. Opening
// the shop, or sending the player to another island for a product, still returns false, because
// the thing itself was not found.
TEST_F(FindSourceTest, EachPrefixAndBranchPointsAtItsSourceOrOpensItsPanel) {
    Furnish();
    struct Case {
        const char* id;
        bool found;
        Journal calls;
    };
    // In a building arrow the words are the building id, the product and the second argument of
    // FindSource; the double space in "b_0_5  true" is an empty product. BuildingUI.Show is
    // followed by 0 for buildings, 1 for animals and 2 for trees.
    const Case cases[] = {
        {"", false, {}},
        {"b", false, {}},
        {"tr_1", false, {"BuildingUI.Show 2", "ShowHandAtTree tr_1"}},
        {"br_0_1", true, {"arrow bridge br_0_1"}},
        {"br_0_9", false, {}},
        {"inventory", true, {"InventoryUI.Show"}},
        {"energy", true, {"EnergyPanel.Show"}},
        {"q_any", true, {"PointAtFirstQuest"}},
        {"q_7", true, {"arrow object quest zone 7 0"}},
        {"q_8", false, {}},
        {"os_1", true, {"arrow object orders 1 2"}},
        {"os_2", false, {}},  // level-locked
        {"ma_2", true, {"PointToIsland 2"}},
        {"map_0", false, {}},  // the current island
        {"ma_x", false, {}},
        {"map", false, {}},
        {"a_cow", true, {"arrow animal a_cow"}},
        {"a_pig", false, {"OnClickBuildingIcon", "BuildingUI.Show 1", "ShowHandAtAnimal a_pig"}},
        {"d_25_009", true, {}},  // an instance id that is not on the island still counts
        {"d_010_1", true, {"arrow decoration d_010_1"}},
        {"d_25", true, {"arrow decoration d_25_001"}},  // the one nearer Amelia
        {"d_010", true, {"arrow decoration d_010_1"}},  // a kind of the table, though longer than 4
        {"d_99", false, {}},
        {"p_01", true, {"arrow farm 3 true p_01 true"}},
        {"p_05", true, {"arrow farm 1 true p_05 true"}},  // the first empty plot
        {"b_0_5", true, {"arrow building b_0_5  true"}},
        {"b_0_7", false, {"BuildingUI.Show 0", "ShowHandAtBuilding b_0_7"}},
        {"b_0_6", false, {}},  // not buildable
        {"t_07", true, {"arrow building b_0_5 t_07 true"}},
        {"t_41", true, {"arrow building b_0_18 t_41 true"}},  // its maker unlocks above the player's level
        {"t_08", false, {"BuildingUI.Show 0", "ShowHandAtBuilding b_0_7"}},
        {"t_09", false, {"PointToIsland 1"}},
        {"t_99", false, {}},
        {"r_far", true, {"arrow mineral r_far@9,1"}},
        {"r_zz", false, {}},
        {"m_01", true, {"arrow farm 3 true p_01 true"}},  // its mineral stands in a closed zone
        {"m_far", true, {"arrow mineral r_far@9,1"}},     // two zones away, nearest its own character
        {"m_lock", true, {"arrow mineral r_locked@2,2"}}, // level-locked, still pointed at
        {"m_rock", true, {"arrow mineral r_rock@3,0"}},
        {"s_01", true, {"arrow mineral r_rock@3,0"}},
        {"ss_005", false, {}},
        {"m_zz", false, {}},
        {"m_cow", true, {"arrow animal a_cow"}},  // any of the sources counts, from the first on
        {"m_build", true, {"arrow building b_0_5  true"}},  // b_0_30 is not buildable: no shop
        {"m_tree", false, {"BuildingUI.Show 2", "ShowHandAtTree tr_2"}},  // tr_1 unlocks at level 5
        {"m_plot", true, {"arrow farm 1 true p_09 true"}},
        {"m_deco", true, {"arrow object d_25_002 2"}},  // nearest the camera at (0, 0)
        {"m_os", true, {"arrow object orders 1 2"}},
        {"zz_1", false, {}},
    };
    // The cases run on one island without a reset, so a search that changed the island would show
    // up in a later row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m->FindSource(c.id, true), c.found);
        EXPECT_EQ(services.Take(), c.calls);
    }
}

// Furnish is not called, so the island has no plots. A plant id opens the shop alone, while the
// material route also moves the hand to b_0_1; x_1, the first source of m_plot, adds no call.
TEST_F(FindSourceTest, WithNoPlotTheShopOpensOnBuildingsAndNothingIsFound) {
    struct Case {
        const char* id;
        Journal calls;
    } cases[] = {
        {"p_01", {"BuildingUI.Show 0"}},
        {"m_plot", {"BuildingUI.Show 0", "ShowHandAtBuilding b_0_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(m->FindSource(c.id, true));
        EXPECT_EQ(services.Take(), c.calls);
    }
}

// The base constructor has run by now but SetUp has not, so the island is loaded with id 2.
struct FindOnIsland2 : FindSourceTest {
    FindOnIsland2() { map->id = 2; }
};

// The home island comes from the id for buildings and products: the maker of t_09 is b_1_4, which
// gives island 1. m_cow records two calls because neither a_pig nor a_cow counts as found, so both
// sources are tried. map_2 names the current island and does nothing.
TEST_F(FindOnIsland2, KindsNotOnThisIslandPointTheWorldMapHomeAndAreNotFound) {
    struct Case {
        const char* id;
        Journal calls;
    } cases[] = {
        {"b_0_7", {"PointToIsland 0"}},
        {"a_pig", {"PointToIsland 0"}},
        {"d_25", {"PointToIsland 0"}},
        {"p_01", {"PointToIsland 0"}},
        {"m_plot", {"PointToIsland 0"}},
        {"t_07", {"PointToIsland 0"}},  // its maker stands on island 0
        {"t_09", {"PointToIsland 1"}},
        {"m_cow", {"PointToIsland 0", "PointToIsland 0"}},
        {"map_2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(m->FindSource(c.id, false));
        EXPECT_EQ(services.Take(), c.calls);
    }
}

// The obstacles share one base id, so a search for any of them looks at the whole family and may
// point at a sibling. The first choice is a started one below its highest level, the second one at
// level 0.
TEST_F(FindSourceTest, VariantObstaclesLeadToTheNearestOneLeftToClearThenToAnUntouchedOne) {
    const struct {
        const char* id;
        Cell at;
        int level;
    } obstacles[] = {{"b_0_40", {2, 1}, 2}, {"b_0_41", {5, 1}, 1}, {"b_0_42", {9, 1}, 0}};
    for (const auto& o : obstacles) {
        auto* b = AddBuildingAt<Obstacle>(o.id, o.at);
        b->isBuildingVariant = true;
        b->buildingBaseId = "b_0_40";
        // The level is set in the saved state, which is what the search compares with the highest
        // level in the config tables.
        data::DataWrapperBuilding::CreateBuilding(o.id, {o.at.x, o.at.y})->level = o.level;
    }
    EXPECT_TRUE(m->FindSource("b_0_42", false));
    EXPECT_EQ(services.Take(), Journal{"arrow building b_0_41  false"});  // b_0_40 is at its highest level
    data::DataWrapperBuilding::GetBuildingState("b_0_41")->level = 2;
    EXPECT_TRUE(m->FindSource("b_0_40", true));
    EXPECT_EQ(services.Take(), Journal{"arrow building b_0_42  true"});  // out of reach, but untouched
    data::DataWrapperBuilding::GetBuildingState("b_0_42")->level = 1;
    // b_0_42 is now started, so it no longer passes as untouched, and at x = 9 it is out of reach.
    // The other two are at level 2, so nothing is left and no shop opens.
    EXPECT_FALSE(m->FindSource("b_0_41", true));
    EXPECT_EQ(services.Take(), Journal{});
}

// The cases step down through the ranking: r_gate is taken by zone although it is not accessible,
// r_002 is taken although its zone is closed, and r_ore falls back to createFrom, where r_rock at
// (3, 0) is the nearest.
TEST_F(FindSourceTest, FindResourceRanksReachableThenZoneByZoneThenFallsBackToItsSources) {
    AddMineral("r_gate", {0, 1});   // its quest is open: not accessible, but in Amelia's zone
    AddMineral("r_002", {13, 1});   // closed zone only
    AddMineral("r_rock", {6, 0});
    AddMineral("r_rock", {3, 0});
    AddMineral("r_far", {9, 1});
    struct Case {
        const char* id;
        bool found;
        Journal calls;
    } cases[] = {
        {"r_gate", true, {"arrow mineral r_gate@0,1"}},
        {"r_002", true, {"arrow mineral r_002@13,1"}},  // nothing open: the nearest of its own
        {"r_ore", true, {"arrow mineral r_rock@3,0"}},  // no mineral of its own: what it is made from
        {"r_any", true, {"arrow mineral r_gate@0,1"}},  // nearest the first mineral's character
        {"r_none", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m->FindSource(c.id, true), c.found);
        EXPECT_EQ(services.Take(), c.calls);
    }
}

TEST_F(FindSourceTest, MineralsByZoneDropClosedZonesAndCellsWithoutOne) {
    Mineral* home = AddMineral("r_rock", {1, 0});
    Mineral* next = AddMineral("r_rock", {5, 0});
    Mineral* closed = AddMineral("r_rock", {13, 0});
    Mineral* far = AddMineral("r_rock", {9, 0});
    Mineral* nowhere = AddMineral("r_rock", {1, 4});
    // Zone 3 is passed as adjacent but is closed, so its mineral is dropped. The one at x = 9 is
    // in an open zone that is neither current nor adjacent, and the null entry is skipped.
    const auto sorted = m->ClassifyMineralsByZone({home, next, closed, far, nowhere, nullptr}, 0, {1, 3});
    EXPECT_EQ(sorted.InCurrentZone, std::vector<Mineral*>{home});
    EXPECT_EQ(sorted.InAdjacentZones, std::vector<Mineral*>{next});
    // A cell without a zone must not match a current zone of NO_ZONE, or minerals off the zones
    // would count as being in Amelia's own.
    EXPECT_EQ(m->ClassifyMineralsByZone({nowhere}, MapManager::NO_ZONE, {}).InCurrentZone.size(), 0u);

    // The list starts farthest first. Measured from (1, 1), the order becomes x = 1, 5, 9, and the
    // arrow goes to the first mineral within reach.
    std::vector<Mineral*> list{far, next, home};
    EXPECT_TRUE(m->TryFindAccessibleMineral(list, &services.amelia()));
    EXPECT_EQ(list, (std::vector<Mineral*>{home, next, far}));  // the caller's list is reordered
    EXPECT_EQ(services.Take(), Journal{"arrow mineral r_rock@1,0"});
    // The only candidate is at x = 9, beyond reach. The failed call adds nothing to the journal,
    // as the single entry expected at the end confirms.
    std::vector<Mineral*> outOfReach{far};
    EXPECT_FALSE(m->TryFindAccessibleMineral(outOfReach, &services.amelia()));

    // Amelia off every zone: no current and no adjacent zone, so open minerals count as elsewhere.
    services.amelia().cell = {1, 4};
    // The mineral without a zone stands on Amelia's own cell and is still passed over in favour of
    // the one at (1, 0).
    EXPECT_TRUE(m->FindSource("m_rock", true));
    EXPECT_EQ(services.Take(), Journal{"arrow mineral r_rock@1,0"});
}

// Replaces the click with a journal entry holding the plot's index, so the test sees which plot
// was tapped and that the tap follows the arrow.
struct TapFarm : Farm {
    Journal* journal = nullptr;
    void OnClick() override { journal->push_back("OnClick " + std::to_string(index)); }
};

// From plot 1 at (1, 0), plot 0 is at distance 1 and plot 5 at distance 5. The empty plot 4 is
// just as near as plot 0, so the search has to look at the plant and not only at the distance.
TEST_F(FindSourceTest, FindNextFarmTapsTheNearestOtherGrowingPlot) {
    struct Plot {
        Cell at;
        const char* plant;
        bool ripe;
    } layout[] = {{{0, 0}, "p_01", false}, {{1, 0}, "p_01", false}, {{9, 0}, "p_01", false},
                  {{3, 0}, "p_01", true}, {{2, 0}, "", false}, {{6, 0}, "p_01", false}};
    std::vector<TapFarm*> farms;
    for (const Plot& p : layout) {
        auto* f = Make<TapFarm>("plot");
        f->journal = &services.journal;
        f->InitFarm(int(farms.size()), p.at);
        f->PlantId = p.plant;
        f->CanHarvest = p.ripe;
        m->SubscribeFarm(f);
        farms.push_back(f);
    }
    m->FindNextFarm(farms[1]);  // 0 and 5 are both growing; 0 is nearer, 3 is ripe, 4 empty
    EXPECT_EQ(services.Take(), (Journal{"arrow farm 0 false  false", "OnClick 0"}));
    // After these changes plot 1 is the only one still growing. It is the plot the search starts
    // from, so it must not be offered as its own successor, and neither arrow nor tap follows.
    farms[0]->PlantId = "";
    farms[2]->PlantId = "";
    farms[5]->CanHarvest = true;
    m->FindNextFarm(farms[1]);
    EXPECT_EQ(services.Take(), Journal{});
}

}  // namespace

/*
 * Loads an island from prepared saves and checks what the map manager builds, when it announces
 * the load and what creation writes into the player's data. A test fills the saved records, sets
 * template arrivals with Deliver or Lose, calls Start and then Load, and steps simulated time
 * while the fixture's journals collect announcements, scores and user properties. Preparation has
 * to precede Load so that the load sees it. The tests of creation itself do not step at all: they
 * read their results as soon as Load returns.
 */
#include "world/map/map_manager.h"

#include <gtest/gtest.h>

#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/follow_controller_hook.h"
#include "frame/cloud_seams.h"
#include "world/map/island_fixture.h"

using namespace isle::world;
using namespace isle::world::testing;
namespace data = isle::data;
using data::Vector2IntSerializable;

namespace {

// Sorting makes a comparison independent of the order in which objects were registered, which
// shifts with template arrival times. Entries must not be null.
std::vector<std::string> Ids(const std::vector<BuildingObject*>& list) {
    std::vector<std::string> out;
    for (auto* b : list) out.push_back(b->id);
    std::sort(out.begin(), out.end());
    return out;
}

// The island is 12 by 12 cells, all in zone 0. Templates are registered for objects that a save
// can name without the scene holding them; FullIsland decides which of them a load has to fetch.
struct IslandLoad : IslandFixture {
    IslandLoad() {
        for (int r = 0; r < 12; ++r) rows.push_back(std::string(12, '0'));
        // The three costs differ so that a score shows which decoration was counted: 5 can come
        // from d_40 alone, while d_41 would bring in 7 and d_42 would bring in 9.
        tables->assets["Config/ConfigDecorations"] = R"([{"id":"d_40","level":1,"cost":{"id":"ss_001","count":"5"}},
            {"id":"d_41","level":1,"cost":{"id":"ss_001","count":"7"}},{"id":"d_42","level":1,"cost":{"id":"ss_001","count":"9"}}])";
        for (const char* b : {"b_0_4", "b_0_5"}) Template(b, "BuildingObject", {{"id", b}});
        Template("a_cow", "Animal");
        Template("b_0_1", "Farm");
        Template("l_chest", "Loot", {{"id", "l_chest"}});
        for (const char* d : {"d_40", "d_41", "d_42"}) Template(d, "Decoration", {{"id", d}});
        Template("tr_01", "Tree", {{"id", "tr_01"}});
    }
    // Both helpers replace the whole entry for the key, so the last call for a template wins. They
    // are keyed by template, not by object: a delay on b_0_1 holds back whichever plots are built
    // from it.
    void Deliver(const std::string& key, float delay) { rt.scenes().templateDeliveries[key] = {.delaySeconds = delay}; }
    void Lose(const std::string& key) { rt.scenes().templateDeliveries[key] = {.neverArrives = true}; }

    // A returning player's island: something of every kind, saved and in the scene.
    void FullIsland() {
        AddBuilding("b_0_2", {1, 1});  // saved elsewhere: stands on its saved cell
        AddBuilding("b_0_9", {3, 1});  // new: level 0 on its own cell
        auto building = [&](const char* id, int level, Cell c) {
            auto s = std::make_shared<data::BuildingState>(id, Vector2IntSerializable(c.x, c.y));
            s->level = level;
            map->buildingStates.push_back(s);
        };
        // Three saved levels, three outcomes: b_0_2 is already in the scene and moves to its saved
        // cell, b_0_3 at level -1 is not created, and b_0_4 at level 0 is absent from the scene
        // and has to come from its template.
        building("b_0_2", 1, {2, 2});
        building("b_0_3", -1, {4, 4});
        building("b_0_4", 0, {6, 6});
        map->animalStates.push_back(std::make_shared<data::AnimalState>("a_cow", Vector2IntSerializable(7, 1)));
        // Two scene plots meet three saved ones, listed out of index order. Indexes 0 and 1 use
        // the scene's plots, index 4 needs a template. The plot saved at (0, 0) keeps the scene
        // cell (1, 5), which is written back to its record.
        AddPlot({1, 5});
        AddPlot({2, 5});
        map->farmStates.push_back(std::make_shared<data::FarmState>(1, Vector2IntSerializable(3, 7)));
        map->farmStates.push_back(std::make_shared<data::FarmState>(0, Vector2IntSerializable(0, 0)));
        map->farmStates.push_back(std::make_shared<data::FarmState>(4, Vector2IntSerializable(5, 1)));
        map->loots.push_back(std::make_shared<data::LootState>(
            "l_chest", std::vector<data::CountObject>{data::CountObject("m_01", 2)}, Vector2IntSerializable(8, 2)));
        AddDecoration("d_25", "d_25_001", {9, 9});
        AddDecoration("d_30", "d_30_001", {9, 5});
        auto decoration = [&](const char* id, const char* currentID, int level, bool stored, Cell c) {
            auto s = std::make_shared<data::DecorationState>(id, Vector2IntSerializable(c.x, c.y), currentID, false, level);
            s->isInStorage = stored;
            map->decoration.push_back(s);
        };
        // This record shares its current id with the d_25 placed in the scene above, so a stored
        // record has to remove an object that already stands there. The stored d_42 has no scene
        // copy and must simply not be created.
        decoration("d_25", "d_25_001", 0, true, {9, 9});
        decoration("d_40", "d_40_001", 1, false, {4, 8});
        decoration("d_41", "d_41_001", 2, false, {4, 9});
        decoration("d_42", "d_42_001", 1, true, {4, 10});
        map->treeStates.push_back(std::make_shared<data::TreeState>("tr_01", Vector2IntSerializable(8, 8), 0));
    }
    // Plots are counted under b_0_1, the template they are built from, and not under their index.
    std::shared_ptr<data::AchievementState> PlotCounter() {
        return data::AchievementCounters::GetAchievement(data::AchievementType::BuildHouse, "b_0_1");
    }
};

// The slowest template, d_40 at 1.5 s, sets the moment of the announcement. The checks bracket it:
// nothing at 1.47 s, one message by 1.67 s.
TEST_F(IslandLoad, ReturningIslandCreatesEveryObjectAndAnnouncesOnceAtTheLastArrival) {
    FullIsland();
    Deliver("b_0_4", 0.6f);
    Deliver("a_cow", 0.2f);
    Deliver("b_0_1", 0.9f);
    Deliver("l_chest", 0.1f);
    Deliver("d_40", 1.5f);
    Deliver("d_41", 0.3f);
    Deliver("tr_01", 0.4f);
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.Step(0.02f);
    // The shortest delay is 0.1 s, so nothing delayed has arrived after this 0.02 s step: the 7
    // counts objects the load waits for. Scene objects, stored decorations and the level -1
    // building are not among them.
    EXPECT_EQ(m->gridObjectLoaded, 7);  // b_0_4, a_cow, plot 4, l_chest, d_40_001, d_41_001, tr_01
    rt.StepFor(1.45f, 0.05f);
    EXPECT_TRUE(loads.at.empty());
    EXPECT_FALSE(m->HasLoadMap);
    rt.StepFor(0.2f, 0.05f);
    ASSERT_EQ(loads.at.size(), 1u);
    EXPECT_NEAR(LoadedAfter(0), 1.5, 0.11);
    // Runs past the 12 s watchdog, which must not announce a load that has already finished.
    rt.StepFor(15, 0.5f);
    EXPECT_EQ(loads.at.size(), 1u);
    EXPECT_TRUE(m->HasLoadMap);
    EXPECT_EQ(mapLoadedCalls, 1);

    EXPECT_EQ(Ids(m->GetAllBuildingOnMap()), (std::vector<std::string>{"b_0_2", "b_0_4", "b_0_9"}));
    EXPECT_EQ(m->GetBuildingById("b_0_2")->CurrentCellPos(), (Cell{2, 2}));
    EXPECT_EQ(m->GetBuildingById("b_0_9")->CurrentCellPos(), (Cell{3, 1}));
    EXPECT_EQ(m->GetBuildingById("b_0_4")->CurrentCellPos(), (Cell{6, 6}));
    EXPECT_EQ(m->GetBuildingById("b_0_3"), nullptr);
    // b_0_9 had no saved record, so the load has created one from the scene object.
    auto b09 = data::DataWrapperBuilding::GetBuildingState("b_0_9");
    EXPECT_EQ(b09->level, 0);
    EXPECT_EQ(b09->position, (Vector2IntSerializable(3, 1)));

    ASSERT_EQ(m->GetAllAnimalById("a_cow").size(), 1u);
    EXPECT_EQ(m->GetAllAnimalById("a_cow")[0]->CurrentCellPos(), (Cell{7, 1}));

    ASSERT_EQ(m->GetFarmCount(), 3);
    EXPECT_EQ(m->GetFarmByIndex(0)->CurrentCellPos(), (Cell{1, 5}));
    // Entry 1 of the list is the plot with index 0, because the records were saved out of order.
    EXPECT_EQ(map->farmStates[1]->position, (Vector2IntSerializable(1, 5)));
    EXPECT_EQ(m->GetFarmByIndex(1)->CurrentCellPos(), (Cell{3, 7}));
    EXPECT_EQ(m->GetFarmByIndex(4)->CurrentCellPos(), (Cell{5, 1}));
    EXPECT_EQ(PlotCounter()->count, 3);

    auto loot = rt.FindAll<Loot>();
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0]->CurrentCellPos(), (Cell{8, 2}));
    EXPECT_EQ(loot[0]->items.size(), 1u);

    EXPECT_EQ(m->GetDecorationByCurrentId("d_25_001"), nullptr);  // stored: the scene's copy is gone
    // The three are d_30 from the scene and d_40 and d_41 from templates.
    EXPECT_EQ(rt.FindAll<Decoration>().size(), 3u);
    ASSERT_NE(m->GetDecorationByCurrentId("d_30_001"), nullptr);
    EXPECT_EQ(m->GetDecorationByPos({4, 8}), m->GetDecorationByCurrentId("d_40_001"));
    ASSERT_NE(m->GetDecorationByCurrentId("d_41_001"), nullptr);
    EXPECT_EQ(m->GetDecorationByCurrentId("d_42_001"), nullptr);
    EXPECT_EQ(m->originalDecorations, (std::set<std::string>{"d_30_001"}));
    EXPECT_EQ(decorScores, (std::vector<int>{5}));  // level 1 only; level 2 and stored add nothing

    ASSERT_NE(m->GetTreeByID("tr_01"), nullptr);
    EXPECT_EQ(m->GetTreeByID("tr_01")->CurrentCellPos(), (Cell{8, 8}));
}

// With nothing to wait for, the announcement still takes about one second. The last 13 s pass the
// watchdog's time and must add no second message.
TEST_F(IslandLoad, AnIslandWithoutSavedObjectsAnnouncesAfterOneSecond) {
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.StepFor(0.9f, 0.05f);
    EXPECT_TRUE(loads.at.empty());
    rt.StepFor(0.2f, 0.05f);
    ASSERT_EQ(loads.at.size(), 1u);
    EXPECT_NEAR(LoadedAfter(0), 1.0, 0.1);
    rt.StepFor(13, 0.5f);
    EXPECT_EQ(loads.at.size(), 1u);
}

// One lost template keeps the load open until the watchdog announces it at 12 s. HasLoadMap turns
// true so play can go on, but the map-loaded call and the decoration score belong to the confirm
// steps and stay undone.
TEST_F(IslandLoad, ATemplateThatNeverArrivesIsAnnouncedByTheWatchdogWithoutTheConfirmSteps) {
    FullIsland();
    Lose("tr_01");
    isle::frame::FirebaseServiceController::Get().isTester = true;
    Start();
    isle::engine::LogCapture log;
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.StepFor(11.9f, 0.1f);
    EXPECT_TRUE(loads.at.empty());
    rt.StepFor(0.3f, 0.1f);
    ASSERT_EQ(loads.at.size(), 1u);
    EXPECT_NEAR(LoadedAfter(0), 12.0, 0.15);
    EXPECT_TRUE(m->HasLoadMap);
    EXPECT_EQ(mapLoadedCalls, 0);
    EXPECT_TRUE(decorScores.empty());
    EXPECT_TRUE(log.Contains("MapManager: some asynchronous template loads did not complete"));
    // The log names the tree that is still outstanding.
    EXPECT_TRUE(log.Contains("MapManager: tr_01_0, "));
}

// The tree arrives at 15 s, after the watchdog's message at 12 s. The message is not repeated, but
// the confirm steps still run on arrival.
TEST_F(IslandLoad, ALoadSlowerThanTheWatchdogIsAnnouncedOnceAndFinishesItsStepsAtTheLastArrival) {
    FullIsland();
    Deliver("tr_01", 15);
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.StepFor(12.2f, 0.1f);
    ASSERT_EQ(loads.at.size(), 1u);
    EXPECT_EQ(mapLoadedCalls, 0);
    const int plotsBefore = PlotCounter()->count;
    // The counter must not be 3 yet, or the final check could not show that the confirm steps set
    // it.
    EXPECT_NE(plotsBefore, 3);
    rt.StepFor(3, 0.1f);
    EXPECT_EQ(loads.at.size(), 1u);  // the confirm wait sends nothing more
    EXPECT_EQ(mapLoadedCalls, 1);
    EXPECT_EQ(decorScores, (std::vector<int>{5}));
    EXPECT_EQ(PlotCounter()->count, 3);
}

// The scene changes at 5 s and time then runs to 15 s, past the watchdog's 12 s, with the tree
// still missing. A watchdog that outlived its island would show up here as a message.
TEST_F(IslandLoad, LeavingTheIslandBeforeTheWatchdogLeavesItNothingToDo) {
    FullIsland();
    Lose("tr_01");
    Start();
    ASSERT_NE(Load(), nullptr);
    rt.scenes().RegisterBuilder("Elsewhere", [](isle::engine::Scene&) {});
    rt.StepFor(5, 0.1f);
    rt.scenes().LoadScene("Elsewhere");
    rt.StepFor(10, 0.1f);
    EXPECT_TRUE(loads.at.empty());
    EXPECT_EQ(MapManager::Instance(), nullptr);
}

// A visit builds the same plots and makes the map-loaded call, but the achievement counter stays
// at 0 and no decoration score is sent, since those belong to the player's own progress.
TEST_F(IslandLoad, AVisitLoadsTheIslandButLeavesTheCountersAlone) {
    FullIsland();
    data::FollowControllerHook::SetIsVisitorMode([] { return true; });
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.StepFor(1.2f, 0.05f);
    ASSERT_EQ(loads.at.size(), 1u);
    EXPECT_TRUE(m->HasLoadMap);
    EXPECT_EQ(m->GetFarmCount(), 3);
    EXPECT_EQ(PlotCounter()->count, 0);
    EXPECT_TRUE(decorScores.empty());
    EXPECT_EQ(mapLoadedCalls, 1);
    // The hook is installed through a static call and not held by the fixture, so the test takes
    // it back itself.
    data::FollowControllerHook::SetIsVisitorMode(nullptr);
}

// Without the parent object even the two plots that have scene data are missing, and asking for an
// empty plot answers null.
TEST_F(IslandLoad, WithoutAFarmParentNoPlotIsCreated) {
    FullIsland();
    withFarmBase = false;
    Start();
    MapManager* m = Load();
    ASSERT_NE(m, nullptr);
    rt.StepFor(1.2f, 0.05f);
    EXPECT_EQ(m->GetFarmCount(), 0);
    EXPECT_TRUE(rt.FindAll<Farm>().empty());
    EXPECT_EQ(m->GetEmptyFarm(), nullptr);
}

// ---- creation ----------------------------------------------------------------------------------

TEST_F(IslandLoad, CreationSetsTheUserPropertiesInOrderAndDaysPlayedOnlyOnANewDay) {
    // One purchase, below every money bound: the third class.
    prices["pack_small"] = 1.99f;
    data.iapPackBought = {"pack_small"};
    data.level = 4;
    // Reported in whole hours: 125 / 60 gives 2.
    data.totalPlayTime = 125;  // minutes
    Start();
    ASSERT_NE(Load(), nullptr);
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(userProperties, (P{{"Map", "0"}, {"Level", "4"}, {"paying_type", "t3"}, {"retent_type", "0"},
                                 {"days_played", "1"}, {"time_played", "2"}}));
    EXPECT_EQ(data::DataWrapperInfo::FirstDayTimeStamp(), 1000);
    EXPECT_EQ(data.dayPlayed, (std::vector<int>{19700101}));

    // The first load recorded the day in dayPlayed, so the second one leaves out days_played and
    // sends five properties instead of six.
    userProperties.clear();
    ASSERT_NE(Load(), nullptr);  // the same day again
    EXPECT_EQ(userProperties.size(), 5u);
    for (const auto& [name, value] : userProperties) EXPECT_NE(name, "days_played");
}

// The third case shows the rounding. 300 days less a second is 25919999 s; above 2^24 a float
// holds only even whole numbers, so it becomes 25920000 and divides to exactly 300. The first
// case, 259199 s, is small enough to stay below 3 and is cut to 2.
TEST_F(IslandLoad, RetentionDaysAreCountedInSinglePrecision) {
    struct Case {
        int64_t elapsed;
        const char* days;
    } cases[] = {{86400 * 3 - 1, "2"}, {86400 * 3, "3"}, {86400 * 300 - 1, "300"}};
    Start();
    for (const auto& c : cases) {
        // Large enough that subtracting 300 days stays positive, and still within the int the
        // stamp is cast to.
        now = 2'000'000'000;
        data::DataWrapperInfo::SetFirstDayTimeStamp(int(now - c.elapsed));
        userProperties.clear();
        ASSERT_NE(Load(), nullptr);
        ASSERT_GE(userProperties.size(), 4u);
        // Index 3 relies on the sending order: Map, Level, paying_type, retent_type.
        EXPECT_EQ(userProperties[3], (std::pair<std::string, std::string>{"retent_type", c.days})) << c.elapsed;
    }
}

TEST_F(IslandLoad, CreationStampsTheFirstOpenStartsTheSessionSavesAndStartsTheMusic) {
    Start();
    // Zero means not stamped yet, so the load may write the first-open time.
    data.mapInitTimeStamps = {0, 0, 0};
    const int savesBefore = saves;
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(data::DataWrapperMap::GetMapInitTimeStamp(0), 1000);
    EXPECT_EQ(map->currentSessionStartTime, 1000);
    EXPECT_EQ(saves, savesBefore + 2);  // the advert-mineral choice saves, then the creation
    // A later load moves the session start but must leave the first-open time alone.
    now = 5000;
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(data::DataWrapperMap::GetMapInitTimeStamp(0), 1000);  // stamped once
    EXPECT_EQ(map->currentSessionStartTime, 5000);
}

TEST_F(IslandLoad, IslandTenUnlocksCupidOnce) {
    std::string rowsJson = "[";
    // Builds one row per island from 0 to 10, with a comma before each row but the first, because
    // island 10 needs a row of its own.
    for (int i = 0; i <= 10; ++i) rowsJson += (i ? "," : "") + std::string(R"({"mapId":)") + std::to_string(i) + "}";
    tables->assets["Config/ConfigMapDatas"] = rowsJson + "]";
    data::DataWrapperCharacter characters;
    data.unlockCharacter = {0, 1, 2};
    Start();
    characters.Initialize(gameData);
    auto island = std::make_shared<data::MapState>();
    island->id = 10;
    data.maps.push_back(island);
    Open(island);
    ASSERT_FALSE(data::DataWrapperCharacter::IsCharacterUnlocked(data::CharacterName::Cupid));
    ASSERT_NE(Load(), nullptr);
    EXPECT_TRUE(data::DataWrapperCharacter::IsCharacterUnlocked(data::CharacterName::Cupid));
    // The count is compared across a second load because a repeated unlock could add the character
    // twice without changing IsCharacterUnlocked.
    const int count = data::DataWrapperCharacter::GetUnlockCharacterCount();
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(data::DataWrapperCharacter::GetUnlockCharacterCount(), count);
}

}  // namespace

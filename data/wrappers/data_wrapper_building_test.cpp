// Building states on first sight, bridges, and decoration instances: numbering, moves, putting away,
// harvests and taken-back placements.
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"

#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;
using Cell = Vector2IntSerializable;

// The tests call the static wrappers and then check the same state objects through the fixture's
// open island, `map`, and its save, `data`. SetUp starts the fixture before each test body, so
// lists can be filled directly or through the wrappers. Buildings get a state on their first
// query, bridges need a subscription first, and decorations are found by instance id. Several
// tests depend on call order, since an earlier placement or query leaves state and counters that
// later lines check.
struct Builds : testing::StateWrapperFixture {
    void SetUp() override { Start(); }
    // Pushes the state straight into the island's list, so no counter in `decorTypes` is touched.
    // That lets a test set list and counter to different values.
    std::shared_ptr<DecorationState> Decor(const char* kind, const char* currentID, bool stored = false) {
        auto d = std::make_shared<DecorationState>(kind, Cell(0, 0), currentID, false, 1);
        d->isInStorage = stored;
        map->decoration.push_back(d);
        return d;
    }
};

TEST_F(Builds, BuildingStatesAreMadeOnFirstSightAndBuiltInPlace) {
    // The level query itself creates the state, with -1 meaning not built yet; the size check
    // below depends on this call coming first.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingLevel("b_smith"), -1);
    ASSERT_EQ(map->buildingStates.size(), 1u);
    auto state = map->buildingStates[0];
    EXPECT_EQ(state->craftingLimit, 2);
    EXPECT_EQ(DataWrapperBuilding::GetCurrentBuildingData("b_smith"), ConfigWrapperBuilding::GetBuildingData("b_smith", -1));

    // Building returns the state made by the query instead of adding a second one, so the level
    // goes from -1 to 0 in place and the list still holds one entry at the end.
    EXPECT_EQ(DataWrapperBuilding::CreateBuilding("b_smith", Cell(4, 5)), state);
    EXPECT_EQ(state->level, 0);
    EXPECT_EQ(*state->position, Cell(4, 5));
    DataWrapperBuilding::UpdateBuildingFlip("b_smith", true);
    EXPECT_TRUE(DataWrapperBuilding::GetBuildingFlip("b_smith"));
    DataWrapperBuilding::UpdateBuildingPosition("b_smith", Cell(6, 6));
    EXPECT_EQ(*state->position, Cell(6, 6));
    EXPECT_EQ(map->buildingStates.size(), 1u);

    // Island 1 is added to the save but not opened, which shows that the lookup by map files the
    // new state under the requested island and not the current one.
    auto island1 = std::make_shared<MapState>();
    island1->id = 1;
    data.maps.push_back(island1);
    auto far = DataWrapperBuilding::GetBuildingStateByMap("b_smith", 1);
    EXPECT_EQ(island1->buildingStates, (StateList<BuildingState>{far}));
    EXPECT_EQ(far->level, -1);
    // No island has id 7, so there is no list to put a state in and the result is null.
    EXPECT_EQ(DataWrapperBuilding::GetBuildingStateByMap("b_smith", 7), nullptr);

    data.level = 3;
    DataWrapperBuilding::CalculateMaxEnergy();
    EXPECT_EQ(DataWrapperInfo::MaxEnergy(), 120);
}

// A second subscription must not add a second state or reset the first. Unlocking changes only a
// subscribed bridge.
TEST_F(Builds, BridgesSubscribeOnceAndUnlock) {
    DataWrapperBridge::SubscribeBridgeState("br_0_1");
    DataWrapperBridge::SubscribeBridgeState("br_0_1");
    ASSERT_EQ(map->bridgeStates.size(), 1u);
    EXPECT_FALSE(DataWrapperBridge::GetBridgeState("br_0_1")->isUnlocked);
    DataWrapperBridge::UnlockBridge("br_0_1");
    EXPECT_TRUE(DataWrapperBridge::GetBridgeState("br_0_1")->isUnlocked);
    engine::LogCapture log;
    DataWrapperBridge::UnlockBridge("br_0_9");
    EXPECT_TRUE(log.Contains("no state for bridge br_0_9"));
    // The failed unlock has not created a state, unlike a building query.
    EXPECT_EQ(DataWrapperBridge::GetBridgeState("br_0_9"), nullptr);
}

// The next number comes from the larger of the highest number in the list and the kind's counter.
// Here the list gives 4 and the counter 2, so the next id ends in 005.
TEST_F(Builds, InstanceNumbersContinueFromTheHighestInUse) {
    // The highest number belongs to a stored instance; if stored ones were skipped, 003 would be
    // handed out.
    Decor("d_25", "d_25_004", true);
    Decor("d_25", "d_25_002");
    // A suffix that does not read as a number must not count; taken as 7 it would lead to 008.
    Decor("d_25", "d_25_x07");
    // Another kind's 50 must not leak into this kind's numbering.
    Decor("d_30", "d_30_050");
    map->decorTypes["d_25"] = DecorType("d_25");
    map->decorTypes["d_25"].SetCurrentID(2);
    EXPECT_EQ(DataWrapperDecoration::AssignDecorID("d_25"), "d_25_005");
    // A kind with neither instances nor a counter starts at 001.
    EXPECT_EQ(DataWrapperDecoration::AssignDecorID("d_77"), "d_77_001");
}

// The wrapper and the island's rebuilt counters read an id's number the same way.
TEST_F(Builds, PlacingAndReloadingNumberAlike) {
    // The suffixes have a sign and a leading space, where two parsers could easily differ. They
    // read as 9 and 11, so the next ids are d_25_010 and d_25_012.
    for (const char* id : {"d_25_+09", "d_25_ 11"}) {
        map->decoration.clear();
        map->decorTypes.clear();
        // The counter entry must exist beforehand, because CreateDecoration raises a counter only
        // when it finds one.
        map->decorTypes["d_25"] = DecorType("d_25");
        DataWrapperDecoration::CreateDecoration("d_25", id, Cell(0, 0), false, nullptr, 1);
        const int placed = map->decorTypes["d_25"].CurrentID;
        // Rebuilding from the list must reach the same number that placing did, or a reload would
        // change the next id.
        map->UpdateDictionary();
        EXPECT_EQ(map->decorTypes["d_25"].CurrentID, placed) << id;
        EXPECT_EQ(DataWrapperDecoration::AssignDecorID("d_25"), "d_25_0" + std::to_string(placed + 1)) << id;
    }
}

// Six placements use 001 to 006. After 006 is removed the list's highest is 5, yet the counter
// still holds 6, so the next id is 007 and the old one is not reused.
TEST_F(Builds, ATakenBackPlacementKeepsItsNumberUsed) {
    std::string placed;
    for (int i = 0; i < 6; ++i) DataWrapperDecoration::CreateDecoration("d_25", "", Cell(i, 0), false, &placed, 1);
    EXPECT_EQ(placed, "d_25_006");
    DataWrapperDecoration::AddNewDecorationID(placed);
    EXPECT_TRUE(DataWrapperDecoration::IsDecorationNew(placed));
    // One call clears both the new mark and the state itself.
    DataWrapperDecoration::RemoveDecorationID("d_25", placed);
    EXPECT_FALSE(DataWrapperDecoration::IsDecorationNew(placed));
    EXPECT_EQ(DataWrapperDecoration::GetDecorationStateByCurrentID(placed), nullptr);
    EXPECT_EQ(DataWrapperDecoration::AssignDecorID("d_25"), "d_25_007");
}

// Putting away only flags the state, so placing the same id again finds it with its level,
// upgrades and harvest count intact.
TEST_F(Builds, PuttingAwayAndPlacingAgainKeepsTheInstance) {
    std::string id;
    DataWrapperDecoration::CreateDecoration("d_25", "", Cell(2, 2), false, &id, 2);
    auto d = DataWrapperDecoration::GetDecorationStateByCurrentID(id);
    d->upgradeCompleted = {1};
    now = 8000;
    DataWrapperDecoration::HarvestDecoration("d_25", id, Cell(2, 2));
    EXPECT_EQ(d->rewardCollected, 1);
    EXPECT_EQ(d->timeStampCollect, 8000);

    DataWrapperDecoration::PutDecorationAway("d_25", id, Cell(2, 2));
    EXPECT_TRUE(d->isInStorage);
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_25").currentIDs, (Strings{id}));

    std::string again;
    // The level argument of 1 is ignored for an existing instance, which is why level 2 is
    // expected below.
    EXPECT_TRUE(DataWrapperDecoration::CreateDecoration("d_25", id, Cell(7, 7), true, &again, 1));
    EXPECT_EQ(again, id);
    EXPECT_EQ(map->decoration.size(), 1u);
    EXPECT_FALSE(d->isInStorage);
    EXPECT_EQ(d->level, 2);
    EXPECT_EQ(d->upgradeCompleted, (std::vector<int>{1}));
    EXPECT_EQ(d->rewardCollected, 1);
    EXPECT_EQ(*d->position, Cell(7, 7));
    EXPECT_EQ(DataWrapperDecoration::GetAllDecorationStateOnMap("d_25").size(), 1u);
}

// Moving and reading the level log a warning for an unknown id, while putting away and harvesting
// return silently. Storage stays empty because the lookup fails before anything is added.
TEST_F(Builds, MissingInstancesAreLoggedOrIgnored) {
    engine::LogCapture log;
    DataWrapperDecoration::MoveDecoration("d_25", "d_25_404", Cell(0, 0), Cell(1, 1));
    EXPECT_EQ(DataWrapperDecoration::GetDecorationLevel("d_25", "d_25_404", Cell(0, 0)), 0);
    DataWrapperDecoration::PutDecorationAway("d_25", "d_25_404", Cell(0, 0));
    DataWrapperDecoration::HarvestDecoration("d_25", "d_25_404", Cell(0, 0));
    EXPECT_TRUE(log.Contains("MoveDecoration: Decoration with currentID 'd_25_404' not found, cannot move"));
    EXPECT_TRUE(log.Contains("GetDecorationLevel: Decoration with currentID 'd_25_404' not found, returning level 0"));
    EXPECT_TRUE(data.storage.empty());
}

}  // namespace
}  // namespace isle::data

/*
 * Drives minerals through a whole harvest: a tap selects a character and opens the bubble,
 * OnClickHarvest() reserves the cost and sends the character over, and the strike's event pays and
 * hides the mineral. The tests observe this through the fixture's recorders: calls for the hooks,
 * journal for the messages, Has() for the inventory and Toast() for notices. Other tests cover the
 * ways out of that path, such as a refusal, a blocked way, a lost character, an unwatched video or
 * a bomb. Time moves only when a test steps the runtime, so the stepped durations are part of what
 * is checked.
 */
#include "objects/mineral.h"

#include <gtest/gtest.h>

#include "engine/sprite_renderer.h"
#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct MineralHarvest : HarvestFixture {
    static constexpr Cell AMELIA{1, 1};
    static constexpr Cell STONE{6, 4};
};

}  // namespace

// The stone costs 5 ss_000 and pays 2 m_01, so 10 and 0 become 5 and 2.
TEST_F(MineralHarvest, ATapToTheCompletionRunsInOrderAndPaysOnce) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", STONE, {{"harvestAnimation", "Mine"}});
    AddCloud("cloud_near", {8, 4});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    Mineral* stone = MineralAt(STONE);
    ASSERT_NE(stone, nullptr);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    std::vector<int> countsSeenBy3;
    // Takes the inventory at the moment the mining message arrives. A message sent ahead of the
    // payment would record 10 and 0 here, although the final counts would look the same.
    journal.onMessage = [&](const frame::Message& m) {
        if (m.type == frame::QenMessageType::OnMiningResource) countsSeenBy3 = {Has("ss_000"), Has("m_01")};
    };

    // Empties the journal of what the opening and Own() logged, so the next Take() shows the tap
    // alone.
    journal.Take();
    stone->OnClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"bubble r_stone unlock ss_000 5"}));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"29", "0"}));
    stone->OnClickHarvest();
    EXPECT_TRUE(stone->isHarvesting);
    EXPECT_EQ(Has("ss_000"), 10);  // nothing is paid before the completion
    const int savesBefore = saves;

    ASSERT_TRUE(StepUntilPlaying(amelia, "Mine"));
    // The mineral blocks its own cell, so the character strikes from a neighbouring one.
    EXPECT_EQ(world::IsometricPathFinding::GetDistance(amelia->CellPos(), STONE), 1);
    // The strike lands at the clip's event, 0.6 s into "Mine"; nothing is paid before it.
    rt.StepFor(0.5f, 0.05f);
    EXPECT_EQ(Has("ss_000"), 10);
    // Together with the 0.5 s before, this makes 0.7 s and so crosses the event at 0.6 s.
    rt.StepFor(0.2f, 0.05f);

    EXPECT_EQ(Has("ss_000"), 5);
    EXPECT_EQ(Has("m_01"), 2);
    // 0 is the inventory's own change message.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"0", "62 energyScore 5", "0", "3 r_stone (6,4)"}));
    EXPECT_EQ(countsSeenBy3, (std::vector<int>{5, 2}));
    EXPECT_EQ(calls.back(), "flyout m_01 2");
    // The object is hidden and not destroyed, which is why the test may go on using the pointer.
    EXPECT_FALSE(stone->gameObject().activeSelf());
    EXPECT_NE(map->resourceDict.at(data::Vector2IntSerializable(6, 4))->timeStampHarvest, 0);
    EXPECT_EQ(Achievement(data::AchievementType::MiningResource, "r_stone"), 1);
    EXPECT_GT(saves, savesBefore);
    rt.StepFor(2, 0.1f);
    // Starts as true so that a cloud the search does not find fails the check below. The search
    // includes inactive objects, since a revealed cloud is a hidden one.
    bool cloudShown = true;
    for (world::Cloud* cloud : rt.FindAll<world::Cloud>(true))
        if (cloud->CellPos == Cell{8, 4}) cloudShown = cloud->gameObject().activeSelf();
    EXPECT_FALSE(cloudShown);
    EXPECT_FALSE(amelia->IsHarvesting());
    EXPECT_EQ(State(amelia), "Idle");  // the strike's clip ended
    // Two more seconds have passed and the clip has ended, yet the cost was taken just once.
    EXPECT_EQ(Has("ss_000"), 5);
}

// A character that leaves mid-strike (hidden by its controller, or destroyed) hands its stones back: the
// reserve is released, nothing is paid, and the stones stand ready for another harvest.
TEST_F(MineralHarvest, ACharacterRetiredOrDestroyedMidStrikeReleasesTheReserveAndItsStones) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", STONE, {{"harvestAnimation", "Mine"}});
    AddMineral("r_stone", {10, 4}, {{"harvestAnimation", "Mine"}});
    // Both ways of leaving have to end alike, so the same steps run on a freshly opened island for
    // each.
    for (const bool destroy : {false, true}) {
        const char* how = destroy ? "destroyed" : "retired";
        ASSERT_NE(Open(), nullptr);
        Own("ss_000", 10);
        Character* amelia = CharacterOf(CharacterName::Amelia);
        Mineral* first = MineralAt(STONE);
        Mineral* second = MineralAt({10, 4});
        first->OnClickHarvest();
        second->OnClickHarvest();
        ASSERT_TRUE(StepUntilPlaying(amelia, "Mine")) << how;
        // Two stones at 5 each reserve the whole stock of 10, although the inventory itself is
        // still untouched. The second stone is only queued at this point.
        EXPECT_EQ(CharacterController::Instance()->GetAllHarvestQueueCost("ss_000"), 10) << how;
        if (destroy) engine::GameObject::Destroy(&amelia->gameObject());
        else amelia->gameObject().SetActive(false);
        // Three seconds reach far beyond the strike's event at 0.6 s, so a strike that was still
        // pending would have paid by now.
        rt.StepFor(3, 0.05f);
        EXPECT_EQ(Has("ss_000"), 10) << how;
        EXPECT_FALSE(first->isHarvesting) << how;
        EXPECT_FALSE(second->isHarvesting) << how;
        EXPECT_TRUE(first->gameObject().activeSelf()) << how;
        EXPECT_EQ(CharacterController::Instance()->GetAllHarvestQueueCost("ss_000"), 0) << how;
    }
}

// A threshold is the first roll of the next set: with 60 and 90, rolls 0 to 59 take the first set,
// 60 to 89 the second and 90 upwards the third. The sets must therefore number one more than the
// thresholds.
TEST(MineralRewards, ARollEqualToAThresholdTakesTheNextSet) {
    data::ResourceData row;
    row.rewards = {{"m_fixed", 1}};
    row.randomRates = {60, 90};
    row.randomRewards = {{{{"m_0", 1}}}, {{{"m_1", 1}}}, {{{"m_2", 1}}}};
    struct Case {
        int roll;
        std::string paid;
    } cases[] = {{0, "m_0"}, {59, "m_0"}, {60, "m_1"}, {89, "m_1"}, {90, "m_2"}, {99, "m_2"}};
    for (const Case& c : cases) {
        const auto* set = Mineral::RewardSetFor(row, c.roll);
        ASSERT_NE(set, nullptr) << c.roll;
        EXPECT_EQ(set->at(0).id, c.paid) << c.roll;
    }
    row.randomRewards.pop_back();  // breaks the rule: 90 and above find no set
    EXPECT_EQ(Mineral::RewardSetFor(row, 95), nullptr);
    // With no random sets at all the thresholds are ignored and the fixed rewards are returned,
    // whereas a list that is merely too short gives null.
    row.randomRewards.clear();
    EXPECT_EQ(Mineral::RewardSetFor(row, 95)->at(0).id, "m_fixed");
}

// The item that cannot be paid decides which help appears. For r_wood the cost is 4 m_02, and with
// 1 owned the popup is told that 3 are missing.
TEST_F(MineralHarvest, ARefusalRoutesByCostIdAndGivesTheCellsBack) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", {4, 4});
    AddMineral("r_gem", {8, 4});
    AddMineral("r_wood", {12, 4});
    ASSERT_NE(Open(), nullptr);
    Own("m_02", 1);
    auto* finder = world::IsometricPathFinding::Instance();
    struct Case {
        Cell at;
        std::vector<std::string> help;  // by the frame after the refusal
        std::string toast;
    } cases[] = {
        {{8, 4}, {"gem shop"}, "Not enough item"},
        {{12, 4}, {"missing m_02 3"}, "Not enough item"},
        {{4, 4}, {"dialog d_energy", "tutorial tt_energy", "energy popup"}, "Not enough energy"},
    };
    for (const Case& c : cases) {
        Mineral* m = MineralAt(c.at);
        // Calls and toast are cleared per case, so that each refusal is judged by its own effects.
        calls.clear();
        DismissToast();
        m->OnClickHarvest();
        // The help opens in the frame after the refusal, so without this step calls would still be
        // empty.
        rt.Step(0.02f);
        EXPECT_EQ(calls, c.help) << m->id;
        EXPECT_EQ(Toast(), c.toast) << m->id;
        EXPECT_FALSE(m->isHarvesting) << m->id;
        // A cell left walkable after a refusal would let characters path through a mineral that
        // still stands.
        EXPECT_FALSE(finder->IsTileMoveable(c.at)) << m->id << " takes its cell back";
    }
    // Once the dialog has played, the flash sale is asked for; while it shows, the energy popup stays shut.
    data::DataWrapperTutorialDialog::CompleteDialog("d_energy");
    flashSaleActive = true;
    calls.clear();
    MineralAt({4, 4})->OnClickHarvest();
    rt.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"flash sale check"}));
}

// Both minerals name Reze as their main character, and he already has two commands waiting. The
// ordinary one passes to Amelia, while the dig stays with him despite the queue.
TEST_F(MineralHarvest, AmeliaTakesOverAQueueOfTheMainCharacterButNeverADig) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddCharacter(CharacterName::Reze, {12, 1});
    AddMineral("r_stone", {6, 4}, {{"mainCharacter", 1}});
    AddMineral("r_dig", {10, 4}, {{"mainCharacter", 1}, {"harvestAnimation", "Dig"}});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 20);
    Character* reze = CharacterOf(CharacterName::Reze);
    // Placeholder commands with a zero cost, there to give the queue its length.
    for (int i = 0; i < 2; ++i) reze->harvestCommands.push_back({{"m_01", 0}, {}, [] { return false; }, {}});
    MineralAt({6, 4})->OnClick();
    MineralAt({10, 4})->OnClick();
    EXPECT_EQ(MineralAt({6, 4})->harvestor.get(), CharacterOf(CharacterName::Amelia));
    EXPECT_EQ(MineralAt({10, 4})->harvestor.get(), reze);
}

TEST_F(MineralHarvest, WithNoPathTheBlockersOnTheWayAreGreyedUntilTheNextMineralTap) {
    // The grid is three rows high and each wall fills its column in every row, so there is no way
    // round.
    rows = {"0000000000000", "0000000000000", "0000000000000"};
    AddCharacter(CharacterName::Amelia, {1, 1});
    // A wall of minerals at x = 4 and x = 6 cuts the far mineral at x = 9 off.
    for (int y = 0; y < 3; ++y) {
        AddMineral("r_stone", {4, y});
        AddMineral("r_wood", {6, y});
    }
    AddMineral("r_gem", {9, 1});
    ASSERT_NE(Open(), nullptr);
    Mineral* far = MineralAt({9, 1});
    far->OnClick();
    EXPECT_EQ(Toast(), "No path leads there yet");
    // Stops the test before the first entry is read from a list that may be too short.
    ASSERT_GE(far->highLightMinerals.size(), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"arrow " + far->highLightMinerals[0]->gameObject().name + " 1"}));
    EXPECT_EQ(far->highLightMinerals[0]->CurrentCellPos().x, 4);  // the first on the way from Amelia
    for (auto& m : far->highLightMinerals) EXPECT_EQ(m->Avatar()->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // This tap goes to a different mineral, which shows that the highlight is ended by a message
    // and not by the highlighted mineral's owner alone.
    MineralAt({4, 0})->OnClick();  // any mineral tap ends the highlight
    for (auto& m : far->highLightMinerals) EXPECT_EQ(m->Avatar()->color, engine::Color::White());
    // Seven minerals stand on the map, yet a single subscription is left, so listeners do not pile
    // up with minerals or taps.
    EXPECT_EQ(frame::ManagerContainer::GetManager<frame::MessageManager>()->SubscriberCount(frame::QenMessageType::OnClickMineral), 1u);
}

// Payment depends on the earned callback, not on the closing one. When neither arrives, the
// mineral must still free itself for another try.
TEST_F(MineralHarvest, AnAdMineralPaysOnlyForAWatchedVideo) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_ads", STONE, {}, true);
    ASSERT_NE(Open(), nullptr);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    struct Case {
        std::string name;
        bool earn, close;
        bool paid;
    } cases[] = {{"reward then close", true, true, true}, {"close only", false, true, false}, {"neither", false, false, false}};
    for (const Case& c : cases) {
        Mineral* m = MineralAt(STONE);
        ASSERT_TRUE(m->gameObject().activeSelf()) << c.name;
        // The fake video stores its callbacks here. Clearing them first lets the loop below tell
        // this case's video from the previous one.
        adEarned = adClosed = nullptr;
        m->OnClickHarvest();
        // Waits up to 200 steps of 0.05 s, or 10 s, for the video to be requested.
        for (int i = 0; i < 200 && !adClosed; ++i) rt.Step(0.05f);
        ASSERT_TRUE(adClosed) << c.name;
        // The cases share one inventory, so the payment is measured as a difference.
        const int coinsBefore = Has("ss_003");
        if (c.earn) adEarned();
        if (c.close) adClosed();
        rt.StepFor(2.5f, 0.05f);  // past the watchdog, and past the strike of a paid harvest
        EXPECT_FALSE(m->isHarvesting) << c.name;
        EXPECT_EQ(Has("ss_003") - coinsBefore, c.paid ? 7 : 0) << c.name;
        if (c.paid) {
            EXPECT_EQ(Has("m_01"), 7) << "every reward in the remote amount";
            // Undoes the paid harvest by hand, since the next case needs the mineral standing
            // again.
            map->resourceDict.at(data::Vector2IntSerializable(STONE.x, STONE.y))->timeStampHarvest = 0;
            m->Respawn();
        }
        // Puts Amelia back at her start, so each case begins from the same place and pose.
        amelia->SetPosition(AMELIA);
        amelia->PlayLoopAnimation(PlayerAnimation::Idle);
    }
}

// Completes the minerals directly, with no character, walk or strike involved.
TEST_F(MineralHarvest, CompletionsByABombOrWithABrokenRollPayAsDecided) {
    AddMineral("r_stone", {4, 4});
    AddMineral("r_broken", {8, 4});
    AddMineral("r_quest", {12, 4});
    AddCloud("cloud_near", {5, 4});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    journal.Take();

    // A bomb clears an energy mineral: nothing paid or logged, 62 and 3 all the same, no clouds revealed.
    MineralAt({4, 4})->CompleteHarvestResource(true);
    EXPECT_EQ(Has("ss_000"), 10);
    // The bomb waives the cost but not the reward. That is why the journal holds one inventory
    // change here, against two in a normal harvest.
    EXPECT_EQ(Has("m_01"), 2);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"62 energyScore 5", "0", "3 r_stone (4,4)"}));
    rt.StepFor(2, 0.1f);
    for (world::Cloud* cloud : rt.FindAll<world::Cloud>(true))
        if (cloud->CellPos == Cell{5, 4}) {
            // This cloud is one cell from the mineral, nearer than the one two cells away that a
            // character's harvest reveals.
            EXPECT_TRUE(cloud->gameObject().activeSelf());
        }

    // Every roll of this row finds no set: the fixed rewards, with an error line.
    engine::LogCapture log;
    MineralAt({8, 4})->CompleteHarvestResource(false);
    // The bombed stone had already brought 2, so the fixed reward of this row adds 1.
    EXPECT_EQ(Has("m_01"), 3);
    EXPECT_EQ(Has("m_02"), 0);
    EXPECT_TRUE(log.Contains("the reward sets of r_broken have none for the roll"));

    // A quest gate: the tap stops at its toast, before any selection.
    DismissToast();
    calls.clear();
    MineralAt({12, 4})->OnClick();
    EXPECT_EQ(Toast(), "complete_previous_task");
    EXPECT_TRUE(calls.empty());
}

// An ad mineral's tap while no video is ready says so, whatever the wait between videos; the wait is
// told only when a video could play.
TEST_F(MineralHarvest, AnAdMineralSaysWhyNoVideoPlays) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", {4, 4}, json::object(), true);
    ASSERT_NE(Open(), nullptr);
    // Readiness is checked before the wait: with both against the player, the second case still
    // reports that no video is ready.
    struct Case {
        bool canShow, ready;
        std::string toast;
    } cases[] = {{true, false, "No video is ready yet, try again soon"},
                 {false, false, "No video is ready yet, try again soon"},
                 {false, true, "Please wait a little before the next video"}};
    for (const Case& c : cases) {
        adsCanShow = c.canShow;
        adsReady = c.ready;
        DismissToast();
        MineralAt({4, 4})->OnClick();
        EXPECT_EQ(Toast(), c.toast) << c.canShow << c.ready;
    }
}

TEST_F(MineralHarvest, AMainCharacterBoxedInIsSetOnTheAnchorWhenAmeliaCanReach) {
    // The anchor is the cell a boxed-in character is moved to, and it has to be in the layout
    // before Open().
    layout["pathFinderAnchors"] = json::array({{{"x", 2}, {"y", 6}}});
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddCharacter(CharacterName::Reze, {13, 1});
    // Blocking the four side neighbours is enough to shut Reze in.
    for (Cell c : {Cell{12, 1}, Cell{14, 1}, Cell{13, 0}, Cell{13, 2}}) AddMineral("r_wood", c);
    AddMineral("r_stone", STONE, {{"mainCharacter", 1}});
    ASSERT_NE(Open(), nullptr);
    Character* reze = CharacterOf(CharacterName::Reze);
    MineralAt(STONE)->OnClick();
    // The tap ends in the normal bubble, with no arrow to a blocker, because the move to the
    // anchor solved the missing path.
    EXPECT_EQ(calls, (std::vector<std::string>{"bubble r_stone unlock ss_000 5"}));
    EXPECT_EQ(reze->CellPos(), (Cell{2, 6}));
    EXPECT_EQ(MineralAt(STONE)->harvestor.get(), reze);
}

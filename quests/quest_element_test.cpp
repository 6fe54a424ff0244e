// The main quest element: progress by message and type, counters read at start, the dialog gate, the
// day-change and event-island quests, completion in order, the social unlock and the find rules.
#include "quests/quest_element.h"

#include "data/wrappers/data_wrapper_map.h"
#include "engine/log.h"
#include "frame/player_pref_controller.h"
#include "objects/widgets/arrow_find.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_controller.h"
#include "ui/economy/energy_panel.h"
#include "ui/worldmap/map_complete_panel.h"
#include "ui/worldmap/map_popup.h"
#include "world/grid_build_system.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;
using testing::Strings;

// The rows go into the tables before Start() runs, so a test can then pick a quest by id. The high
// unlockLevel keeps no row from being used: Entry() makes the state itself when the player has
// none.
struct QuestElementTest : testing::QuestFixture {
    QuestElementTest() {
        // Most rows ask for one r_01, so a single mining message finishes them. q_cell has a
        // focusCell that does not parse, for the log test, and q_boat names an id that its message
        // never carries.
        tables->assets["Config/ConfigQuests_0"] = R"([
            {"id":"q_0_00","mapId":0,"unlockLevel":99},
            {"id":"q_plot","mapId":0,"type":2,"unlockLevel":99,"requirement":[{"id":"b_0_1","count":"6"}]},
            {"id":"q_smith","mapId":0,"type":2,"unlockLevel":99,"requirement":[{"id":"b_smith","count":"1"}]},
            {"id":"q_boat","mapId":0,"type":14,"unlockLevel":99,"requirement":[{"id":"x","count":"3"}]},
            {"id":"q_recv","mapId":0,"type":1,"unlockLevel":99,"requirement":[{"id":"m_01","count":"9"}]},
            {"id":"q_dlg","mapId":0,"type":0,"unlockLevel":99,"dialogId":"dlg_1","tutorialId":["tt_a"],
             "requirement":[{"id":"r_01","count":"1"}]},
            {"id":"q_hidden","mapId":0,"type":0,"unlockLevel":99,"requirement":[{"id":"hidden_quest","count":"1"}]},
            {"id":"q_whale","mapId":0,"type":18,"unlockLevel":99,"requirement":[{"id":"whale","count":"1"}]},
            {"id":"q_cell","mapId":0,"type":0,"unlockLevel":99,"focusCell":"3,x","requirement":[{"id":"r_01","count":"1"}]},
            {"id":"q_goto","mapId":0,"type":0,"unlockLevel":99,"focusCell":"4,7","requirement":[{"id":"r_01","count":"1"}]},
            {"id":"q_spend","mapId":0,"type":0,"unlockLevel":99,"requirement":[{"id":"energy","count":"1"}]},
            {"id":"q_energy","mapId":0,"type":8,"unlockLevel":99,"requirement":[{"id":"r_01","count":"1"}]},
            {"id":"q_island","mapId":0,"type":7,"unlockLevel":99,"requirement":[{"id":"q_0_final","count":"1"}]},
            {"id":"dung_1","mapId":0,"type":0,"unlockLevel":99,"requirement":[{"id":"r_01","count":"1"}]},
            {"id":"q_0_final","mapId":0,"type":0,"unlockLevel":99,"exp":10,"requirement":[{"id":"r_01","count":"1"}]}])";
        tables->assets["Config/ConfigQuests_10"] = R"([
            {"id":"qs_daoevent1","mapId":10,"type":0,"unlockLevel":99,"requirement":[{"id":"r_01","count":"1"}]}])";
        Start();
    }
};

// Both quests are type 2 and hear the same message; the difference comes from the requirement's
// id. The plot quest asks for 6 and the smith quest for 1.
TEST_F(QuestElementTest, BuildingQuestsShowPlotsAsCountedAndOtherBuildingsAsDoneOrNot) {
    auto* plots = Entry("q_plot");
    // 4 of 6 leaves the quest open, and the label shows the first number in the red of an unmet
    // requirement.
    Send(QenMessageType::OnBuildHouse, "b_0_1", 4);
    EXPECT_EQ(Shown(plots), Red(4, 6));
    EXPECT_FALSE(plots->IsCompleted());

    auto* smith = Entry("q_smith");
    EXPECT_EQ(Shown(smith), Red(0, 1));
    Send(QenMessageType::OnBuildHouse, "b_smith", 1);
    EXPECT_TRUE(smith->IsCompleted());
    // The id arrives through the onComplete callback that Entry() passes to Init. The plot quest
    // never called it, so the list holds one id.
    EXPECT_EQ(completed, (Strings{"q_smith"}));
}

TEST_F(QuestElementTest, MessageRulesByType) {
    auto* boat = Entry("q_boat");
    // The message carries no id although the requirement names "x". Each one adds 1, so two of
    // them give 2 of 3 and the quest stays open.
    Send(QenMessageType::OnCompleteTradeBoat);
    Send(QenMessageType::OnCompleteTradeBoat);
    EXPECT_EQ(boat->progress->progress, 2);  // any delivery counts

    auto* receive = Entry("q_recv");
    // The cases run in order on one entry, so expected is a running total and not the gain of the
    // case: 0, then 0 + 2 = 2, then 2 + 4 = 6, and still 6 after the foreign id. The requirement
    // of 9 is out of reach, so the entry keeps listening to the end.
    struct Case {
        const char* what;
        frame::Message message;
        int expected;
    };
    Case cases[] = {
        {"the third element true is skipped", frame::Message(QenMessageType::OnReceiveItem, "m_01", 3, true), 0},
        {"no third element counts", frame::Message(QenMessageType::OnReceiveItem, "m_01", 2), 2},
        {"the third element false counts", frame::Message(QenMessageType::OnReceiveItem, "m_01", 4, false), 6},
        {"another id does not", frame::Message(QenMessageType::OnReceiveItem, "m_02", 5), 6},
    };
    for (auto& c : cases) {
        Bus().SendMessage(c.message);
        EXPECT_EQ(receive->progress->progress, c.expected) << c.what;
    }
}

// Progress and completion are separate steps here: the message is counted while the dialog is
// open, but the quest completes after the dialog has ended.
TEST_F(QuestElementTest, ReachedProgressWaitsForTheOpeningDialog) {
    // The dialog rows and texts are in place before the island's controllers are built and
    // stepped.
    Dialogs({"dlg_1"});
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    auto* e = Entry("q_dlg");
    EXPECT_TRUE(e->iconWait->activeSelf());
    rt.StepFor(1);  // the dialog plays on the next frame, behind the island's bars
    ASSERT_EQ(DialogOnShow(), "dlg_1");
    // This meets the requirement, 1 of 1, with the dialog still on screen. Without the gate the
    // entry would complete at this point.
    Send(QenMessageType::OnMiningResource, "r_01");
    EXPECT_EQ(e->progress->progress, 1);
    EXPECT_FALSE(e->IsCompleted());

    ASSERT_NO_FATAL_FAILURE(SkipDialog());
    EXPECT_EQ(DialogOnShow(), "");
    EXPECT_TRUE(e->progress->hasPlayDialog);
    EXPECT_FALSE(e->iconWait->activeSelf());
    EXPECT_TRUE(e->IsCompleted());
    EXPECT_EQ(TutorialController::Active(), "");  // it completed instead of showing tt_a
}

// The counterpart of the test above: with a popup queued at level 6 the entry does not start its
// dialog by itself, and it still reports that one is due.
TEST_F(QuestElementTest, AHighLevelPlayerWithAPriorityPopupWaitsForTheList) {
    data.level = 6;
    Dialogs({"dlg_1"});
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    // Must come after BuildIsland(), because the helper does nothing without a HUD, and before
    // Entry(), so that the popup is already queued when the entry is bound.
    QueueHudPopup();
    auto* e = Entry("q_dlg");
    rt.StepFor(0.3f);  // the popup still waits its turn
    EXPECT_TRUE(e->iconWait->activeSelf());
    EXPECT_EQ(DialogOnShow(), "");
    EXPECT_TRUE(e->NeedsToShowDialog());
}

// The calendar day decides, not the hours passed. The clock stands 100 s into day 3: a quest
// spawned at second 80000 of day 2 is only 6500 s old and completes, while one spawned 95 s ago on
// day 3 does not.
TEST_F(QuestElementTest, AHiddenQuestCompletesOnALaterUtcDay) {
    now = 3 * 86400 + 100;
    for (auto [spawn, done] : {std::pair{2 * 86400 + 80000, true}, std::pair{3 * 86400 + 5, false}}) {
        // Entry() reuses a state it finds under the id, so the state of the previous round has to
        // go first. The new one gets its spawn time before Entry() binds it, as the day is
        // compared during Init.
        map->questStates.clear();
        auto state = std::make_shared<data::QuestState>(*data::ConfigWrapperQuest::GetQuestData("q_hidden"));
        state->spawnTimestamp = spawn;
        map->questStates.push_back(state);
        auto* e = Entry("q_hidden");
        EXPECT_EQ(e->IsCompleted(), done) << spawn;
    }
}

TEST_F(QuestElementTest, AWhaleQuestOfAPlayerWithAVisitUsedCompletesAndUnlocksSocial) {
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    // Set before the entry is made, because the quest completes inside Init without any message
    // being sent.
    frame::PlayerPrefController::SetOriginalUserWhaleVisitCount(4);
    engine::LogCapture log;
    auto* e = Entry("q_whale");
    EXPECT_TRUE(e->IsCompleted());
    EXPECT_TRUE(data::DataWrapperInfo::HasUnlockedSocial());
    EXPECT_TRUE(log.Contains("Whale visit count is less than initial value"));
    // The fixture answers that no user is signed in, so the unlock goes through while the follow
    // document is refused with this log line.
    EXPECT_TRUE(log.Contains("follow document cannot be created"));
    // Searched for rather than compared as a whole list, since binding an entry can record
    // analytics lines as well.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EnableFriendIcon"), calls.end());
}

// The fixture gives island 10 an active time of 10 days. The first entry on day 20 therefore sets
// the end to day 30.
TEST_F(QuestElementTest, TheEventIslandQuestStartsTheEventOnceAndHidesWhenItIsOver) {
    now = 20 * 86400;
    Entry("qs_daoevent1");
    const int end = data::DataWrapperMap::GetMapEventTimeEnd(10);
    EXPECT_EQ(end, 30 * 86400);
    // An hour later a second entry is bound. If it started the event again, the end would move to
    // day 30 plus 3600 s.
    now += 3600;
    auto* again = Entry("qs_daoevent1");
    EXPECT_EQ(data::DataWrapperMap::GetMapEventTimeEnd(10), end);
    EXPECT_TRUE(again->gameObject().activeSelf());

    // One second past the end is enough for a newly bound entry to hide itself.
    now = end + 1;
    auto* late = Entry("qs_daoevent1");
    EXPECT_FALSE(late->gameObject().activeSelf());
}

// The recorder and the analytics hooks write into the same list, which is how the order between
// the bus message and the log calls can be checked.
TEST_F(QuestElementTest, CompletionRunsInOrderAndShowsTheIslandCompletePanelForTheFinalQuest) {
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    RecordMessages(QenMessageType::OnCompleteQuest);
    auto* e = Entry("q_0_final");
    // Take() empties the list, so the next check sees only what the mining message causes.
    EXPECT_EQ(Take(), (Strings{"LogQuest q_0_final start", "LogQuestStart q_0_final 0", "TrackTask ta_q_0_final 0 main_quest"}));
    EXPECT_TRUE(e->progress->hasLog);
    Send(QenMessageType::OnMiningResource, "r_01");
    // The bus message comes first and the analytics follow. The 7 is the number of
    // OnCompleteQuest, as the recorder writes types as integers.
    EXPECT_EQ(Take(), (Strings{"Message 7 q_0_final", "LogQuest q_0_final end", "TrackTask ta_q_0_final 2 main_quest",
                               "LogQuestComplete q_0_final 0"}));
    // The panel shows because the row of map 0 names q_0_final as its finalQuest.
    auto* complete = ui::MapCompletePanel::Instance();
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->gameObject().activeInHierarchy());
    EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_final"));
    EXPECT_EQ(data.exp, 10);
    Send(QenMessageType::OnMiningResource, "r_01");  // unsubscribed: nothing more
    EXPECT_TRUE(Take().empty());
}

// Reuse is simulated by calling Init twice on one entry. The first quest listens for mining; the
// second has the same requirement, r_01, so a listener left behind would find a matching id and
// raise its progress.
TEST_F(QuestElementTest, APooledEntryDropsTheListenerOfItsPreviousQuest) {
    auto* e = Entry("q_cell");
    auto energy = std::make_shared<data::QuestState>(*data::ConfigWrapperQuest::GetQuestData("q_energy"));
    map->questStates.push_back(energy);
    e->Init(energy, nullptr);  // type 8 has no message of its own
    Send(QenMessageType::OnMiningResource, "r_01");
    EXPECT_EQ(energy->progress, 0);
    EXPECT_EQ(Bus().SubscriberCount(QenMessageType::OnMiningResource), 0u);
}

// Rounds to hundredths of a unit so that two positions can be compared as text without float
// noise: (1.5, -0.25) becomes "150,-25".
std::string At(engine::Vec3 p) { return std::to_string(std::lround(p.x * 100)) + "," + std::to_string(std::lround(p.y * 100)); }
// Where the guide arrow points as "x,y" in world units, empty when it is hidden.
std::string Arrow() {
    auto* arrow = objects::ArrowFind::Instance();
    if (!arrow || !arrow->IsShown()) return "";
    return At(arrow->ArrowPosition());
}
// Uses the grid system without a null check, so the island has to be built before this is called.
std::string AtCell(int x, int y) { return At(world::GridBuildSystem::Instance()->CellToWorld({x, y})); }
bool EnergyPanelOpen() {
    auto* panel = ui::EnergyPanel::Instance();
    return panel && panel->IsOpen();
}

// "3,x" fails on its second part: the failure is logged with the text and the quest id, and no
// arrow appears. "4,7" is read as column and row of the grid.
TEST_F(QuestElementTest, FindPointsAtTheFocusCellOrLogsAnUnreadableOne) {
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    engine::LogCapture log;
    Entry("q_cell")->OnClickFind(true);
    EXPECT_TRUE(log.Contains("Can not Parse 3,x  in q_cell"));
    EXPECT_EQ(Arrow(), "");
    Entry("q_goto")->OnClickFind(true);
    EXPECT_EQ(Arrow(), AtCell(4, 7));
}

TEST_F(QuestElementTest, FindRulesByQuest) {
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    auto* dungeon = Entry("dung_1");
    auto* whale = Entry("q_whale");
    // Drops what was recorded while the two entries were bound, so the next Take() holds just the
    // effect of the taps.
    Take();
    dungeon->OnClickFind(true);  // a dungeon's quest finds nothing
    whale->OnClickFind(true);
    EXPECT_EQ(Take(), (Strings{"ArrowFindShowWhale"}));
    EXPECT_EQ(Arrow(), "");
    EXPECT_FALSE(EnergyPanelOpen());

    Entry("q_spend")->OnClickFind(true);  // the source of its requirement: the energy panel
    rt.StepFor(1);
    EXPECT_TRUE(EnergyPanelOpen());

    // A type 7 quest leads to the world map instead of to a place on the current island.
    Entry("q_island")->OnClickFind(true);
    rt.StepFor(1);
    auto* map = ui::MapPopup::Instance();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->gameObject().activeInHierarchy()) << "the world map opens at the island";
}

TEST_F(QuestElementTest, TheFirstTapOffersTheFindButtonAndTheSecondFinds) {
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    auto* e = Entry("q_goto");
    e->OnClick();
    EXPECT_TRUE(e->iconFind->activeSelf());
    EXPECT_EQ(e->animator->currentState(), "Appear");
    EXPECT_EQ(Arrow(), "");
    // The second tap acts because the button is already out: it hides the button again and runs
    // the find.
    e->OnClick();
    EXPECT_FALSE(e->iconFind->activeSelf());
    EXPECT_EQ(Arrow(), AtCell(4, 7));

    auto* dungeon = Entry("dung_1");
    dungeon->OnClick();
    EXPECT_FALSE(dungeon->iconFind->activeSelf());  // no find button on a dungeon quest
}

// The second argument matters for some ids only. A plot keeps x0 even with 6, b_smith is capped at
// x1, d_25_3 loses its last part, and m_01 is used as it is.
TEST_F(QuestElementTest, IconKeysFollowTheIdKind) {
    EXPECT_EQ(QuestElement::IconKey("b_0_1", 6), "b_0_1x0");
    EXPECT_EQ(QuestElement::IconKey("b_smith", 5), "b_smithx1");  // clamped to its highest level
    EXPECT_EQ(QuestElement::IconKey("d_25_3", 1), "d_25");
    EXPECT_EQ(QuestElement::IconKey("m_01", 3), "m_01");
}

}  // namespace
}  // namespace isle::quests

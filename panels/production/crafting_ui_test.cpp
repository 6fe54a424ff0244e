/*
 * Drives the crafting panel of one building, b_smith, through its list elements, slots and
 * buttons, and checks both the stored queue and the calls the fixture recorded. A test first sets
 * up owned items and queue entries, then opens the panel, acts and compares. The record is shared
 * by the whole test and grows until Take empties it, so a Take just before an action limits later
 * checks to what that action caused. Time is the fixture's `now`, which tests move by hand or by
 * running frames. Queue entries written straight to the data layer appear in the slots on the next
 * Open or OnAlterCrafting message.
 */
#include "panels/production/crafting_ui.h"

#include "data/wrappers/data_wrapper_tool.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"
#include "ui/levelup/levelup_ui.h"
#include "panels/production/time_clock_ui.h"

namespace isle::panels {
namespace {

struct Crafting : testing::PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        AddBuilding("b_smith", BuildingKind::Crafting);
        // 600 seconds is what one rewarded ad cuts; the button label shows it as 10 minutes, and
        // the ad test splits it as 200 for the running tool and 400 for the next.
        rt.assets().Set("ads_reward", R"([{"adsName":"reduce_time","intValue":600}])");
    }
    CraftingUI* Ui() { return CraftingUI::Instance(); }
    // The limit, which is the number of unlocked slots, is stored before Init so that the panel
    // lays out its slots from it. The half second of frames lets the opening play out before a
    // test touches anything.
    CraftingUI* Open(int limit = 2) {
        data::DataWrapperBuilding::GetBuildingState("b_smith")->craftingLimit = limit;
        Ui()->Init("b_smith");
        Frames(0.5f);
        return Ui();
    }
    SlotCrafting& Slot(size_t i) { return *Ui()->slot[i]; }
    // Bypasses the panel, its drag and its missing-materials popup; the craft still spends the
    // materials, as the cancel test relies on.
    std::shared_ptr<data::ToolState> Queue(const std::string& id) { return data::DataWrapperTool::CraftTool(id, "b_smith"); }
    // Indexes the stored queue, fetched afresh on each call, and not the slots on screen. An index
    // past the end throws and so fails the test.
    int Remaining(size_t i) {
        auto q = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
        return data::DataWrapperTool::RemainingSeconds(*q.at(i), static_cast<int>(now));
    }
    engine::PointerEventData At(engine::Vec2 p, engine::Vec2 delta = {}) { return {p, {}, delta}; }
    // Picks the tool of element `i` up with a horizontal drag.
    void PickUp(size_t i) {
        auto& el = *Ui()->toolElements[i];
        el.OnBeginDrag(At({0, 0}));
        // 100 across is past the panel's xThreshold of 75, while 5 down stays under its yThreshold
        // of 50, so this counts as a pick-up and not a scroll. The drag is left open for
        // ReleaseOver to finish.
        el.OnDrag(At({100, 5}));
    }
    // The panel decides a drop from the engine's pointer, not from OnEndDrag. The first frame
    // shows it a held pointer over the target, the second the release; both are needed for the
    // drop to register.
    void ReleaseOver(engine::GameObject& target) {
        auto p = engine::ScreenCenterOf(target);
        auto& input = engine::Input::Of(rt);
        input.Press(p);
        rt.Step(DT);
        input.Release(p);
        rt.Step(DT);
    }
};

TEST_F(Crafting, ShowsTheUnlockedSlotsAndOneLockedSlotUpToFour) {
    struct Case { int limit; int visible; int unlocked; };
    // Visible slots are the unlocked ones plus one locked, capped at MAX_SLOTS: limit 2 gives 3,
    // limit 3 gives 4, and limit 4 stays at 4 with none locked.
    for (auto c : {Case{2, 3, 2}, Case{3, 4, 3}, Case{4, 4, 4}}) {
        Open(c.limit);
        int visible = 0, unlocked = 0;
        for (auto& s : Ui()->slot) {
            visible += s->gameObject().activeSelf();
            unlocked += s->gameObject().activeSelf() && s->IsUnlock();
        }
        EXPECT_EQ(visible, c.visible) << "limit " << c.limit;
        EXPECT_EQ(unlocked, c.unlocked) << "limit " << c.limit;
        // Hides the panel so that the next case opens it anew instead of refreshing an open one.
        Ui()->gameObject().SetActive(false);
    }
}

TEST_F(Crafting, ListsTheCurrentLevelsToolsByUnlockLevelAndTapsOnlyUnlockedOnes) {
    data::DataWrapperBuilding::GetBuildingState("b_smith")->level = 2;
    Open();
    std::vector<std::string> ids;
    for (auto& e : Ui()->toolElements)
        if (e->gameObject().activeSelf()) ids.push_back(e->ID);
    // The order follows the unlock level, not the id, which is why t_02 comes before t_01.
    EXPECT_EQ(ids, (std::vector<std::string>{"t_02", "t_01", "t_03"}));
    EXPECT_EQ(Ui()->toolElements[2]->countText->text, "Unlock at level 9");

    Ui()->toolElements[2]->OnClick();  // level 9 tool at level 3
    // Opening selected the first element, and a tap on a locked tool must leave that selection as
    // it was.
    EXPECT_EQ(Ui()->toolDetail->ToolId, "t_02");
    Ui()->toolElements[1]->OnClick();
    EXPECT_EQ(Ui()->toolDetail->ToolId, "t_01");
    EXPECT_TRUE(Shown(Ui()->toolElements[1]->select));
    EXPECT_FALSE(Shown(Ui()->toolElements[0]->select));
}

TEST_F(Crafting, HorizontalDragsPickUpAndVerticalDragsScrollUnlessATutorialRuns) {
    // `to` is the pointer's offset from the start of the drag. It is tested against 75 across and
    // 50 down; a running tutorial blocks the scroll but not the pick-up.
    struct Case { const char* name; engine::Vec2 to; bool tutorial; bool picked; bool scrolled; };
    const Case cases[] = {
        {"horizontal past 75", {80, 10}, false, true, false},
        {"horizontal short of 75", {70, 10}, false, false, false},
        {"vertical past 50", {10, 60}, false, false, true},
        {"vertical in a tutorial", {10, 60}, true, false, false},
        {"horizontal in a tutorial", {80, 10}, true, true, false},
    };
    for (auto& c : cases) {
        Open();
        activeTutorial = c.tutorial ? "tt_1" : "";
        auto* scroller = Ui()->scrollView->GetScroller();
        // Starting from 0 makes any other position afterwards proof that this drag scrolled the
        // list.
        scroller->JumpTo(0);
        auto& el = *Ui()->toolElements[0];
        el.OnBeginDrag(At({0, 0}));
        // Only the vertical part goes into the delta, the movement since the last event, which is
        // separate from the total offset.
        el.OnDrag(At(c.to, {0, c.to.y}));
        EXPECT_EQ(Shown(Ui()->toolDrag), c.picked) << c.name;
        EXPECT_EQ(Ui()->currentToolDrag == "t_02", c.picked) << c.name;
        EXPECT_EQ(scroller->position() != 0, c.scrolled) << c.name;
        el.OnEndDrag(At(c.to));
        // Resets the pick-up by hand, since no pointer release is simulated here and a tool still
        // held would spill over into the next case.
        Ui()->currentToolDrag.clear();
        Ui()->toolDrag->gameObject().SetActive(false);
        Ui()->gameObject().SetActive(false);
    }
}

TEST_F(Crafting, ADropOnTheQueueZoneQueuesTheOwnedToolAndADropElsewhereIsIgnored) {
    Open();
    PickUp(0);
    EXPECT_TRUE(Shown(Slot(0).selectedHighlight));
    ReleaseOver(*Ui()->arrowUp);  // not a drop target
    EXPECT_FALSE(Shown(Ui()->toolDrag));
    EXPECT_TRUE(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").empty());

    Take();
    PickUp(0);
    ReleaseOver(*Ui()->center);
    auto q = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->id, "t_02");
    auto c = Take();
    // Gives the position of a recorded call, so the comparisons below check order: the start of
    // the craft is announced, then the queue change, and the save comes last.
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    EXPECT_LT(at("OnStartCrafting t_02 1"), at("OnAlterCrafting"));
    EXPECT_LT(at("OnAlterCrafting"), at("save"));
    EXPECT_TRUE(Shown(Slot(0).textTime));
}

TEST_F(Crafting, AToolDraggedByPathFromTheListOntoTheQueueIsQueued) {
    Open();
    auto* from = engine::FindUiObject(rt, "UI/CraftingUI/Popup/ScrollView/Tool0/Icon");
    ASSERT_NE(from, nullptr);
    // DragPath takes an offset rather than a target, so the distance between the two centres is
    // worked out first. This test goes through the engine's own pointer handling instead of
    // calling the element's handlers.
    engine::Vec2 delta = engine::ScreenCenterOf(*Ui()->center) - engine::ScreenCenterOf(*from);
    ASSERT_TRUE(engine::DragPath(rt, "UI/CraftingUI/Popup/ScrollView/Tool0/Icon", delta));
    auto q = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->id, "t_02");
    EXPECT_FALSE(Shown(Ui()->toolDrag));
}

TEST_F(Crafting, MissingMaterialsGoThroughThePopupAndQueueOnlyAfterItsBuy) {
    Own("m_01", 1);
    Open();
    PickUp(1);  // t_01 needs 2 m_01 and 1 m_02
    ReleaseOver(*Ui()->slotCraftZone);
    // With one m_01 owned and none of m_02, the tool's needs of 2 and 1 leave one of each missing.
    // The drop only offers them; nothing is queued yet.
    EXPECT_EQ(Missing(), "m_01x1 m_02x1");
    EXPECT_TRUE(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").empty());
    // The buy pays the missing two in gems; the entry takes what it needs.
    Own("ss_001", 10);
    Take();
    BuyMissing();
    EXPECT_EQ(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").size(), 1u);
    // Three of the ten gems pay for the two missing units, and the craft then uses up the bought
    // units together with the m_01 already owned.
    EXPECT_EQ(Owned("ss_001"), 7);
    EXPECT_EQ(Owned("m_01"), 0);
    EXPECT_EQ(Owned("m_02"), 0);
    EXPECT_TRUE(Has("sfx finish_gem"));
    EXPECT_TRUE(Has("save"));
}

TEST_F(Crafting, ADropOnAFullQueueCollectsTheFinishedToolInTheHighestSlotFirst) {
    Queue("t_02");
    Queue("t_02");
    Queue("t_01");  // all three unlocked slots busy
    Open(3);
    // Nothing finished: the list gives up no tool the queue would drop.
    PickUp(0);
    EXPECT_FALSE(Shown(Ui()->toolDrag));
    EXPECT_TRUE(Ui()->currentToolDrag.empty());
    // Ends the refused drag so that the pick-up further down starts a fresh one.
    Ui()->toolElements[0]->OnEndDrag(At({100, 5}));
    data::DataWrapperTool::ForceCompleteTool(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith")[0]);
    // Sorting moves the finished tool behind the running ones, into the highest slot, and the
    // message makes the slots read the new order. A drop on a full queue looks for its finished
    // entry there.
    data::DataWrapperTool::SortCraftToolByBuildingId("b_smith");
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnAlterCrafting));
    ASSERT_TRUE(Slot(2).IsComplete());
    Take();

    PickUp(0);
    ReleaseOver(*Ui()->center);
    auto c = Take();
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    // The finished tool must be handed out and announced before the new craft starts, because its
    // slot is what the new one needs.
    EXPECT_LT(at("Spawn t_02 1"), at("OnCollectToolCraft t_02"));
    EXPECT_LT(at("OnCollectToolCraft t_02"), at("OnStartCrafting t_02 1"));
    EXPECT_EQ(Owned("t_02"), 1);
    // Three entries, less the collected one, plus the dropped one.
    EXPECT_EQ(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").size(), 3u);
}

TEST_F(Crafting, FinishNowCostsByTheRemainingTimeAndIsFreeInTheLastHalfMinute) {
    struct Case { int remaining; const char* label; int gems; bool finishMessage; };
    // The prices fit one gem per started 300 seconds: 31 gives 1, 301 gives 2 and 3600 gives 12.
    // At 30 seconds or less it is free, and then no OnFinishTime message is sent.
    for (auto c : {Case{31, "1", 1, true}, Case{30, "Free", 0, false}, Case{301, "2", 2, true}, Case{3600, "12", 12, true}}) {
        // Empties the queue left by the previous case so that the new entry lands in slot 0.
        map->toolStates.clear();
        auto t = Queue("t_03");  // 60 minutes
        // Back-dates the start so that exactly `remaining` seconds are left: for 31, the tool
        // began 3569 seconds ago.
        t->timeStampCreate = static_cast<int>(now) - 3600 + c.remaining;
        Own("ss_001", 20);
        Open();
        EXPECT_EQ(Slot(0).textPriceComplete->text, c.label) << c.remaining;
        EXPECT_EQ(Shown(Slot(0).iconGem), c.gems > 0) << c.remaining;
        Take();
        Slot(0).OnClickComplete();
        EXPECT_EQ(Owned("ss_001"), 20 - c.gems) << c.remaining;
        EXPECT_EQ(Has("OnFinishTime craft"), c.finishMessage) << c.remaining;
        EXPECT_TRUE(Slot(0).IsComplete());
        Ui()->gameObject().SetActive(false);
    }
}

TEST_F(Crafting, FinishNowShortOfGemsRecordsTheDemandClosesThePanelAndOpensTheGemShop) {
    Queue("t_03");
    // One gem against the price of 12 for a full hour.
    Own("ss_001", 1);
    Open();
    Take();
    Slot(0).OnClickComplete();
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "finish_time");
    EXPECT_TRUE(Has("GemShop"));
    EXPECT_FALSE(Has("OnFinishTime craft"));
    EXPECT_EQ(Remaining(0), 3600);
    // The panel closes over several frames, so its state is checked only after a second has run.
    Frames(1);
    EXPECT_FALSE(Ui()->IsOpen());
}

TEST_F(Crafting, TheSlotCountsDownEverySecondAndShowsReadyAtTheEnd) {
    Queue("t_02");
    Open();
    EXPECT_EQ(Slot(0).textTime->text, "10m 00s");
    Pass(1);
    EXPECT_EQ(Slot(0).textTime->text, "09m 59s");
    // The clock jumps past the end without a frame; the 1.1 seconds that follow give the slot's
    // once-a-second update a chance to notice.
    now += 600;
    Frames(1.1f);
    EXPECT_TRUE(Slot(0).IsComplete());
    EXPECT_EQ(Slot(0).textReady->text, "Ready");
}

TEST_F(Crafting, AClockFinishesAnyLengthAndDoesNothingWithNoneOwned) {
    Queue("t_03");
    Open();
    EXPECT_FALSE(Shown(Slot(0).btnUseClock));
    // Called directly although the button is hidden, to show that the handler itself refuses
    // without a clock.
    Slot(0).OnClickUseClock();
    EXPECT_EQ(Remaining(0), 3600);

    Own("t_56", 1);
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnAlterCrafting));
    EXPECT_TRUE(Shown(Slot(0).btnUseClock));
    EXPECT_EQ(Slot(0).textAmountClock->text, "1/1");
    Take();
    Slot(0).OnClickUseClock();
    EXPECT_EQ(Owned("t_56"), 0);
    EXPECT_TRUE(Has("OnFinishTime craft"));
    EXPECT_TRUE(Slot(0).IsComplete());
}

TEST_F(Crafting, TheClockListCutsItsClocksTimeOffTheQueueAndPointsAtFrank) {
    Queue("t_03");  // 60 minutes
    Queue("t_02");
    Open(3);
    auto* go = MakeNode(&Ui()->gameObject(), "Clock");
    auto* clock = go->AddComponent<TimeClockElement>();
    clock->id = "t_56";
    clock->textInfo = MakeText(go, "TextInfo");
    clock->textAmount = MakeText(go, "TextAmount");
    clock->Init();
    EXPECT_EQ(clock->textInfo->text, "60m");
    clock->OnClickUse();  // none owned
    EXPECT_EQ(Remaining(0), 3600);

    Own("t_56", 1);
    clock->OnClickUse();
    EXPECT_EQ(clock->textAmount->text, "0");
    auto q = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
    int left = 0;
    // Summing over the queue keeps the check independent of its order: 3600 + 600 seconds, less
    // the clock's 3600, leaves 600.
    for (auto& t : q) left += data::DataWrapperTool::RemainingSeconds(*t, static_cast<int>(now));
    EXPECT_EQ(left, 600);  // the hour went on the first tool; the second is untouched
    clock->ClickFind();
    EXPECT_TRUE(Has("ArrowFind Frank 0"));
}

TEST_F(Crafting, CancelRefundsMovesLaterToolsByTheFullCraftTimeAndSaves) {
    // Exactly what one t_01 costs, so queueing it brings both counts to 0 and the refund can be
    // read off directly.
    Own("m_01", 2);
    Own("m_02", 1);
    Queue("t_02");
    Queue("t_01");  // waiting, 10 minutes
    Queue("t_02");
    Open(3);
    ASSERT_TRUE(Shown(Slot(1).btnCancel));
    // Taken before the cancel, while this tool is still third; afterwards it is second, and must
    // end 600 seconds sooner, the whole craft time of the cancelled t_01.
    int before = data::DataWrapperTool::EndTime(*data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith")[2]);
    EXPECT_EQ(Owned("m_01"), 0);
    Take();
    Slot(1).OnClickCancel();
    EXPECT_EQ(Owned("m_01"), 2);
    EXPECT_EQ(Owned("m_02"), 1);
    auto q = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(data::DataWrapperTool::EndTime(*q[1]), before - 600);
    EXPECT_EQ(Starting("OnAlterCrafting").size(), 1u);
    EXPECT_TRUE(Has("save"));
}

TEST_F(Crafting, UnlockBuysTheThirdSlotForFiveGemsAndShowsAFourthLocked) {
    Own("ss_001", 7);
    Open(2);
    ASSERT_FALSE(Slot(2).IsUnlock());
    EXPECT_EQ(Slot(2).textPriceUnlock->text, "5");
    Slot(2).OnClickUnlock();
    EXPECT_EQ(Owned("ss_001"), 2);
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingState("b_smith")->craftingLimit, 3);
    EXPECT_TRUE(Has("Spawn ss_001 5 to target"));
    EXPECT_TRUE(Slot(2).IsUnlock());
    // Raising the limit to 3 also brings the next locked slot into view without reopening the
    // panel.
    EXPECT_TRUE(Slot(3).gameObject().activeSelf());
    EXPECT_FALSE(Slot(3).IsUnlock());

    // Two gems are left of the seven and do not cover this slot, so the limit stays at 3 and the
    // gem shop opens instead.
    Slot(3).OnClickUnlock();  // 2 gems
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingState("b_smith")->craftingLimit, 3);
    EXPECT_TRUE(Has("GemShop"));
}

TEST_F(Crafting, TheAdCutFinishesTheRunningToolAndMovesTheNextByTheRest) {
    auto running = Queue("t_02");
    auto next = Queue("t_02");  // 10 minutes, behind it
    // Both start times move back together, so the second tool stays lined up behind the first,
    // which now has 200 of its 600 seconds left.
    running->timeStampCreate -= 400;
    next->timeStampCreate -= 400;
    Open(3);
    auto left = [this](const std::shared_ptr<data::ToolState>& t) {
        return data::DataWrapperTool::RemainingSeconds(*t, static_cast<int>(now));
    };
    ASSERT_EQ(left(running), 200);
    EXPECT_TRUE(Shown(Ui()->btnReduceTime));
    EXPECT_TRUE(Has("LogAdsShow reduce_time"));
    Take();
    Ui()->OnClickReduceTime();
    // The fixture keeps the reward callback instead of playing a video; nothing is cut until the
    // test calls it.
    ASSERT_TRUE(lastAdReward);
    lastAdReward();
    EXPECT_EQ(left(running), 0);
    // The running tool takes 200 of the 600 seconds, and the remaining 400 come off the next tool,
    // leaving it 200.
    EXPECT_EQ(left(next), 600 - 400);
    auto logs = Starting("Log");
    ASSERT_GE(logs.size(), 3u);
    // Only the first three log calls are compared, as others may follow them.
    EXPECT_EQ(std::vector<std::string>(logs.begin(), logs.begin() + 3),
              (std::vector<std::string>{"LogAdsClick reduce_time", "LogAdsView reduce_time", "LogAdViewed reduce_time"}));
    EXPECT_EQ(Starting("OnAlterCrafting").size(), 2u);
    EXPECT_TRUE(Has("OnWatchAdsCompleted reduce_time"));
    EXPECT_EQ(Ui()->textReduceTime->text, "Reduce 10 minutes");
}

TEST_F(Crafting, TheAdButtonAnswersWhyItCannotShow) {
    Queue("t_02");
    Open();
    adsCanShow = false;
    Ui()->OnClickReduceTime();
    EXPECT_EQ(Toast(), "Please wait a little before the next video");
    adsCanShow = true;
    videoReady = false;
    Ui()->OnClickReduceTime();
    EXPECT_EQ(Toast(), "No video is ready yet, try again soon");
    EXPECT_FALSE(Has("ShowVideoReward"));
}

TEST_F(Crafting, NextAndPreviousWrapOverTheCraftingBuildingsAboveLevelZero) {
    // The cooking building has the wrong kind and b_smith3 is at level 0, so both are skipped.
    // That leaves two stops, and a second step forward wraps back to b_smith.
    AddBuilding("b_cook", BuildingKind::Cooking);
    AddBuilding("b_smith2", BuildingKind::Crafting);
    AddBuilding("b_smith3", BuildingKind::Crafting, 0);
    Open();
    Ui()->OnClickGoToNextHouse();
    EXPECT_EQ(Ui()->idBuilding, "b_smith2");
    EXPECT_TRUE(Has("MoveTo b_smith2 1"));
    Ui()->OnClickGoToNextHouse();
    EXPECT_EQ(Ui()->idBuilding, "b_smith");
    Ui()->OnClickGoToPreviousHouse();
    EXPECT_EQ(Ui()->idBuilding, "b_smith2");
}

TEST_F(Crafting, ALevelUpOrADialogClosesThePanelAndBringsTheHudBack) {
    // The dialog first: the level-up popup, once up, holds the HUD back until it closes.
    for (auto type : {frame::QenMessageType::OnShowDialog, frame::QenMessageType::OnLevelUp}) {
        Open();
        Take();
        data::wrapper::Send(frame::Message(type));
        Frames(1);
        EXPECT_FALSE(Ui()->IsOpen());
        if (type == frame::QenMessageType::OnShowDialog) EXPECT_TRUE(HudShown());
        else EXPECT_EQ(HudShown(), !ui::LevelupUI::IsActive());
        EXPECT_TRUE(Has("Zoom 5 1"));
    }
}

TEST_F(Crafting, TheDragHintComesAfterThreeSecondsUpToLevelFourAndGoesOnAPress) {
    Open();
    // Together with the half second in Open this passes the three-second delay of the hint.
    Frames(3);
    EXPECT_EQ(Hints(4), 1);
    ASSERT_TRUE(Ui()->passiveTutObject);
    engine::Input::Of(rt).Press({5, 5});
    Frames(0.1f);
    EXPECT_FALSE(Ui()->passiveTutObject);
    Ui()->gameObject().SetActive(false);

    data::DataWrapperInfo::SetLevel(5);
    // Drops the first hint from the record, so the count below covers the second opening alone.
    Take();
    Open();
    Frames(3.5f);
    EXPECT_EQ(Hints(4), 0);
}

}  // namespace
}  // namespace isle::panels

/*
 * Drives the cooking panel in a test runtime and checks what feeding, holding, skipping and
 * closing do to the bars of one building, b_cook. A test writes the bars into the building's
 * state, opens the panel, works it through its handlers or the injected pointer, then reads back
 * bars, owned items and the log of calls. Take() hands over that log and empties it, so it is
 * called just before the action being measured. Time moves by frames, by Pass() or by changing
 * now, and a full bar cools for 300 s from its stamp.
 */
#include "panels/production/cooking_ui.h"

#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct Cooking : testing::PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        AddBuilding("b_cook", BuildingKind::Cooking);
    }
    CookingUI* Ui() { return CookingUI::Instance(); }
    // A reference into the building's own state: tests set up bars through it, and the panel's
    // feeds show up in it.
    std::vector<data::CookingState>& Bars() { return data::DataWrapperBuilding::GetBuildingState("b_cook")->cookingStates; }
    void SetBars(std::vector<int> energies) {
        Bars().clear();
        for (int e : energies) Bars().push_back({e, 0});
    }
    std::vector<int> Energies() {
        std::vector<int> out;
        for (auto& s : Bars()) out.push_back(s.currentEnergy);
        return out;
    }
    CookingUI* Open() {
        Ui()->Init("b_cook");
        Frames(0.6f);
        return Ui();
    }
    Slot& SlotAt(size_t i) { return *Ui()->listSlot[i]; }
    SliderEnergy& Bar(size_t i) { return *Ui()->sliderEnergies[i]; }
    // Steps one frame after the press, so the input is already down when a test calls a slot's
    // touch handler by hand.
    void Press() {
        engine::Input::Of(rt).Press({1, 1});
        rt.Step(DT);
    }
    void Release() {
        engine::Input::Of(rt).Release({1, 1});
        rt.Step(DT);
    }
};

TEST_F(Cooking, AFeedGoesToTheFullestOpenBarAndAFullBarPaysAndCools) {
    struct Case { std::vector<int> before; size_t slot; std::vector<int> after; int paid; };
    const Case cases[] = {
        {{12, 7, 0}, 0, {15, 9, 0}, 4},  // 5 points: 3 fill the first bar, 2 overflow to the next fullest
        {{7, 7, 3}, 1, {10, 7, 3}, 0},   // ties go to the lowest index
        {{15, 14, 0}, 0, {15, 15, 4}, 4},
    };
    for (auto& c : cases) {
        SetBars(c.before);
        // Full bars are stamped as cooling from now. With a stamp of 0 the cooldown would be long
        // over, and opening the panel would empty them.
        for (auto& s : Bars()) s.timeStampRefresh = s.currentEnergy == 15 ? static_cast<int>(now) : 0;
        Own("ss_000", 0);
        Own("m_01", 1);
        Own("m_02", 1);
        Open();
        Take();
        SlotAt(c.slot).OnClickCook();
        // Read with no frame in between, because a feed changes the state at once and the fill
        // animation follows later.
        EXPECT_EQ(Energies(), c.after);
        EXPECT_EQ(Owned("ss_000"), c.paid);
        EXPECT_EQ(Count("OnCompleteCooking b_cook 1"), c.paid ? 1u : 0u);
        EXPECT_TRUE(Has("save"));
        Frames(1);
        Ui()->gameObject().SetActive(false);
    }
}

TEST_F(Cooking, APayoutLogsTheEnergyEarnAndRefillThenSendsItsMessagesThenSaves) {
    SetBars({12, 0, 0});
    Own("m_01", 1);
    Open();
    Take();
    SlotAt(0).OnClickCook();
    auto c = Take();
    // Position of the first log entry equal to s, or the log's length when there is none.
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    EXPECT_LT(at("earn energy 4 Cooking"), at("LogRefillEnergy Cooking"));
    EXPECT_LT(at("LogRefillEnergy Cooking"), at("OnCompleteCooking b_cook 1"));
    EXPECT_LT(at("OnCompleteCooking b_cook 1"), at("save"));
    EXPECT_EQ(Bars()[0].timeStampRefresh, now);
}

TEST_F(Cooking, ATapFeedsOneAndAHoldFeedsFromEightTenthsOfASecondEveryTenth) {
    SetBars({0, 0, 0});
    Own("m_02", 20);
    Open();
    Press();
    SlotAt(1).OnTouchExchange();
    Release();
    SlotAt(1).OnReleaseExchange();
    EXPECT_EQ(Owned("m_02"), 19);

    Press();
    SlotAt(1).OnTouchExchange();
    // The pointer is down for 1.05 s counting the step inside Press(). Feeds fall at 0.8, 0.9 and
    // 1.0 s, and stopping between two ticks keeps the count of 3 clear of rounding.
    rt.StepFor(1.05f - DT, 0.05f);
    EXPECT_EQ(Owned("m_02"), 19 - 3);
    Release();
    SlotAt(1).OnReleaseExchange();  // a release after the hold feeds nothing more
    EXPECT_EQ(Owned("m_02"), 16);

    Press();
    SlotAt(1).OnTouchExchange();
    // Leaving the slot cancels both ways of feeding: no repeat starts during the 1.5 s, and the
    // later release does not count as a tap.
    SlotAt(1).OnExitExchange();
    Frames(1.5f);
    Release();
    SlotAt(1).OnReleaseExchange();
    EXPECT_EQ(Owned("m_02"), 16);
}

TEST_F(Cooking, LiftingThePointerAfterAHoldSavesTheHeldFeeds) {
    SetBars({0, 0, 0});
    Own("m_02", 20);
    Open();
    Press();
    SlotAt(1).OnTouchExchange();
    rt.StepFor(1.05f - DT, 0.05f);
    ASSERT_EQ(Owned("m_02"), 17);
    Take();
    // Goes to the input directly, since Release() would step a frame and let the repeat notice the
    // lift first.
    engine::Input::Of(rt).Release({1, 1});
    SlotAt(1).OnReleaseExchange();  // the lift, before the stopped repeat could save on its own
    EXPECT_EQ(Take(), (std::vector<std::string>{"save"}));
    Frames(1);
    EXPECT_EQ(Count("save"), 0u);
    EXPECT_EQ(Owned("m_02"), 17);
}

TEST_F(Cooking, TheSlotsTakeTheInjectedPointerATapFeedsOneAndAHoldThree) {
    SetBars({0, 0, 0});
    Own("m_02", 20);
    Open();
    const std::string slot = "UI/CookingUI/Popup/Slot1";
    ASSERT_TRUE(engine::TapPath(rt, slot));
    EXPECT_EQ(Owned("m_02"), 19);
    ASSERT_TRUE(engine::DragPath(rt, slot, {0, 0}, 1, 0.05f, 0.95f));  // held 1.05 s
    EXPECT_EQ(Owned("m_02"), 16);
    // Four feeds of 3 points each, all into the lowest bar index, as the first tie at 0 makes it
    // the fullest from then on.
    EXPECT_EQ(Energies(), (std::vector<int>{12, 0, 0}));
}

TEST_F(Cooking, TheSkipIsFreeInTheLastHalfMinuteAndEmptiesTheBar) {
    SetBars({15, 0, 0});
    // Leaves 31 s of the 300, one second outside the free window, so Pass(1) lands exactly on its
    // edge at 30 s.
    Bars()[0].timeStampRefresh = static_cast<int>(now) - 300 + 31;
    Open();
    EXPECT_EQ(Bar(0).textSkip->text, "Skip");
    EXPECT_TRUE(Shown(Bar(0).iconAds));
    Pass(1);
    EXPECT_EQ(Bar(0).textSkip->text, "Free");
    EXPECT_FALSE(Shown(Bar(0).iconAds));
    Take();
    Bar(0).OnClickSkip();
    EXPECT_FALSE(Has("ShowVideoReward"));
    EXPECT_EQ(Energies(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(Has("stop b_cook_clip"));
}

TEST_F(Cooking, SkipAllOverABarWithTwentySecondsAndOneWithAHundredAsksOneAd) {
    SetBars({15, 15, 3});
    Bars()[0].timeStampRefresh = static_cast<int>(now) - 280;
    Bars()[1].timeStampRefresh = static_cast<int>(now) - 200;
    Open();
    EXPECT_TRUE(Shown(Ui()->btnSkipAll));
    EXPECT_EQ(Ui()->textSkipAll->text, "Skip all");
    Take();
    Ui()->OnClickSkipAll();
    EXPECT_EQ(Count("ShowVideoReward"), 1u);
    // Plays the part of the finished video. One reward empties both cooling bars, the one with 20
    // s left and the one with 100 s left.
    lastAdReward();
    EXPECT_EQ(Energies(), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(Starting("LogAd"), (std::vector<std::string>{"LogAdsView cooking_time", "LogAdViewed cooking_time"}));
    EXPECT_TRUE(Has("OnWatchAdsCompleted cooking_time"));
    EXPECT_FALSE(Has("stop b_cook_clip"));  // the third bar still holds energy

    videoReady = false;
    Bars()[0] = {15, static_cast<int>(now)};
    Ui()->Init("b_cook");
    Ui()->OnClickSkipAll();
    EXPECT_EQ(Toast(), "No video is ready yet, try again soon");
}

TEST_F(Cooking, AClosedMidFillPanelHasPaidAndShowsTheBarCoolingOnReopening) {
    SetBars({12, 0, 0});
    Own("m_01", 1);
    Open();
    SlotAt(0).OnClickCook();
    Ui()->Close();  // the fill animation has just begun
    Frames(1);
    ASSERT_FALSE(Ui()->IsOpen());
    EXPECT_EQ(Owned("ss_000"), 4);
    EXPECT_EQ(Owned("m_01"), 0);

    // 300 - 60 leaves 240 s, hence the "04m 00s" below.
    Pass(60);
    Open();
    EXPECT_TRUE(Bar(0).IsInCountdown());
    EXPECT_EQ(Bar(0).textCountDown->text, "04m 00s");
    EXPECT_FLOAT_EQ(Bar(0).fillImage->fillAmount, 1);

    Ui()->gameObject().SetActive(false);
    // Moves the clock with the panel hidden, so the expiry has to be found by the next Open().
    now += 300;
    Open();  // ran out while closed
    EXPECT_EQ(Energies()[0], 0);
    EXPECT_FALSE(Bar(0).IsInCountdown());
}

TEST_F(Cooking, TheTutorialPanelClosesOnceTheThirdBarHasFilled) {
    data::DataWrapperInfo::SetLevel(4);
    SetBars({15, 15, 12});
    // With two bars cooling, the feed of 5 can go to the third alone: 12 + 3 fills it, and the
    // other 2 points find no open bar.
    Bars()[0].timeStampRefresh = Bars()[1].timeStampRefresh = static_cast<int>(now);
    Own("m_01", 1);
    Open();
    Take();
    Ui()->OnClickTutCook(0, "ss_000");
    EXPECT_FALSE(Has("loop b_cook_clip"));
    EXPECT_EQ(Energies()[2], 15);
    EXPECT_TRUE(Ui()->IsOpen());
    EXPECT_FALSE(HudShown());  // still filling
    Frames(2);
    EXPECT_FALSE(Ui()->IsOpen());
    EXPECT_TRUE(HudShown());
}

}  // namespace
}  // namespace isle::panels

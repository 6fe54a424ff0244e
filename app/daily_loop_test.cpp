// The daily loop in the started game: the calendar and the event pass opened by the start-up queue and
// the HUD, played with the shipped tap script.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>

#include "app/island_game.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "events/config_wrapper_event_pass.h"
#include "events/data_wrapper_event_pass.h"
#include "events/event_pass_controller.h"
#include "events/event_pass_icon.h"
#include "events/event_pass_ui.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/time_manager.h"
#include "shop/daily_reward.h"
#include "ui/hud/ui_play.h"

namespace isle::app {
namespace {

TEST(DailyLoop, TheShippedScriptClaimsDayOneFromTheQueueThenTheFirstPassRewardFromTheHudIcon) {
    IslandGame game("daily-loop-script", {.dailyLoopOpen = true});
    const int before = data::DataWrapperItem::Coin();
    auto script = ShippedScript("claim_daily_reward_and_a_pass_reward.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 90);
    auto& prefs = game.rt->prefs();
    EXPECT_EQ(prefs.GetInt(shop::daily_reward::COUNT_DAY_GOT), 1) << out;
    EXPECT_EQ(prefs.GetInt("daily_reward_day0"), 1);
    EXPECT_EQ(prefs.GetInt(shop::daily_reward::COUNT_EARN_REWARD), 1);
    const auto& pass = game.Player().eventPassState;
    EXPECT_EQ(pass.rewardReceived, std::vector<int>{0}) << "the free reward of level 1\n" << out;
    EXPECT_GT(pass.initTimeStamp, 0);
    EXPECT_EQ(pass.activeDailyQuests.size(), 6u);
    EXPECT_EQ(pass.activeWeeklyQuests.size(), 6u);
    EXPECT_EQ(data::DataWrapperItem::Coin(), before + 40 + 40) << "day 1's coins and level 1's free coins";
    EXPECT_FALSE(game.Shown("btnCloseEventPass"));
    EXPECT_FALSE(game.Shown("dailyRewardDay1"));
}

// A new player of the pass: mining and the workshop's picks move its daily quests on, and the claim of
// the quest they finished pays its experience once, with no error line on the way.
TEST(DailyLoop, TheShippedScriptMovesThePassQuestsOnByMiningAndCraftingAndTheirClaimPays) {
    IslandGame game("pass-quests-script", {.dailyLoopOpen = true, .items = PICK_MATERIALS});
    engine::LogCapture log;
    auto script = ShippedScript("play_pass_quests.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 900);
    const auto& pass = game.Player().eventPassState;
    auto* controller = events::EventPassController::Find();
    ASSERT_TRUE(controller);
    int mined = 0, crafted = 0, claimed = 0, claimedExp = 0;
    for (const auto& quest : pass.activeDailyQuests) {
        auto* kind = controller->GetDailyQuestSO(quest.id);
        ASSERT_TRUE(kind) << quest.id;
        if (kind->messageType == frame::QenMessageType::OnMiningResource) mined = quest.progress;
        if (kind->messageType == frame::QenMessageType::OnStartCrafting) crafted = std::max(crafted, quest.progress);
        if (quest.hasReceiveReward) {
            ++claimed;
            claimedExp += kind->exp;
        }
    }
    EXPECT_EQ(mined, 1) << "a stone\n" << out;
    EXPECT_EQ(crafted, 5) << "five picks\n" << out;
    EXPECT_EQ(claimed, 1) << out;
    // The pass began this morning at level 1: its levels and bar hold the claim's experience, once.
    int earned = pass.exp;
    const auto& levels = events::ConfigWrapperEventPass::GetEventPassData()->levelsData;
    for (int level = 1; level < pass.currentLevel; ++level) earned += levels[level - 1].exp;
    EXPECT_GT(claimedExp, 0);
    EXPECT_EQ(earned, claimedExp);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// A week after both began, the calendar's card-pack day (day 8, with the track's first box) is the day the
// pass's next cycle starts: after the pack's and the box's popups the queue opens the new cycle's pass,
// and one close closes it.
TEST(DailyLoop, OnTheCardPackDayTheNewCyclesPassFromTheQueueClosesAtOneTap) {
    constexpr int day = 86400;
    IslandGame game("daily-loop-day-8", {.dailyLoopOpen = true}, [](engine::Runtime& r) {
        namespace k = shop::daily_reward;
        auto& p = r.prefs();
        const int now = static_cast<int>(std::time(nullptr));
        p.SetInt(k::START, now);  // its claim window runs: a pause claims nothing
        p.SetInt(k::TIME_STAMP, now - day);
        p.SetInt(k::LAST_CLAIM, now - day);
        p.SetInt(k::DAY_CAN_GET, 7);
        p.SetInt(k::COUNT_DAY_GOT, 7);
        p.SetInt(k::CURRENT_DAY_INDEX, 6);
        p.SetInt(k::COUNT_EARN_REWARD, 7);
        for (int d = 0; d < 7; ++d) p.SetInt(k::DAY_PREFIX + std::to_string(d), 1);
    });
    {
        // The pass's last cycle began a week ago and was shown then.
        auto& pass = *events::DataWrapperEventPass::GetEventPassState();
        const int lastWeek = static_cast<int>(frame::TimeManager::UnixTimeNow() / day * day) - 7 * day;
        pass.initTimeStamp = pass.lastDailyResetTime = pass.lastWeeklyResetTime = lastWeek;
        game.rt->prefs().SetInt(events::EventPassUI::EVENT_CYCLE_KEY, lastWeek);
        game.rt->Pause(true);
        game.rt.reset();
        game.rt = StartToIsland(game.data);
    }
    std::string out = game.Run("wait-object dailyRewardDay1\nseconds 1\ntap dailyRewardDay1\nseconds 2\n");
    // The pack's popup, its cards, the box's popup: each claimed by a tap on it.
    for (int taps = 0, idle = 0; idle < 3 && taps < 6;) {
        game.rt->StepFor(1);
        auto* gift = frame::PopupGift::Instance();
        if (!gift || !gift->gameObject().activeSelf()) {
            ++idle;
            continue;
        }
        idle = 0;
        ++taps;
        out += game.Run("seconds 3\ntap PopupGift\n", 20);
    }
    EXPECT_EQ(game.rt->prefs().GetInt(shop::daily_reward::COUNT_DAY_GOT), 8) << out;
    EXPECT_EQ(game.rt->prefs().GetInt(shop::DailyRewardPanel::BOX_CLAIMED_PREFIX + std::string("8")), 1) << out;
    EXPECT_GT(events::DataWrapperEventPass::GetEventPassState()->initTimeStamp,
              static_cast<int>(frame::TimeManager::UnixTimeNow()) - day)
        << "the new cycle runs";
    out += game.Run("wait-object btnCloseEventPass\nseconds 1\ntap btnCloseEventPass\nseconds 3\n");
    EXPECT_FALSE(game.Shown("btnCloseEventPass")) << "closed at the first tap\n" << out;
    game.rt->StepFor(5);
    EXPECT_FALSE(game.Shown("btnCloseEventPass")) << "and not opened again\n" << out;
    EXPECT_FALSE(game.Shown("dailyRewardDay1"));
}

// ---- the event pass's rules, in the started game --------------------------------------------------

constexpr int64_t DAY = 86400;
constexpr int64_t SOME_DATE = 20'000 * DAY;  // 00:00 UTC of a date
using events::EventPassController;

// The server's clock, which the game only reads.
int64_t& Clock() { return frame::TimeManager::State().unixTimeNow; }
EventPassController& Controller() { return *EventPassController::Find(); }
data::EventPassState& Pass() { return *events::DataWrapperEventPass::GetEventPassState(); }
int LifeSeconds() { return events::ConfigWrapperEventPass::GetEventPassData()->lifeTime * 3600; }
void Send(frame::QenMessageType type) {
    frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(type));
}

// A player who may open the pass, with its start-up done; the pass has not started yet.
struct PassGame : IslandGame {
    explicit PassGame(const char* name, int level = 0) : IslandGame(name, {.dailyLoopOpen = true, .level = level}) {
        EXPECT_NE(EventPassController::Find(), nullptr);
        Pass() = data::EventPassState{};
    }
};

TEST(EventPassCycle, OpensAtMidnightEndsAfterItsLastSecondAndRotatesOneEventDatedToday) {
    PassGame game("pass-cycle");
    auto& c = Controller();
    Clock() = SOME_DATE + 23 * 3600 + 50 * 60;
    c.InitializeCurrentEvent();
    EXPECT_EQ(Pass().currentEventIndex, 0) << "none chosen yet: the first";
    c.InitData();
    EXPECT_EQ(Pass().initTimeStamp, SOME_DATE) << "opened at 23:50, dated 00:00";
    EXPECT_EQ(Pass().lastDailyResetTime, SOME_DATE);
    EXPECT_EQ(Pass().lastWeeklyResetTime, SOME_DATE);
    Pass().rewardReceived = {0};

    Clock() = SOME_DATE + LifeSeconds();
    c.CheckResetEventPass();
    EXPECT_EQ(Pass().initTimeStamp, SOME_DATE) << "its last second still runs";
    EXPECT_TRUE(EventPassController::IsCycleRunning(Pass()));

    Clock() = SOME_DATE + LifeSeconds() + 1;
    c.CheckResetEventPass();
    const int64_t today = Clock() / DAY * DAY;
    EXPECT_EQ(Pass().currentEventIndex, 1);
    EXPECT_EQ(Pass().initTimeStamp, today);
    EXPECT_EQ(events::ConfigWrapperEventPass::GetCurrentEvent()->eventName, "EventPassSummer");
    EXPECT_EQ(Pass().currentLevel, 1);
    EXPECT_TRUE(Pass().rewardReceived.empty()) << "a fresh record";
    EXPECT_EQ(Pass().activeWeeklyQuests.size(), 6u) << "the new cycle's weekly quests";
    EXPECT_TRUE(Pass().activeDailyQuests.empty()) << "drawn by the next daily check";

    // Back after three cycles: the next event only, dated today.
    Clock() = today + 3 * int64_t{LifeSeconds()} + 5000;
    c.CheckResetEventPass();
    EXPECT_EQ(Pass().currentEventIndex, 0) << "two events: 1 wraps to 0, one step";
    EXPECT_EQ(Pass().initTimeStamp, Clock() / DAY * DAY);
    c.CheckResetEventPass();
    EXPECT_EQ(Pass().currentEventIndex, 0) << "the new cycle runs";
}

TEST(EventPassCycle, SavedIndicesOutOfTheListStartOverAndTheLastEventWrapsToTheFirst) {
    PassGame game("pass-index");
    auto& c = Controller();
    Pass().currentEventIndex = 5;
    c.InitializeCurrentEvent();
    EXPECT_EQ(Pass().currentEventIndex, 0);
    // A list of three events.
    auto& list = *events::ConfigWrapperEventPass::Instance()->listEventPassData;
    list.eventsData.push_back({"EventPassSpring"});
    Pass().currentEventIndex = 2;
    c.InitializeCurrentEvent();
    EXPECT_EQ(Pass().currentEventIndex, 2);
    Clock() = SOME_DATE;
    c.InitData();
    Clock() = SOME_DATE + LifeSeconds() + 1;
    c.CheckResetEventPass();
    EXPECT_EQ(Pass().currentEventIndex, 0);
}

TEST(EventPassQuests, DrawsFallDueOnTheNextDateAndTheSeventhAndDrawSixDistinctKinds) {
    PassGame game("pass-draws");
    auto& c = Controller();
    Clock() = SOME_DATE + 600;
    c.InitData();
    ASSERT_EQ(Pass().activeDailyQuests.size(), 6u);
    ASSERT_EQ(Pass().activeWeeklyQuests.size(), 6u);
    struct Case {
        int64_t at;
        bool daily, weekly;
    };
    const Case cases[] = {{SOME_DATE + DAY - 1, false, false},
                          {SOME_DATE + DAY, true, false},
                          {SOME_DATE + 6 * DAY + DAY - 1, true, false},
                          {SOME_DATE + 7 * DAY, true, true}};
    for (const Case& k : cases) {
        Clock() = k.at;
        EXPECT_EQ(c.CanResetDailyQuest(), k.daily) << k.at - SOME_DATE;
        EXPECT_EQ(c.CanResetWeeklyQuest(), k.weekly) << k.at - SOME_DATE;
    }
    // No daily draw on record: measured from the cycle's start, which is written in.
    Pass().lastDailyResetTime = 0;
    Clock() = SOME_DATE + 3600;
    EXPECT_FALSE(c.CanResetDailyQuest());
    EXPECT_EQ(Pass().lastDailyResetTime, Pass().initTimeStamp);

    // Seeded draws from the shipped pool of 8: six distinct kinds, one of the first two with a tool.
    const auto& pool = c.dailyQuestsSO;
    ASSERT_GE(pool.size(), EventPassController::MIN_POOL);
    for (int seed = 1; seed <= 20; ++seed) {
        game.rt->random().Seed(seed);
        c.ResetDailyQuest();
        const auto& quests = Pass().activeDailyQuests;
        ASSERT_EQ(quests.size(), 6u);
        std::set<std::string> ids;
        for (const auto& q : quests) ids.insert(q.id);
        EXPECT_EQ(ids.size(), 6u);
        EXPECT_TRUE(quests[0].id == pool[0]->id || quests[0].id == pool[1]->id);
        EXPECT_FALSE(quests[0].requirementID.empty()) << "a tool unlocked at the player's level";
        EXPECT_EQ(ids.count(pool[0]->id) + ids.count(pool[1]->id), 1u) << "the other first kind is never drawn";
        for (size_t i = 1; i < quests.size(); ++i) EXPECT_TRUE(quests[i].requirementID.empty());
    }
    // A pool of three cannot give six quests: refused, the list is kept.
    const auto kept = Pass().activeDailyQuests;
    c.dailyQuestsSO.resize(3);
    c.ResetDailyQuest();
    ASSERT_EQ(Pass().activeDailyQuests.size(), kept.size());
    EXPECT_EQ(Pass().activeDailyQuests[0].id, kept[0].id);
}

TEST(EventPassQuests, AKindLoadedTwiceCountsOnceAndAnUnknownSavedIdRedrawsTheList) {
    PassGame game("pass-counting");
    auto& c = Controller();
    Pass().initTimeStamp = static_cast<int>(Clock() / DAY * DAY);
    Pass().activeDailyQuests = {data::EventPassQuestElementState("dq_mining")};
    Pass().lastDailyResetTime = Pass().initTimeStamp;
    c.InitQuests();
    c.InitQuests();
    Send(frame::QenMessageType::OnMiningResource);
    EXPECT_EQ(Pass().activeDailyQuests[0].progress, 1) << "one message, one count";

    Pass().activeDailyQuests = {data::EventPassQuestElementState("dq_gone"), data::EventPassQuestElementState("dq_mining")};
    c.InitData();
    ASSERT_EQ(Pass().activeDailyQuests.size(), 6u) << "the whole list dropped and drawn again at level 6";
    for (const auto& q : Pass().activeDailyQuests) EXPECT_NE(q.id, "dq_gone");
}

TEST(EventPassQuests, BelowLevelFiveNothingIsDrawnUntilTheLevelUpDrawsBoth) {
    PassGame game("pass-level-5", 4);
    auto& c = Controller();
    c.InitData();
    EXPECT_TRUE(Pass().activeDailyQuests.empty());
    EXPECT_TRUE(Pass().activeWeeklyQuests.empty());
    EXPECT_FALSE(c.hasSubscribedNewDayEvent);
    data::DataController::Self()->gameData->level = 5;
    Send(frame::QenMessageType::OnLevelUp);
    EXPECT_EQ(Pass().activeDailyQuests.size(), 6u);
    EXPECT_EQ(Pass().activeWeeklyQuests.size(), 6u);
    EXPECT_TRUE(c.hasSubscribedNewDayEvent);
    const auto drawn = Pass().activeDailyQuests;
    Send(frame::QenMessageType::OnLevelUp);
    EXPECT_EQ(Pass().activeDailyQuests[0].id, drawn[0].id) << "only the first level-up to 5 draws";
    // The new day draws the daily quests again, once.
    Clock() += DAY;
    int draws = 0;
    const int before = Pass().lastDailyResetTime;
    frame::TimeManager::State().onNewDay.Invoke();
    draws += Pass().lastDailyResetTime != before;
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(Pass().lastDailyResetTime, Clock() / DAY * DAY);
}

// ---- the daily reward calendar, day by day --------------------------------------------------------

namespace calendar = shop::daily_reward;
int Pref(const std::string& key) { return engine::Runtime::Current().prefs().GetInt(key); }

// A calendar player whose start-up queue stays quiet: the calendar waits for the test's days.
struct CalendarGame : IslandGame {
    explicit CalendarGame(const char* name, std::function<void(engine::Preferences&)> stored = {})
        : IslandGame(name, {.dailyLoopOpen = true}, [&](engine::Runtime& r) {
              r.prefs().SetInt("EventPass_Cycle", 2'000'000'000);
              if (stored) stored(r.prefs());
          }) {
        Run("seconds 3\n");
        if (auto* panel = Panel(); panel && panel->gameObject().activeSelf()) CloseOpenPopups();
    }
    shop::DailyRewardPanel* Panel() { return shop::DailyRewardPanel::Instance(); }
    shop::DailyRewardController* Controller() { return shop::DailyRewardController::Find(); }
    // Taps on through every reward popup the calendar opens, then lets its closing run.
    void CloseOpenPopups() {
        for (int idle = 0, taps = 0; idle < 2 && taps < 6;) {
            rt->StepFor(1);
            auto* gift = frame::PopupGift::Instance();
            if (!gift || !gift->gameObject().activeSelf()) {
                ++idle;
                continue;
            }
            idle = 0;
            ++taps;
            // A side quest the claim completes shows its reward over the gift: the player closes it first.
            if (Shown("UI/SideQuestRewardPanel/Popup/BtnClose")) Run("tap UI/SideQuestRewardPanel/Popup/BtnClose\nseconds 1\n", 20);
            Run("seconds 3\ntap PopupGift\n", 20);
        }
    }
    // Opens the calendar and taps the due day's tile, as a player does.
    void ClaimToday() {
        auto* panel = Panel();
        panel->Show();
        ASSERT_TRUE(panel->gameObject().activeSelf()) << "a day is due";
        const int position = Pref(calendar::COUNT_DAY_GOT) - panel->ratio * calendar::PAGE;
        ASSERT_GE(position, 0);
        panel->elements[position]->OnClickReward();
        CloseOpenPopups();
    }
    // The clock's own tick raises the new day. Early on the next day, so that the seconds the claims
    // take never carry a day past midnight, whatever hour the test starts at.
    void NextDay() {
        Clock() = (Clock() / DAY + 1) * DAY + 3600;
        rt->StepFor(1.5f);
    }
};

TEST(DailyRewardCalendar, EachDayAllowsOneClaimMoreThanMadeAndTheCycleEndsAfterItsTwentyEighthClaim) {
    CalendarGame game("calendar-days");
    const auto& config = *shop::DailyRewardController::Data();
    ASSERT_EQ(config.config.size(), 30u);
    ASSERT_TRUE(game.rt->prefs().HasKey(calendar::START)) << "the quest is done: the cycle started on the home island";
    int boxes = 0;
    ASSERT_GE(game.Panel()->dataRewards.size(), 4u) << "the box table";
    for (int day = 1; day <= 30; ++day) {
        SCOPED_TRACE("claim " + std::to_string(day));
        if (!shop::DailyRewardPanel::CanShow()) game.NextDay();
        ASSERT_TRUE(shop::DailyRewardPanel::CanShow());
        const int cycleDay = Pref(calendar::COUNT_DAY_GOT);
        const bool cardPack = frame::CardCollectionServices::IsCardExchangePack(config.config[cycleDay].id);
        const int coins = data::DataWrapperItem::Coin();
        game.ClaimToday();
        EXPECT_FALSE(shop::DailyRewardPanel::CanShow() && day != 28) << "claimed today";
        EXPECT_EQ(Pref(calendar::DAY_PREFIX + std::to_string(cycleDay)), day == 28 ? 0 : 1);
        if (config.config[cycleDay].id == "ss_003" && shop::DailyRewardPanel::BoxOfStep(day) < 0) {
            EXPECT_EQ(data::DataWrapperItem::Coin(), coins + config.config[cycleDay].countValue);
        }
        if (cardPack) {
            EXPECT_EQ(cycleDay, 7) << "the shipped card-pack day is cycle day 8";
        }
        for (int step : shop::DailyRewardPanel::SpecialDays) boxes += shop::DailyRewardPanel::BoxClaimed(step) && step == day;
        if (day == 28) {
            EXPECT_EQ(Pref(calendar::COUNT_DAY_GOT), 0) << "the cycle ends";
            EXPECT_EQ(Pref(calendar::DAY_CAN_GET), 1);
            EXPECT_TRUE(shop::DailyRewardPanel::CanShow()) << "the next cycle's first day, the same day";
            EXPECT_EQ(Pref(calendar::COUNT_EARN_REWARD), 28) << "the track goes on";
        }
    }
    EXPECT_EQ(boxes, 4) << "the boxes of days 8, 15 and 22 in the first cycle, and of step 30 on the next one's second day";
    EXPECT_EQ(Pref(calendar::COUNT_EARN_REWARD), 0) << "the box of step 30, on the next cycle's second day, empties the track";
    EXPECT_EQ(Pref(calendar::COUNT_DAY_GOT), 2);
}

TEST(DailyRewardCalendar, DaysAwayGiveOneDueDayAndAnotherIslandStartsNothing) {
    CalendarGame game("calendar-away");
    game.ClaimToday();
    game.Panel()->Show();
    EXPECT_FALSE(game.Panel()->gameObject().activeSelf()) << "nothing due: the calendar does not open";
    ASSERT_EQ(Pref(calendar::COUNT_DAY_GOT), 1);
    // Three days away, back on enabling the controller; the clock's own new day then changes nothing more.
    Clock() += 3 * DAY;
    auto* c = game.Controller();
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(Pref(calendar::DAY_CAN_GET), 2) << "one day due, the next in sequence";
    EXPECT_EQ(Pref(calendar::CURRENT_DAY_INDEX), 1);
    EXPECT_TRUE(shop::DailyRewardPanel::CanShow());
    game.rt->StepFor(3);
    EXPECT_EQ(Pref(calendar::DAY_CAN_GET), 2) << "missed days do not pile up";
    // Closing the panel (which the HUD's queue opened on the new day) with a day due claims that day.
    auto* panel = game.Panel();
    panel->Show();
    panel->OnClickClose();
    game.CloseOpenPopups();
    EXPECT_EQ(Pref(calendar::COUNT_DAY_GOT), 2);
    EXPECT_EQ(Pref("daily_reward_day1"), 1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST(DailyRewardCalendar, OnAnotherIslandTheSameDayNoCycleStartsAndTheNextDayReachesItsControllerAlone) {
    IslandGame game("calendar-island", {.secondIslandOpen = true, .dailyLoopOpen = true});
    game.Run("wait-object dailyRewardDay1\nseconds 1\ntap dailyRewardDay1\nseconds 2\n");
    auto& prefs = game.rt->prefs();
    for (const char* key : {calendar::START, calendar::TIME_STAMP, calendar::DAY_CAN_GET, calendar::COUNT_DAY_GOT})
        prefs.DeleteKey(key);
    const std::string out = game.Run("travel 1\nseconds 2\n", 90);
    ASSERT_EQ(prefs.GetInt("CurrentMap"), 1) << out;
    EXPECT_FALSE(prefs.HasKey(calendar::START)) << "enabled away from home on the same day";
    EXPECT_FALSE(shop::DailyRewardPanel::CanShow());
    // The home island's controller went with its scene; the new day reaches island 1's, on any island.
    Clock() += DAY;
    game.rt->StepFor(1.5f);
    EXPECT_TRUE(prefs.HasKey(calendar::START));
    EXPECT_EQ(prefs.GetInt(calendar::DAY_CAN_GET), 1) << "advanced once";
}

TEST(DailyRewardCalendar, APauseWithThePanelOpenAfterTheWindowClaimsTheDueDay) {
    CalendarGame game("calendar-pause");
    auto* panel = game.Panel();
    panel->Show();
    ASSERT_TRUE(panel->gameObject().activeSelf());
    game.rt->Pause(true);
    EXPECT_EQ(Pref(calendar::COUNT_DAY_GOT), 0) << "inside the window nothing is claimed";
    game.rt->Pause(false);
    Clock() += shop::DailyRewardController::Data()->activeTime + 1;
    game.rt->Pause(true);
    EXPECT_EQ(Pref(calendar::COUNT_DAY_GOT), 1);
    EXPECT_EQ(Pref("daily_reward_day0"), 1);
    game.rt->Pause(false);
}

TEST(DailyRewardCalendar, OnlyTestersSeeTheKeyDeletionAndItClearsNothingForPlayers) {
    CalendarGame game("calendar-delete");
    game.ClaimToday();
    auto* panel = game.Panel();
    EXPECT_FALSE(panel->btnDeleteKey->activeSelf());
    panel->DeleteKey();
    EXPECT_EQ(Pref("daily_reward_day0"), 1) << "a player cannot clear a claimed day";
}

// ---- the pass panel and its HUD icon ---------------------------------------------------------------

// A player in a running cycle whose automatic popup was shown.
struct PanelGame : IslandGame {
    explicit PanelGame(const char* name)
        : IslandGame(name, {.secondIslandOpen = true, .dailyLoopOpen = true}) {
        Run("seconds 3\n");
        panel = events::EventPassUI::Instance();
    }
    events::EventPassUI* panel = nullptr;
    events::EventPassRewardElement& Row(int level) { return *panel->rewardElements[level - 1]; }
    bool Lit(const engine::Ref<engine::GameObject>& part) { return part && part->activeSelf(); }
};

TEST(EventPassPanel, TheAutomaticPopupOpensOncePerCycleAndALockedRowLightsOnUnlock) {
    PanelGame game("pass-panel");
    auto& pass = Pass();
    game.rt->prefs().SetInt(events::EventPassUI::EVENT_CYCLE_KEY, -1);
    EXPECT_TRUE(game.panel->CanShowPopup());
    game.panel->Show(0);
    EXPECT_FALSE(game.panel->CanShowPopup()) << "shown in this cycle";
    EXPECT_EQ(game.panel->shownTab(), 0);
    // Level 1: its rewards are claimable at once; premium stays dark while locked.
    EXPECT_TRUE(game.Lit(game.Row(1).normalGroup.highlight));
    EXPECT_FALSE(game.Lit(game.Row(1).premiumGroup.highlight));
    EXPECT_TRUE(game.Lit(game.panel->lockedReward));
    pass.hasUnlockPremium = true;
    Send(frame::QenMessageType::OnDataChange);
    EXPECT_TRUE(game.Lit(game.Row(1).premiumGroup.highlight)) << "lit on unlock";
    // At the last level every row is claimable and the marker hides.
    const int last = static_cast<int>(game.panel->rewardElements.size());
    pass.currentLevel = last;
    Send(frame::QenMessageType::OnDataChange);
    for (int level = 1; level <= last; ++level) EXPECT_TRUE(game.Lit(game.Row(level).premiumGroup.highlight)) << level;
    EXPECT_FALSE(game.Lit(game.panel->lockedReward));
}

TEST(EventPassPanel, AQuestClaimPaysOnceAndTheClaimBeforeTheLastLevelFillsTheFinalBox) {
    PanelGame game("pass-claims");
    auto& pass = Pass();
    const auto* table = events::ConfigWrapperEventPass::GetEventPassData();
    const int last = static_cast<int>(table->levelsData.size());
    // One exp short of the last level.
    pass.currentLevel = last - 1;
    const std::string id = pass.activeDailyQuests[1].id;
    auto* kind = Controller().GetDailyQuestSO(id);
    ASSERT_TRUE(kind);
    pass.exp = table->levelsData[last - 2].exp - 1;
    pass.activeDailyQuests[1].progress = kind->quality;
    game.panel->Show(0);
    events::EventPassQuestElement* row = nullptr;
    for (auto& r : game.panel->dailyQuestElements)
        if (r && r->questId == id) row = r.get();
    ASSERT_TRUE(row);
    row->OnClickClaim();
    row->OnClickClaim();  // a double tap
    EXPECT_EQ(pass.currentLevel, last);
    EXPECT_EQ(pass.exp, 0);
    EXPECT_EQ(pass.expFinalReward, kind->exp - 1) << "the surplus, paid once";
    EXPECT_FALSE(game.panel->animatingBar()) << "no bar animation into the final box";
    EXPECT_TRUE(events::DataWrapperEventPass::GetQuestState(id)->hasReceiveReward);
    EXPECT_EQ(game.panel->textLevel->text, std::to_string(last));

    // The final box: with less than a box only its contents show; with exactly one box it opens one.
    auto* box = game.panel->finalRewardBox.get();
    const int price = table->finalRewardData.exp;
    pass.expFinalReward = price - 1;
    const int gems = data::DataWrapperItem::Gem();
    box->OnClick();
    EXPECT_EQ(pass.expFinalReward, price - 1);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
    pass.expFinalReward = price;
    box->OnClick();
    box->OnClick();
    EXPECT_EQ(pass.expFinalReward, 0) << "one box per tap, and no box without its price";
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + table->finalRewardData.rewards[0].countValue);
}

TEST(EventPassPanel, ACardPackRowRefreshesWhenItsPopupClosesAndTheCountdownsTickDuringTheBar) {
    PanelGame game("pass-card-row");
    auto& pass = Pass();
    pass.hasUnlockPremium = true;
    pass.currentLevel = 5;  // level 5's premium reward is a card pack
    game.panel->Show(2);
    auto& row = game.Row(5);
    ASSERT_EQ(row.Data.rewardPremium.id, "card_pack_1");
    row.OnClickPremium();
    EXPECT_EQ(pass.rewardReceived, std::vector<int>{4 + events::EventPassRewardElement::PREMIUM_KEY});
    EXPECT_FALSE(row.premiumGroup.iconTick->activeSelf()) << "not before the pack's popup closes";
    game.Run("seconds 3\ntap PopupGift\nseconds 4\ntap PopupGift\nseconds 2\n");
    EXPECT_TRUE(row.premiumGroup.iconTick->activeSelf());

    // A claim inside a level animates the bar while the countdowns go on.
    // The cycle's last hour, on its last date: the clock's new day draws the day's quests first.
    Clock() = int64_t{pass.initTimeStamp} + LifeSeconds() - 3600;
    game.rt->StepFor(2);
    pass.exp = 0;
    const std::string id = pass.activeDailyQuests[2].id;
    auto* kind = Controller().GetDailyQuestSO(id);
    pass.activeDailyQuests[2].progress = kind->quality;
    game.panel->Tab(0);
    game.rt->StepFor(1.1f);
    for (auto& r : game.panel->dailyQuestElements)
        if (r && r->questId == id) r->OnClickClaim();
    EXPECT_TRUE(game.panel->animatingBar());
    const std::string before = game.panel->textCountDown->text;
    game.rt->StepFor(1.1f);
    EXPECT_NE(game.panel->textCountDown->text, before) << before;
    EXPECT_EQ(pass.exp, kind->exp);
}

TEST(EventPassPanel, AShowWithoutATableLetsTheStartUpQueueGoOn) {
    PanelGame game("pass-no-table");
    game.panel->OnClickClose({});
    game.rt->StepFor(1);
    struct Heard : frame::IMessageHandle {
        int closes = 0;
        void Handle(const frame::Message&) override { ++closes; }
    } heard;
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    bus->AddSubscriber(frame::QenMessageType::OnClosePopup, &heard);
    events::ConfigWrapperEventPass::Instance()->eventPassData.reset();
    game.panel->Show(0);
    bus->RemoveSubscriber(frame::QenMessageType::OnClosePopup, &heard);
    EXPECT_EQ(heard.closes, 1);
    EXPECT_FALSE(game.panel->gameObject().activeSelf());
}

TEST(EventPassIcon, HiddenBelowTheOpeningLevelAndAtTheCycleEndAndItsBadgeFollowsTheClaims) {
    PanelGame game("pass-icon");
    auto* hud = ui::UIPlay::Instance();
    ASSERT_TRUE(hud && hud->eventPassIcon);
    auto* icon = hud->eventPassIcon->GetComponent<events::EventPassIcon>();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(hud->eventPassIcon->activeSelf());
    auto& pass = Pass();
    // Level 1 reached and its free reward unclaimed: the badge is on; the premium one never lights it while locked.
    EXPECT_TRUE(icon->noti->activeSelf());
    pass.rewardReceived = {0};
    Send(frame::QenMessageType::OnDataChange);
    EXPECT_FALSE(icon->noti->activeSelf()) << "the last claim turns it off; the locked premium reward does not count";
    EXPECT_EQ(events::EventPassIcon::CountdownText(86400 + 3600), "1d 01h");
    EXPECT_EQ(events::EventPassIcon::CountdownText(3600 + 60), "1h 01m");
    // Now at the end: hidden, while the controller still counts the cycle as running.
    Clock() = int64_t{pass.initTimeStamp} + LifeSeconds();
    EXPECT_FALSE(events::EventPassIcon::IsEventValid());
    EXPECT_TRUE(EventPassController::IsCycleRunning(pass));
    Send(frame::QenMessageType::OnDataChange);
    EXPECT_FALSE(hud->eventPassIcon->activeSelf());
    // Below the pass's opening level, even above level 4.
    Clock() = int64_t{pass.initTimeStamp} + 3600;
    data::DataController::Self()->gameData->level = 5;
    hud->eventPassIcon->SetActive(true);
    EXPECT_FALSE(hud->eventPassIcon->activeSelf());
}

}  // namespace
}  // namespace isle::app

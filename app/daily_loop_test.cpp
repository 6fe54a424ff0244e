// The daily loop in the started game: the calendar and the event pass opened by the start-up queue and
// the HUD, played with the shipped tap script.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
}  // namespace isle::app

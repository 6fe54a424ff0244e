// The daily quest board: locked below level 5, five draws by groups, claims, the bonus chest paid once,
// the slider and the countdown, and the HUD button's dot.
#include "quests/daily_quest_controller.h"

#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "quests/daily_quest_button.h"
#include "quests/daily_quest_panel.h"
#include "quests/daily_quest_prefs.h"
#include "quests/quest_fixture.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;
using testing::Strings;

// Seconds in a day. Day boundaries fall on its multiples, which the countdown test relies on.
constexpr int DAY = 86400;

// Tests call Kinds before Boot: Initialize builds its dictionary from dailyQuestsSO and takes the
// shipped list when that is empty, so a kind added later would not be found by id.
struct DailyQuestBoardTest : testing::QuestFixture {
    std::shared_ptr<DailyQuestController> controller = std::make_shared<DailyQuestController>();

    DailyQuestBoardTest() {
        tables->assets["Config/ConfigDailyQuests"] = R"([
            {"id":"k_1","reward":{"id":"ss_003","count":"30"},"requirement":2},
            {"id":"k_2","reward":{"id":"ss_001","count":"2"},"requirement":2},
            {"id":"k_3","reward":{"id":"ss_003","count":"40"},"requirement":2},
            {"id":"k_4","reward":{"id":"ss_003","count":"50"},"requirement":2},
            {"id":"k_5","reward":{"id":"ss_001","count":"5"},"requirement":1}])";
        // A hundred seconds into day 10, so taking DAY off a timestamp lands in day 9 and counts
        // as another day.
        now = 10 * DAY + 100;
        data.level = 5;
    }

    // Kinds by group: each counts OnMiningResource of "r_<its id>" and asks for 2 (the group-5 one for 1).
    void Kinds(std::vector<int> groups) {
        for (int g : groups) {
            auto k = std::make_shared<DailyQuestSOClassic>();
            k->id = "k_" + std::to_string(g);
            k->groupId = g;
            k->messageType = QenMessageType::OnMiningResource;
            k->requirementId = "r_" + k->id;
            k->quality = g == 5 ? 1 : 2;
            controller->dailyQuestsSO.push_back(k);
        }
    }

    // Replaces the fixture's container by one that also holds the board's manager.
    void Boot() {
        Start();
        engine::GameObject::Destroy(&frame::ManagerContainer::Instance()->gameObject());
        rt.Step(0.016f);
        auto* c = engine::GameObject::Create("Managers")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{std::make_shared<frame::MessageManager>(), controller}}};
        // Initialize leaves the draw to a coroutine, so time has to run before a test reads the
        // board. The clock is already non-zero, so the coroutine has no wait of its own.
        rt.StepFor(0.1f);
        ASSERT_TRUE(c->HasInit());
        ASSERT_NO_FATAL_FAILURE(BuildIsland());  // the island's UI, where the board and the reward popup open
    }

    Strings Board() {
        Strings ids;
        for (auto& e : data.dailyQuestState.activeQuests) ids.push_back(e.id);
        return ids;
    }
    void Mine(const std::string& kind, int times) {
        for (int i = 0; i < times; ++i) Send(QenMessageType::OnMiningResource, "r_" + kind);
    }
    DailyQuestElement* Row(const std::string& id) {
        for (auto& row : DailyQuestPanel::Instance()->elements)
            if (row && row->questId == id) return row.get();
        return nullptr;
    }
};

TEST_F(DailyQuestBoardTest, LockedBelowLevelFiveAndDrawnAtOnceOnReachingIt) {
    data.level = 4;
    Kinds({1, 2, 3, 4, 5});
    Boot();
    EXPECT_TRUE(Board().empty());
    auto* hud = engine::GameObject::Create("DailyButton");
    auto* button = hud->AddComponent<DailyQuestButton>();
    button->icon = engine::GameObject::Create("Icon", hud);
    button->noti = engine::GameObject::Create("Noti", hud);
    rt.Step(0.016f);
    EXPECT_FALSE(button->icon->activeSelf());

    data.level = 5;
    Send(QenMessageType::OnLevelUp, 5);
    // One kind in each group leaves nothing to chance: group 5 is drawn first, then 1 to 4, and at
    // five entries the random fill is skipped.
    EXPECT_EQ(Board(), (Strings{"k_5", "k_1", "k_2", "k_3", "k_4"}));
    EXPECT_EQ(data.dailyQuestState.timeStampInit, now);
    EXPECT_TRUE(button->icon->activeSelf());
    EXPECT_TRUE(button->noti->activeSelf());  // not opened today
}

TEST_F(DailyQuestBoardTest, WithoutAGroupFiveKindOneGroupGivesTwoAndClaimingClaimsBoth) {
    Kinds({1, 2, 3, 4});
    Boot();
    Strings board = Board();
    ASSERT_EQ(board.size(), 5u);
    EXPECT_EQ(Strings(board.begin(), board.begin() + 4), (Strings{"k_1", "k_2", "k_3", "k_4"}));
    // Four draws leave the board one short, so the fill repeats one of the four kinds at random;
    // the test reads which one it was.
    const std::string twice = board[4];
    Mine(twice, 2);
    for (auto& e : data.dailyQuestState.activeQuests)
        if (e.id == twice) {
            EXPECT_EQ(e.progress, 2);
        }

    DailyQuestPanel::Instance()->Show();
    Row(twice)->OnClickClaim();
    int claimed = 0;
    for (auto& e : data.dailyQuestState.activeQuests) claimed += e.hasReceiveReward;
    EXPECT_EQ(claimed, 2);
    EXPECT_EQ(data::DataWrapperQuest::GetDailyQuestCompleteCount(twice), 1);
    // Four distinct kinds were loaded for the five entries; the claimed one is unloaded, leaving 4
    // - 1 = 3 subscribers.
    EXPECT_EQ(Bus().SubscriberCount(QenMessageType::OnMiningResource), 3u);  // the claimed kind let go
}

TEST_F(DailyQuestBoardTest, ReplacedDataTheSameDayKeepsTheBoardAndCountsEachMessageOnce) {
    Kinds({1, 2, 3, 4, 5});
    Boot();
    const Strings board = Board();
    // The board is from today, so Handle skips the draw and just runs InitQuests again. Repeated
    // loading must not add a second subscription, or the single message below would count more
    // than once.
    Send(QenMessageType::OnReplaceData);
    Send(QenMessageType::OnReplaceData);
    EXPECT_EQ(Board(), board);
    Mine("k_1", 1);
    EXPECT_EQ(data.dailyQuestState.activeQuests[1].progress, 1);

    data.dailyQuestState.timeStampInit -= DAY;  // a save from yesterday comes in
    Send(QenMessageType::OnReplaceData);
    EXPECT_EQ(data.dailyQuestState.timeStampInit, now);
    // Each group has a single kind, so the redraw gives the same ids; the new timestamp and the
    // zeroed progress are what show that it happened.
    EXPECT_EQ(data.dailyQuestState.activeQuests[1].progress, 0);
}

TEST_F(DailyQuestBoardTest, AnEmptyGroupIsSkippedAndTheBoardKeepsWhatCouldBeDrawn) {
    // Groups 2 and 5 have no kind: three draws plus a single fill make 4, and no further fill is
    // tried to reach 5.
    Kinds({1, 3, 4});
    Boot();
    auto board = Board();
    ASSERT_EQ(board.size(), 4u);
    EXPECT_EQ(Strings(board.begin(), board.begin() + 3), (Strings{"k_1", "k_3", "k_4"}));
}

TEST_F(DailyQuestBoardTest, TheFifthClaimPaysTheBonusChestOnce) {
    Kinds({1, 2, 3, 4, 5});
    Boot();
    for (auto* id : {"k_5", "k_1", "k_2", "k_3", "k_4"}) Mine(id, 2);
    auto* panel = DailyQuestPanel::Instance();
    panel->Show();
    for (auto* id : {"k_5", "k_1", "k_2", "k_3", "k_4"}) {
        EXPECT_TRUE(Row(id)->btnClaim->gameObject().activeSelf()) << id;
        Row(id)->OnClickClaim();
        Row(id)->OnClickClaim();  // a second tap pays nothing
    }
    auto* gift = frame::PopupGift::Instance();
    EXPECT_TRUE(gift->IsOpen());
    EXPECT_EQ(gift->rewards(), DailyQuestPanel::rewards);
    EXPECT_EQ(panel->textProgress->text, "5/5");
    EXPECT_TRUE(panel->boxOpened->activeSelf());
    // One log line per kind shows that the second taps returned early, as OnClickClaim logs after
    // a payout.
    EXPECT_EQ(Take(), (Strings{"LogDailyQuest k_5", "LogDailyQuest k_1", "LogDailyQuest k_2", "LogDailyQuest k_3",
                               "LogDailyQuest k_4"}));
    // Hides the popup by hand, so that finding it open after the next Show would mean a second
    // chest.
    gift->gameObject().SetActive(false);
    panel->OnClickClose();
    rt.StepFor(1);
    panel->Show();
    EXPECT_FALSE(gift->IsOpen());
    // k_1, k_3 and k_4 pay ss_003, which is counted as coins, 120 in all; k_2 and k_5 pay ss_001.
    EXPECT_EQ(data::DataWrapperItem::Coin(), 30 + 40 + 50);  // the chest pays on its own claim
}

TEST_F(DailyQuestBoardTest, WithoutTheRewardPopupTheChestStaysOwed) {
    Kinds({1, 2, 3, 4, 5});
    Boot();
    // Without a template the popup cannot be made, so the panel must leave hasReceiveReward false;
    // marking it anyway would lose the chest.
    frame::PopupRegistry::Get().templates.erase(typeid(frame::PopupGift));
    for (auto* id : {"k_5", "k_1", "k_2", "k_3", "k_4"}) Mine(id, 2);
    auto* panel = DailyQuestPanel::Instance();
    panel->Show();
    for (auto* id : {"k_5", "k_1", "k_2", "k_3", "k_4"}) Row(id)->OnClickClaim();
    EXPECT_FALSE(data.dailyQuestState.hasReceiveReward);
    EXPECT_FALSE(panel->boxOpened->activeSelf());

    frame::PopupGift::AssignPrefab(frame::PopupGift::BuildTemplate);
    // Building the panel again retries the owed chest, since all five claims are on record and the
    // chest is not yet marked.
    panel->InitPanel();
    EXPECT_TRUE(data.dailyQuestState.hasReceiveReward);
    EXPECT_TRUE(frame::PopupGift::Instance()->IsOpen());
}

TEST_F(DailyQuestBoardTest, SliderAndCountdown) {
    EXPECT_FLOAT_EQ(DailyQuestElement::SliderValue(0, 1), 0);
    EXPECT_FLOAT_EQ(DailyQuestElement::SliderValue(1, 1), 1);
    // The target is capped at 1'000'000, so this fills half the bar, not a quarter. In the next
    // case a target of 0 is raised to 1, which avoids dividing by zero.
    EXPECT_FLOAT_EQ(DailyQuestElement::SliderValue(500'000, 2'000'000), 0.5f);
    EXPECT_FLOAT_EQ(DailyQuestElement::SliderValue(0, 0), 0);

    Kinds({1, 2, 3, 4});
    now = 11 * DAY - 30;
    Boot();
    auto* panel = DailyQuestPanel::Instance();
    panel->Show();
    EXPECT_EQ(panel->textCountDown->text, "00:00:30");
    now = 11 * DAY + 5;
    // Past midnight the count runs to the next one: 86400 - 5 = 86395 seconds, or 23:59:55. More
    // than a second is stepped so that the label refreshes.
    rt.StepFor(1.1f);
    EXPECT_EQ(panel->textCountDown->text, "23:59:55");
}

TEST_F(DailyQuestBoardTest, TheDotClearsWhenOpenedAndReturnsWithTheNewDay) {
    Kinds({1, 2, 3, 4, 5});
    Boot();
    auto* hud = engine::GameObject::Create("DailyButton");
    auto* button = hud->AddComponent<DailyQuestButton>();
    button->noti = engine::GameObject::Create("Noti", hud);
    rt.Step(0.016f);
    EXPECT_TRUE(button->noti->activeSelf());
    button->OnClick();
    EXPECT_FALSE(button->noti->activeSelf());
    Mine("k_5", 1);  // ready to claim
    EXPECT_TRUE(button->noti->activeSelf());
    DailyQuestPanel::Instance()->Show();
    Row("k_5")->OnClickClaim();
    EXPECT_FALSE(button->noti->activeSelf());

    auto& newDay = frame::TimeManager::State().onNewDay;
    // OnClick has already subscribed the button through CheckNotiActive, so the two further calls
    // must leave the count as it is.
    const size_t listeners = newDay.Count();
    button->CheckNotiActive();
    button->CheckNotiActive();
    EXPECT_EQ(newDay.Count(), listeners);  // the new-day action is subscribed once

    now += DAY;
    // Runs both the controller's redraw and the button's own action, which is why the dot, the
    // open flag and the timestamp all change.
    newDay.Invoke();
    EXPECT_TRUE(button->noti->activeSelf());
    EXPECT_FALSE(DailyQuestPrefs::IsOpenToday());
    EXPECT_EQ(data.dailyQuestState.timeStampInit, now);  // drawn anew
}

}  // namespace
}  // namespace isle::quests

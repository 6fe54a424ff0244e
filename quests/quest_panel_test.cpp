// The quest list: entries per active quest, type 7 on top, the serial show queue (completions 2 s apart
// before any new quest), start-up completions, successors with and without a dialog, the slides and
// the hand.
#include "quests/quest_panel.h"

#include <cmath>
#include <set>

#include "quests/quest_components.h"
#include "ui/dev/cheat_services.h"
#include "ui/fly/item_prop.h"
#include "quests/quest_fixture.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;
using testing::Strings;

struct QuestPanelTest : testing::QuestFixture {
    QuestPanel* panel = nullptr;
    Strings timeline;  // "<event> @<seconds since the panel started, rounded>"
    double t0 = 0;

    QuestPanelTest() {
        tables->assets["Config/ConfigQuests_0"] = R"([
            {"id":"q_0_00","mapId":0,"unlockLevel":99},
            {"id":"q_a","mapId":0,"type":0,"unlockLevel":1,"exp":5,"requirement":[{"id":"r_01","count":"1"}]},
            {"id":"q_b","mapId":0,"type":0,"unlockLevel":1,"exp":6,"requirement":[{"id":"r_02","count":"1"}]},
            {"id":"q_c","mapId":0,"type":0,"unlockLevel":1,"previous":["q_a"],"requirement":[{"id":"r_03","count":"1"}]},
            {"id":"q_d","mapId":0,"type":0,"unlockLevel":1,"previous":["q_b"],"dialogId":"dlg_d",
             "requirement":[{"id":"r_04","count":"1"}]},
            {"id":"q_seven","mapId":0,"type":7,"unlockLevel":2,"requirement":[{"id":"q_nothing","count":"1"}]}])";
        spawnRecorder.test = this;
    }
    void Mark(const std::string& what) {
        timeline.push_back(what + " @" + std::to_string(static_cast<int>(std::lround(rt.time().time - t0))));
    }
    // Steps the frames of `seconds` and writes each burst of reward icons the player sees fly off the
    // list as "fly <item> x<icons> @<second it began>".
    void Watch(float seconds) {
        const double end = rt.time().time + seconds;
        while (rt.time().time < end) {
            rt.Step(0.02f);
            std::set<ui::ItemProp*> now;
            for (auto* icon : rt.FindAll<ui::ItemProp>()) {
                if (!icon->icon || !icon->icon->gameObject().activeInHierarchy()) continue;
                now.insert(icon);
                if (flying.count(icon)) continue;
                const std::string burst = "fly " + icon->itemId + " x";
                if (rt.time().time - burstStart < 1 && !timeline.empty() && timeline.back().rfind(burst, 0) == 0) {
                    ++burstIcons;
                } else {
                    burstIcons = 1;
                    burstStart = rt.time().time;
                    timeline.push_back({});
                }
                timeline.back() = burst + std::to_string(burstIcons) + " @" +
                                  std::to_string(static_cast<int>(std::lround(burstStart - t0)));
            }
            flying = std::move(now);  // a landed icon goes back to its pool and may fly again
        }
    }
    std::set<ui::ItemProp*> flying;  // compared by address only
    double burstStart = -10;
    int burstIcons = 0;
    struct SpawnRecorder : frame::IMessageHandle {
        QuestPanelTest* test = nullptr;
        void Handle(const frame::Message& m) override { test->Mark("new " + *m.Get<std::string>(0)); }
    } spawnRecorder;

    void StartPanel() {
        Start();
        if (!DialogController::Instance()) {
            ASSERT_NO_FATAL_FAILURE(BuildIsland());
        }
        Bus().AddSubscriber(QenMessageType::OnSpawnNewQuest, &spawnRecorder);
        panel = BuildQuestList(*rt.scenes().GetActiveScene())->GetComponent<QuestPanel>();  // as every island's
        t0 = rt.time().time;
        rt.StepFor(0.1f);
    }
    Strings Order() {
        Strings ids;
        for (size_t i = 0; i < panel->elementHolder->childCount(); ++i)
            if (auto* c = panel->elementHolder->GetChild(i); c->activeSelf()) ids.push_back(c->name);
        return ids;
    }
};

TEST_F(QuestPanelTest, CompletionsOfOneFramePlayTwoSecondsApartBeforeAnyNewQuest) {
    Dialogs({"dlg_d"});
    StartPanel();
    EXPECT_EQ(Order().size(), 2u);
    EXPECT_TRUE(timeline.empty());  // the start shows quests without presenting them
    Send(QenMessageType::OnMiningResource, "r_01");
    Send(QenMessageType::OnMiningResource, "r_02");
    Watch(8);
    // q_c has no dialog and is presented; q_d waits for its dialog.
    EXPECT_EQ(timeline, (Strings{"fly ss_999 x5 @0", "fly ss_999 x6 @2", "new q_c @4"}));
    EXPECT_EQ(Order().size(), 2u);
    EXPECT_EQ(panel->poolElements.size(), 1u);  // one finished entry was reused for a successor

    ASSERT_EQ(DialogOnShow(), "dlg_d");
    ASSERT_NO_FATAL_FAILURE(SkipDialog());
    rt.StepFor(3);
    EXPECT_EQ(timeline.back(), "new q_d @8");
}

TEST_F(QuestPanelTest, AQuestDoneInsideInitAtStartIsPresentedAsCompletedOnly) {
    data::DataWrapperQuest::GetAchievement(0, "r_01");
    tables->assets["Config/ConfigQuests_0"] = R"([
        {"id":"q_0_00","mapId":0,"unlockLevel":99},
        {"id":"q_a","mapId":0,"type":0,"unlockLevel":1,"useAchievement":true,"exp":5,"requirement":[{"id":"r_01","count":"1"}]}])";
    Start();
    data::DataWrapperQuest::GetAchievement(0, "r_01")->count = 3;
    StartPanel();
    Watch(3);
    EXPECT_EQ(timeline, (Strings{"fly ss_999 x5 @0"}));
    EXPECT_TRUE(Order().empty());
}

TEST_F(QuestPanelTest, TypeSevenQuestsStayOnTop) {
    StartPanel();
    data.level = 2;
    data::DataWrapperQuest::UnlockNewQuests();
    panel->SpawnAllQuestIcons(false);
    EXPECT_EQ(Order().front(), "q_seven");
    Send(QenMessageType::OnMiningResource, "r_01");
    rt.StepFor(5);
    EXPECT_EQ(Order().front(), "q_seven");
    EXPECT_EQ(Order().size(), 3u);
}

TEST_F(QuestPanelTest, ASecondPointWithinTwoSecondsRestartsTheHandTimer) {
    StartPanel();
    panel->PointAtFirstQuest();
    EXPECT_TRUE(panel->hand->activeSelf());
    EXPECT_EQ(panel->hand->parent(), panel->elementHolder->GetChild(0));
    rt.StepFor(1.5f);
    panel->PointAtFirstQuest();
    rt.StepFor(1.5f);
    EXPECT_TRUE(panel->hand->activeSelf());
    rt.StepFor(0.6f);
    EXPECT_FALSE(panel->hand->activeSelf());
}

TEST_F(QuestPanelTest, SlidesAndForcedCompletion) {
    StartPanel();
    bool shopOpen = true;
    QuestLinks::Get().IsFullScreenShopOpen = [&] { return shopOpen; };
    panel->Hide();
    rt.StepFor(0.3f);
    EXPECT_EQ(panel->canvasGroup->alpha, 0);
    panel->Show();
    EXPECT_EQ(panel->canvasGroup->alpha, 0);  // refused while a shop is open
    shopOpen = false;
    panel->Show();
    rt.StepFor(0.3f);
    EXPECT_EQ(panel->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(panel->questArea->transform().localPosition.x, 0);

    panel->ForceCompleteQuest("q_unknown");  // nothing without an entry
    panel->ForceCompleteQuest("q_b");
    EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_b"));
}

TEST_F(QuestPanelTest, TheFirstOwedDialogPlaysOnRequest) {
    data.level = 6;
    Dialogs({"dlg_d"});
    Start();
    data::DataWrapperQuest::CompleteQuest("q_b");
    BuildIsland();
    QueueHudPopup();  // the dialog of q_d, on the list from the start, waits for the HUD's popups
    StartPanel();
    rt.StepFor(3);
    EXPECT_EQ(DialogOnShow(), "");
    panel->ShowFirstQuestDialog();
    rt.StepFor(1);
    EXPECT_EQ(DialogOnShow(), "dlg_d");
}

TEST_F(QuestPanelTest, DeveloperToolsRespawnTheList) {
    StartPanel();
    auto& cheats = ui::CheatServices::Get();
    cheats.RecycleAllElements();
    EXPECT_TRUE(Order().empty());
    EXPECT_TRUE(panel->activeElements.empty());
    cheats.SpawnAllQuestIcons(true);
    EXPECT_EQ(Order().size(), 2u);
    EXPECT_TRUE(panel->poolElements.empty());
}

}  // namespace
}  // namespace isle::quests

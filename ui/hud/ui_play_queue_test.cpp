// The HUD's start-up popup queue: its order and pauses, the close that continues it, registrations
// from other features, waiting callbacks, the first quest dialog, and the event pass's dialog.
#include "data/wrappers/data_wrapper_info.h"
#include "ui/hud/ui_play.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

using data::DataWrapperInfo;
using Type = UIPlay::PopupType;

// The seams below capture this fixture and read its flags at the moment of each call. A test can
// therefore flip a flag between the time the sequence queues a popup and the time OpenPopup asks
// again. The flags that keep a run from starting, such as the tutorial, must be set before
// BuildHud.
struct Queue : testing::UiFixture {
    std::string tutorial;
    bool dailyClaimable = true, dailyOpen = false;
    bool starterPack = true;
    bool eventPass = false;
    bool leaderboardPanel = false;
    bool leaderboardResult = true;
    // Callbacks handed over by the sequence, held until a test calls one, so the answer can arrive
    // long after the queue went idle. The sequence asks only above level 6, so below that this
    // stays empty.
    std::vector<std::function<void()>> leaderboardAnswers;
    std::function<void()> dialogDone;

    Queue() {
        TutorialLinks::Get().ActiveTutorial = [this] { return tutorial; };
        auto& o = OfferLinks::Get();
        o.DailyRewardCanShow = [this] { return dailyClaimable; };
        o.DailyRewardIsActive = [this] { return dailyOpen; };
        // OpenPopup compares DailyRewardIsActive before and after this call. Without the flag
        // going up here, the popup would count as declined and the queue would move on without a
        // close.
        o.DailyRewardShow = [this] {
            Log("DailyReward");
            dailyOpen = true;
        };
        o.StarterPackExists = [this] { return starterPack; };
        o.StarterPackCheckSpawn = [this] { return starterPack; };
        o.StarterPackCanShowPopup = [this] { return starterPack; };
        o.StarterPackUpdateTimestamp = [this](int64_t) { Log("StarterPack stamp"); };
        o.StarterPackShowPopup = [this] { Log("StarterPack"); };
        auto& e = EventLinks::Get();
        e.EventPassCanShowPopup = [this] { return eventPass; };
        e.HasEventPassState = [this] { return eventPass; };
        e.EventPassShow = [this](int tab) { Log("EventPass " + std::to_string(tab)); };
        e.LeaderboardNeedsPanel = [this] { return leaderboardPanel; };
        e.ClickLeaderboardIcon = [this] {
            Log("LeaderBoardPanel");
            // True keeps the panel as the entry on show; false would make OpenPopup move on.
            return true;
        };
        e.CheckHasEventCompleted = [this](std::function<void()> cb) { leaderboardAnswers.push_back(std::move(cb)); };
        e.CheckCompleteEvent = [this] {
            Log("CheckCompleteEvent");
            return leaderboardResult;
        };
        QuestPanelLinks::Get().ShowFirstQuestDialog = [this] { Log("FirstQuestDialog"); };
        // A dialog player that waits for the priority popups when asked to, as the real one does.
        TutorialLinks::Get().DialogShow = [this](const std::string& id, std::function<void()> done, bool wait) {
            // id and done are captured by value because the waiting branch may run this after the
            // call has returned.
            auto play = [this, id, done] {
                Log("dialog " + id);
                dialogDone = done;
            };
            if (wait)
                hud->RegisterOnAllPriorityPopupClosed(play);
            else
                play();
        };
    }
    void Log(const std::string& what) {
        char at[32];
        std::snprintf(at, sizeof at, " @%.2f", rt.time().time);
        calls.push_back(what + at);
    }
    void Close() {
        // Lowered before the message goes out, so a later opening again starts from an inactive
        // panel and can be told from a declined one.
        dailyOpen = false;
        Send(frame::Message(frame::QenMessageType::OnClosePopup));
    }
    // The recorded call's game time, or -1.
    float At(const std::string& what) const {
        // The " @" in the prefix keeps "StarterPack" from matching "StarterPack stamp @1.50". The
        // time starts two characters after the name, and the first match wins, so tests call Take
        // before looking for a repeat.
        for (auto& c : calls)
            if (c.rfind(what + " @", 0) == 0) return std::stof(c.substr(what.size() + 2));
        return -1;
    }
};

// The sequence waits 1 s before it fills the queue and ShowPopupTask another 0.5 s, hence 1.5 s.
// After a close only the 0.5 s pause applies.
TEST_F(Queue, DailyRewardAtOneAndAHalfSecondsAndTheStarterPackHalfASecondAfterItsClose) {
    BuildHud();
    float t0 = rt.time().time;
    Frames(1.6f);
    EXPECT_NEAR(At("DailyReward"), t0 + 1.5f, 0.02f);
    EXPECT_EQ(At("StarterPack"), -1);
    dailyClaimable = false;
    Frames(1);
    float closedAt = rt.time().time;
    Close();
    Frames(0.6f);
    EXPECT_NEAR(At("StarterPack"), closedAt + 0.5f, 0.02f);
    EXPECT_GE(At("StarterPack stamp"), 0);
    EXPECT_TRUE(hud->isShowingPopup());
}

TEST_F(Queue, NoSequenceWhileATutorialRunsButRegisteredPopupsStillOpen) {
    tutorial = "tt0_1_01";
    BuildHud();
    Frames(3);
    EXPECT_TRUE(calls.empty());
    hud->RegisterPopupToQueue(Type::DailyReward);
    Frames(0.55f);
    EXPECT_GE(At("DailyReward"), 0);
    hud->RegisterPopupToQueue(Type::DailyReward);  // shown in this run already
    EXPECT_TRUE(hud->popupQueue().empty());
    // The new run clears shownPopups_, so the daily reward may open again although it was refused
    // just above. The tutorial is still set, but only the start-up run waits for it.
    frame::TimeManager::State().onNewDay.Invoke();  // a new day starts the sequence
    Take();
    Frames(1.6f);
    EXPECT_GE(At("DailyReward"), 0);
}

// A tutorial that starts once the HUD is up (the order board's, on a return) keeps the sequence's next
// popup from covering its hint until it ends; a popup another feature asks for still opens.
TEST_F(Queue, TheSequencesPopupsWaitWhileATutorialThatStartedLaterShows) {
    BuildHud();
    Frames(0.5f);
    tutorial = "tt0_1_10";
    Frames(3);
    // The pause ended at about 1.5 s, but the task now waits for the tutorial. The entry is popped
    // only after that wait, so the queue still counts as busy.
    EXPECT_EQ(At("DailyReward"), -1);
    EXPECT_TRUE(hud->IsAnyPriorityPopupActiveOrQueued());
    tutorial.clear();
    const float endedAt = rt.time().time;
    Frames(0.2f);
    // The 0.5 s pause is already spent, so the popup opens as soon as the tutorial ends, without a
    // second pause.
    EXPECT_NEAR(At("DailyReward"), endedAt, 0.05f);
    dailyClaimable = false;
    tutorial = "tt0_1_11";
    Close();
    Frames(2);
    EXPECT_EQ(At("StarterPack"), -1);
    Take();
    // The starter pack is still queued by the sequence, and registering a queued type does
    // nothing. Stopping empties the queue and ends the start-up run, so the registration below
    // counts as a fresh request.
    hud->StopPopupSequence();
    hud->RegisterPopupToQueue(Type::StarterPack);
    Frames(0.6f);
    EXPECT_GE(At("StarterPack"), 0);
}

TEST_F(Queue, WhileTheLevelUpPopupIsOpenARegistrationOnlyQueues) {
    bool levelUpOpen = true;
    PanelLinks::Get().LevelupUIActive = [&] { return levelUpOpen; };
    tutorial = "tt";
    BuildHud();
    hud->RegisterPopupToQueue(Type::DailyReward);
    Frames(1);
    EXPECT_EQ(At("DailyReward"), -1);
    EXPECT_TRUE(hud->IsAnyPriorityPopupActiveOrQueued());
    levelUpOpen = false;
    hud->CheckAndShowPopups();  // the level-up popup's close restarts the sequence, which queues afresh
    Frames(1.6f);
    EXPECT_GE(At("DailyReward"), 0);
}

TEST_F(Queue, ADialogWaitsForTheLastCloseAndPlaysAtOnceWithNothingQueued) {
    starterPack = false;
    BuildHud();
    Frames(1.6f);
    int ran = 0;
    hud->RegisterOnAllPriorityPopupClosed([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    dailyClaimable = false;
    Close();
    // OnClosePopup reaches the callbacks twice, through ShowNextPopup and directly. The list is
    // swapped out before it runs, so the callback runs once.
    EXPECT_EQ(ran, 1);
    hud->RegisterOnAllPriorityPopupClosed([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

TEST_F(Queue, AfterALevelUpTheFirstQuestDialogComesThreeAndAHalfSecondsLaterFromLevelFive) {
    for (int level : {5, 4}) {
        SCOPED_TRACE(level);
        dailyClaimable = starterPack = false;
        DataWrapperInfo::SetLevel(level);
        tutorial = "tt";  // no start on enable
        BuildHud();
        Take();
        float t0 = rt.time().time;
        hud->CheckAndShowPopups();
        Frames(4);
        // 1 s before the sequence looks at its popups plus the 2.5 s delay it gives the dialog
        // when nothing is queued. Level 4 fails the Level() > 4 check.
        if (level == 5)
            EXPECT_NEAR(At("FirstQuestDialog"), t0 + 3.5f, 0.03f);
        else
            EXPECT_EQ(At("FirstQuestDialog"), -1);
        engine::GameObject::Destroy(&hud->gameObject());
        Frame();
    }
}

TEST_F(Queue, TheFirstQuestDialogFollowsTheLastCloseOfAnAutomaticRun) {
    DataWrapperInfo::SetLevel(6);
    starterPack = false;
    BuildHud();
    Frames(1.6f);
    dailyClaimable = false;
    Close();
    Frames(0.2f);
    // The close reaches InvokeAllPopupClosedCallbacks twice, but the first pass clears
    // wasInAutoSequence_, so one dialog is scheduled, 0.1 s later.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("FirstQuestDialog", 0) == 0; }), 1);
}

TEST_F(Queue, AtLevelFiveTheEventPassDialogPlaysAtOnceAndTheQueueGoesOnWhenItEnds) {
    DataWrapperInfo::SetLevel(5);
    dailyClaimable = starterPack = false;
    eventPass = leaderboardPanel = true;
    BuildHud();
    Frames(1.6f);
    EXPECT_GE(At("dialog d_battlepass"), 0);
    EXPECT_EQ(At("EventPass 0"), -1);
    // No entry counts as showing during the dialog, yet the leaderboard panel stays queued: only
    // the dialog's end calls MoveOn, which starts the next 0.5 s pause.
    EXPECT_EQ(At("LeaderBoardPanel"), -1);
    ASSERT_TRUE(dialogDone);
    dialogDone();
    Frames(0.6f);
    EXPECT_GE(At("LeaderBoardPanel"), 0);

    data::DataWrapperTutorialDialog::CompleteDialog("d_battlepass");  // played: next time the panel opens
    Take();
    hud->StartPopupSequence();
    Frames(1.6f);
    EXPECT_GE(At("EventPass 0"), 0);
}

TEST_F(Queue, ALeaderboardCheckThatOpensNothingMovesOn) {
    DataWrapperInfo::SetLevel(7);
    dailyClaimable = starterPack = false;
    leaderboardResult = false;
    BuildHud();
    Frames(1.1f);
    ASSERT_EQ(leaderboardAnswers.size(), 1u);
    leaderboardAnswers[0]();  // the server's answer, after the queue went idle: an event completed
    Frames(1.2f);
    EXPECT_GE(At("CheckCompleteEvent"), 0) << "the late answer is shown by itself";
    hud->RegisterPopupToQueue(Type::DailyReward);
    // Registering does not check whether the reward can be claimed; OpenPopup does, 0.5 s later,
    // so raising the flag now is early enough.
    dailyClaimable = true;
    Frames(1.2f);
    EXPECT_GE(At("DailyReward"), 0);  // not stuck behind a result panel that never opened
}

}  // namespace
}  // namespace isle::ui

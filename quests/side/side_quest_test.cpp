// Side quests on island 3: the task listeners, the icon's start and end, the panel's claims and bar,
// and the milestone buttons, with the templates the game registers.
#include <gtest/gtest.h>

#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "data/wrappers/follow_controller_hook.h"
#include "quests/quest_fixture.h"
#include "quests/side/side_quest_components.h"
#include "quests/side/side_quest_icon.h"
#include "quests/side/side_quest_panel.h"
#include "quests/side/side_quest_reward_panel.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;

// Costs and points are chosen so that claims end partway: the tasks pay 15, 10 and 30 points
// against milestones of 10, 20 and 30. Each task has a different type, and the second normal
// reward is a card pack, which is opened instead of stocked.
constexpr const char* SIDE_QUEST = R"({"mapId":3,"lifeTime":24,"premiumPackName":"sq_pack_3",
  "milestones":[
    {"point":10,"rewardNormal":{"id":"m_01","quantity":2},"rewardPremium":{"id":"ss_001","quantity":5}},
    {"point":20,"rewardNormal":{"id":"card_pack_2","quantity":1},"rewardPremium":{"id":"ss_003","quantity":100}},
    {"point":30,"rewardNormal":{"id":"m_02","quantity":4},"rewardPremium":{"id":"m_35","quantity":1}}],
  "quests":[
    {"id":"sq_3_1","mapId":3,"type":0,"requirement":[{"id":"r_001","count":"2"}],"rewards":[{"id":"ss_pt","count":"15"}]},
    {"id":"sq_3_2","mapId":3,"type":1,"requirement":[{"id":"m_01","count":"3"}],"rewards":[{"id":"ss_pt","count":"10"}]},
    {"id":"sq_3_3","mapId":3,"type":2,"requirement":[{"id":"b_smith","count":"2"}],"rewards":[{"id":"ss_pt","count":"30"}]}]})";

// Sets up island 3 with a fresh side quest: three tasks at progress 0, nothing claimed and the
// lifetime starting now. Tests change the state through State() before or after they build the
// icon.
struct SideQuests : testing::QuestFixture {
    std::vector<int> openedPacks;
    engine::GameObject* root = nullptr;

    SideQuests() {
        engine::RegisterEngineComponents();
        RegisterSideQuestComponents();
        map->id = 3;
        tables->assets["SideQuest/side_quest_3"] = SIDE_QUEST;
        sideQuestTexts[3] = SIDE_QUEST;
        now = 1'700'000'000;
        data::SideQuestState s;
        s.mapId = 3;
        // Starting at the current time leaves the whole 24 hours; the stamp is above both epochs,
        // so NormaliseStamp would not move it.
        s.initTimeStamp = static_cast<int>(now);
        // Same order as the tasks in the JSON, since the rules pair states and tasks by position.
        for (const char* id : {"sq_3_1", "sq_3_2", "sq_3_3"}) s.quests.emplace_back(id);
        data.sideQuestStates = {s};
        // Stands in for the card album: it records the rarity of each opened pack, so a test can
        // tell opening from stocking.
        frame::CardCollectionServices::Get().OpenCardExchangePackAsReward =
            [this](int rarity) -> std::optional<std::vector<std::string>> {
            openedPacks.push_back(rarity);
            return std::vector<std::string>{};
        };
        Start();
        BuildIsland();  // the island's UI, where the panels and the reward popup open
        root = frame::UIHolder::Get().root.get();
    }

    // Dereferences the lookup directly, so a test may call it only while a state for map 3 exists.
    data::SideQuestState& State() { return *data::DataWrapperQuest::GetSideQuestByMap(3); }
    int Owned(const std::string& id) { return data::DataWrapperItem::GetItem(id); }

    // Builds the children by name before adding the component. mapId is set before time is
    // stepped, so it is in place when the icon starts.
    SideQuestIcon* Icon() {
        auto* go = engine::GameObject::Create("SideQuestIcon3");
        engine::GameObject::Create("Noti", go);
        engine::GameObject::Create("TextCountDown", go)->AddComponent<engine::Text>();
        auto* icon = go->AddComponent<SideQuestIcon>();
        icon->mapId = 3;
        rt.StepFor(0.2f);  // start, then the panel's template arrives
        return icon;
    }
    // Opens the panel as a player would, by tapping the icon, and gives it 0.6 s before the caller
    // looks at it.
    SideQuestPanel* OpenPanel(SideQuestIcon* icon) {
        icon->OnClick();
        rt.StepFor(0.6f);
        return icon->panel.get();
    }
};

TEST_F(SideQuests, TasksCountTheirOwnMessagesWithoutACapAndTheFirstFinishIsAnnouncedOnce) {
    // Held by unique_ptr so that clearing the vector destroys the listeners, which the last part
    // of the test relies on.
    std::vector<std::unique_ptr<SideQuestListener>> listeners;
    for (const auto& task : data::ConfigWrapperQuest::GetSideQuestData(3)->quests)
        listeners.push_back(std::make_unique<SideQuestListener>(task));
    RecordMessages(QenMessageType::OnProgressSideQuest);
    RecordMessages(QenMessageType::OnSideQuestReachRequirementFirstTime);
    auto& s = State();

    // No task asks for r_002, so the expected list below holds just the message caused by r_001.
    Send(QenMessageType::OnMiningResource, "r_002");
    Send(QenMessageType::OnMiningResource, "r_001");
    // In the recorded text, 41 is the progress message, which names its task, and 48 the one for
    // the first finish.
    EXPECT_EQ(Take(), (testing::Strings{"Message 41 sq_3_1"}));
    Send(QenMessageType::OnReceiveItem, "m_01", 0, true);  // nothing received: no progress message
    Send(QenMessageType::OnReceiveItem, "m_01", 5, true);  // counted whatever the third element says
    // The target is 3, yet the full 5 is kept. This is the first finish, hence the 48.
    EXPECT_EQ(s.quests[1].progress, 5);
    EXPECT_EQ(Take(), (testing::Strings{"Message 41 sq_3_2", "Message 48"}));
    Send(QenMessageType::OnMiningResource, "r_001");
    Send(QenMessageType::OnBuildHouse, "b_smith", 4);
    // The second r_001 meets the target of 2, and the build message takes the third task past its
    // own; neither finish is announced again.
    EXPECT_EQ(s.quests[0].progress, 2);
    EXPECT_EQ(s.quests[2].progress, 4);
    EXPECT_EQ(Take(), (testing::Strings{"Message 41 sq_3_1", "Message 41 sq_3_3"}));  // no second 48

    // Gone with the island map or with themselves: nothing counts after.
    listeners.clear();
    Send(QenMessageType::OnMiningResource, "r_001");
    EXPECT_EQ(s.quests[0].progress, 2);
}

TEST_F(SideQuests, TheIconStaysHiddenWhereTheSideQuestCannotRun) {
    struct Case {
        const char* what;
        std::function<void(SideQuests&)> set;
    } cases[] = {
        {"visiting", [](SideQuests&) { data::FollowControllerHook::SetIsVisitorMode([] { return true; }); }},
        {"completed", [](SideQuests& f) { f.data.sideQuestStates[0].completed = true; }},
        {"no state", [](SideQuests& f) { f.data.sideQuestStates[0].mapId = 4; }},
    };
    for (const auto& c : cases) {
        // Each round first undoes what the previous row changed, so a row tests one obstacle
        // alone.
        data::FollowControllerHook::SetIsVisitorMode(nullptr);
        data.sideQuestStates[0].mapId = 3;
        data.sideQuestStates[0].completed = false;
        c.set(*this);
        auto* icon = Icon();
        EXPECT_FALSE(icon->gameObject().activeSelf()) << c.what;
        // A hidden icon has not brought in a panel either.
        EXPECT_FALSE(icon->panel) << c.what;
    }
}

TEST_F(SideQuests, TheFirstFinishOpensTheIslandsPanelOnce) {
    auto* icon = Icon();
    // The panel already exists at this point but is inactive; the first finish just has to show
    // it.
    ASSERT_TRUE(icon->panel);
    EXPECT_FALSE(icon->panel->gameObject().activeSelf());
    EXPECT_EQ(icon->textCountDown->text, "<color=#323232>1d00h</color>");
    Send(QenMessageType::OnMiningResource, "r_001");
    // The task needs two r_001, so this second message is the one that finishes it.
    Send(QenMessageType::OnMiningResource, "r_001");
    EXPECT_TRUE(icon->panel->gameObject().activeSelf());
    EXPECT_TRUE(icon->noti->activeSelf());
    icon->panel->OnClickClose();
    rt.StepFor(0.6f);
    EXPECT_FALSE(icon->panel->gameObject().activeSelf());
    // Finishes the second task too, with 3 of 3, but the first finish has been used up and the
    // closed panel stays closed.
    Send(QenMessageType::OnReceiveItem, "m_01", 3, false);
    EXPECT_FALSE(icon->panel->gameObject().activeSelf());
}

TEST_F(SideQuests, TheLifetimesEndClaimsEverythingEarnedOpensCardPacksAndListsTheGrants) {
    auto& s = State();
    s.quests[0].progress = 2;   // 15 points unclaimed
    s.quests[2].progress = 2;   // 30 points unclaimed
    // Milestone 0's normal reward is already claimed, so it must not appear among the grants.
    s.rewardReceived = {0};
    auto* icon = Icon();
    // Taken as a baseline, so the later check does not depend on what the inventory starts with.
    const int gems = Owned("m_02");
    // Moves the clock by the whole lifetime, to the end time; the step after it gives the icon
    // time to notice.
    now += 24 * 3600;
    rt.StepFor(1.5f);
    EXPECT_TRUE(s.completed);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    // 45 points: milestone 1 (20) is paid, milestone 2 (30) is not.
    EXPECT_EQ(s.currentMilestone, 2);
    // 15 + 30 = 45 points, less the 20 for milestone 1. The second task has no progress and adds
    // nothing.
    EXPECT_EQ(s.currentPoint, 25);
    EXPECT_EQ(openedPacks, std::vector<int>{2});  // opened, not stocked
    EXPECT_EQ(Owned("card_pack_2"), 0);
    EXPECT_EQ(Owned("m_02"), gems);  // milestone 2 not reached
    EXPECT_EQ(Owned("ss_003"), 0);   // no premium pack
    auto* panel = root->GetComponentInChildren<SideQuestRewardPanel>(true);
    ASSERT_NE(panel, nullptr);
    // One tile: milestone 0 is claimed, milestone 2 unreached and premium not owned, which leaves
    // the card pack of milestone 1.
    ASSERT_EQ(panel->elements.size(), 1u);
    EXPECT_EQ(panel->elements[0]->id(), "card_pack_2");
}

TEST_F(SideQuests, AClaimedTaskFillsTheBarStepwise) {
    auto& s = State();
    s.quests[2].progress = 2;  // 30 points
    auto* panel = OpenPanel(Icon());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->elements.size(), 3u);
    // The panel keeps its rows in config order, so index 2 is sq_3_3; the sibling index shows
    // where it is displayed.
    auto* row = panel->elements[2].get();
    EXPECT_EQ(row->gameObject().GetSiblingIndex(), 0);  // finished rows come first
    row->OnClickComplete();
    EXPECT_TRUE(s.quests[2].hasReceiveReward);
    // Claiming only banks the points; they are spent once the panel steps.
    EXPECT_EQ(s.currentPoint, 30);
    row->OnClickComplete();  // a second tap pays nothing
    EXPECT_EQ(s.currentPoint, 30);

    rt.Step(1.0f / 60);
    // Milestone 1 needs 20: passed at once, the bar fills in 1 s and the rest waits 1.5 s.
    EXPECT_EQ(s.currentMilestone, 2);
    EXPECT_EQ(s.currentPoint, 10);
    // The state is ahead of the display: milestone 2 is already current while the text still shows
    // the one just paid, 20 of 20.
    EXPECT_EQ(panel->textProgress->text, "20/20");
    rt.StepFor(1.2f);
    // The bar has moved on to the next milestone, but the 10 left over wait until 1.5 s have
    // passed.
    EXPECT_EQ(s.currentPoint, 10);
    EXPECT_EQ(panel->textProgress->text, "0/30");
    rt.StepFor(0.4f);
    // About 1.6 s in, the second step has run. 10 is less than the 30 needed, so the points go
    // into progress and no milestone is passed.
    EXPECT_EQ(s.currentPoint, 0);
    EXPECT_EQ(s.progress, 10);
    EXPECT_EQ(panel->textProgress->text, "10/30");
    EXPECT_LT(panel->sliderProgress->value(), 0.1f);  // emptied, the next fill just begun
    rt.StepFor(1.1f);
    // After its one-second fill the slider catches up with the text at a third.
    EXPECT_NEAR(panel->sliderProgress->value(), 10.0f / 30, 0.01f);
}

TEST_F(SideQuests, MilestoneClaimsPayOnceReportTheStartAndWaitForTheCardPopup) {
    auto& s = State();
    // Makes milestones 0 and 1 claimable, one with a plain item and one with a card pack.
    s.currentMilestone = 2;
    auto* panel = OpenPanel(Icon());
    ASSERT_EQ(panel->rewardElements.size(), 3u);
    auto* first = panel->rewardElements[0].get();
    const int before = Owned("m_01");
    first->OnClick(false);
    EXPECT_EQ(Owned("m_01"), before + 2);
    EXPECT_EQ(s.rewardReceived, std::vector<int>{0});
    EXPECT_FALSE(first->normalGroup.buttonReward->interactable());
    // A claimed reward is dimmed to half opacity besides losing its tap response.
    EXPECT_FLOAT_EQ(first->normalGroup.canvasGroup->alpha, 0.5f);
    first->OnClick(false);  // claimed: the info bubble, no second payment
    EXPECT_EQ(Owned("m_01"), before + 2);
    // Two taps leave one report: the claim of index 0 is tracked, the second tap is not.
    EXPECT_EQ(Take(), (testing::Strings{"TrackTask event_pass_3 0 side_quest"}));

    // The premium reward is locked without the pack: its info bubble says so.
    first->OnClick(true);
    EXPECT_EQ(Owned("ss_001"), 0);
    EXPECT_EQ(panel->textInfo->text, "unlock_premium");

    auto* second = panel->rewardElements[1].get();
    second->OnClick(false);
    auto* gift = frame::PopupGift::Instance();
    ASSERT_NE(gift, nullptr);
    // The pack goes through the gift popup, so the claim ends later than for a plain item.
    EXPECT_EQ(gift->rewards(), (std::vector<frame::GiftReward>{{"card_pack_2", 1}}));
    EXPECT_TRUE(second->normalGroup.buttonReward->interactable());  // refreshed only when the popup ends
    gift->clickNormal = true;
    // The limit of four presses keeps the test from looping forever if the popup never closes; the
    // check after the loop would then fail.
    for (int press = 0; press < 4 && gift->gameObject().activeSelf(); ++press) {
        rt.StepFor(3.5f);
        gift->OnClickClaim();
    }
    EXPECT_FALSE(second->normalGroup.buttonReward->interactable());
    EXPECT_EQ(s.rewardReceived, (std::vector<int>{0, 1}));
}

TEST_F(SideQuests, BuyingThePackUnlocksEveryPremiumButtonAndAllClaimsEndTheSideQuest) {
    auto& s = State();
    s.currentMilestone = 3;
    // The normal claims are done in advance, so the three premium ones are what stands between
    // this state and the end.
    s.rewardReceived = {0, 1, 2};
    auto* icon = Icon();
    auto* panel = OpenPanel(icon);
    for (auto& b : panel->rewardElements) EXPECT_TRUE(b->iconLock->activeSelf());
    // The purchase is recorded before the message goes out, so ownership is already there when the
    // buttons react to it.
    data.iapPackBought.push_back("sq_pack_3");
    Send(QenMessageType::OnBuyIAP, "sq_pack_3");
    for (auto& b : panel->rewardElements) EXPECT_FALSE(b->iconLock->activeSelf());
    // Adds the keys 1000, 1001 and 1002. With 0, 1 and 2 that makes six distinct claims for three
    // milestones of two rewards, so the side quest completes without waiting for its lifetime.
    for (auto& b : panel->rewardElements) b->OnClick(true);
    EXPECT_EQ(Owned("ss_001"), 5);
    EXPECT_TRUE(s.completed);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(Take().back(), "TrackTask event_pass_3 2 side_quest");
}

}  // namespace
}  // namespace isle::quests

// Gate clouds: met at load (gone at once), lifted by their message (the animation, then gone), skipped;
// and the passive hints.
#include "quests/tutorial/cloud_disappear.h"

#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "frame/dev/confirmed_tester.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_obstacle.h"
#include "world/map_objects/decor_area.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;

struct Clouds : testing::QuestFixture {
    Clouds() { Start(); }

    // The fields are set after AddComponent, which works because the cloud's Start runs in a later
    // step; a test may go on changing the cloud until it first steps the runtime.
    CloudDisappear* Cloud(QenMessageType event, const std::string& id, int value = 0, bool isTut = false) {
        auto* go = engine::GameObject::Create("Cloud");
        engine::GameObject::Create("Puff", go)->AddComponent<engine::Animator>();
        auto* c = go->AddComponent<CloudDisappear>();
        c->eventToDisappear = event;
        c->id = id;
        c->value = value;
        c->isTut = isTut;
        return c;
    }
    // The island finishes loading: the clouds check their conditions.
    void MapLoaded() {
        // The step takes Starter past its one-frame wait, so the clouds are subscribed to
        // OnDoneLoadMap when it is sent. Sent earlier, the message would find no listener.
        rt.StepFor(0.05f);
        Send(QenMessageType::OnDoneLoadMap);
    }
    static bool Shown(CloudDisappear* c) { return c->gameObject().activeSelf(); }
    // An empty state means that no animation was played, which is how the tests tell HideNow from
    // Disappear.
    static std::string Played(CloudDisappear* c) {
        auto* a = c->gameObject().Find("Puff")->GetComponent<engine::Animator>();
        return a->currentState();
    }
};

TEST_F(Clouds, AConditionMetAtLoadHidesTheCloudAtOnceWithoutTheAnimation) {
    data::DataWrapperTutorialDialog::CompleteTutorial("tt_done");
    data::DataWrapperBridge::SubscribeBridgeState("br_0_1");
    data::DataWrapperBridge::UnlockBridge("br_0_1");
    data::DataWrapperInfo::SetLevel(4);
    auto* tutorial = Cloud(QenMessageType::OnCompleteTutorial, "tt_done");
    auto* bridge = Cloud(QenMessageType::OnBuildHouse, "br_0_1", 99);  // a bridge counts, whatever the level
    auto* level = Cloud(QenMessageType::OnLevelUp, "", 4);
    // The saved level is 4, so the cloud above with value 4 is met (4 >= 4) and this one is not (4
    // >= 5 fails).
    auto* waiting = Cloud(QenMessageType::OnLevelUp, "", 5);
    // OnReceiveItem has no case in IsMet or Lifts, so both fall to their default and answer false.
    auto* unknown = Cloud(QenMessageType::OnReceiveItem, "m_01");
    MapLoaded();
    for (auto* c : {tutorial, bridge, level}) {
        EXPECT_FALSE(Shown(c)) << c->id;
        EXPECT_EQ(Played(c), "") << c->id;
    }
    EXPECT_TRUE(Shown(waiting));
    EXPECT_TRUE(Shown(unknown));  // never met; only a skip lifts it
    Send(QenMessageType::OnSkipTutorial);
    EXPECT_FALSE(Shown(unknown));
    EXPECT_FALSE(Shown(waiting));
}

TEST_F(Clouds, ItsOwnMessageLiftsTheCloudWithTheAnimationThenHidesIt) {
    auto* house = Cloud(QenMessageType::OnBuildHouse, "b_smith", 2);
    auto* tutorial = Cloud(QenMessageType::OnCompleteTutorial, "tt_a");
    MapLoaded();
    Send(QenMessageType::OnBuildHouse, "b_smith", 1);  // below the level
    // Level 3 would be enough for value 2, but the id differs; both have to fit.
    Send(QenMessageType::OnBuildHouse, "b_other", 3);
    Send(QenMessageType::OnCompleteTutorial, "tt_b");
    EXPECT_EQ(Played(house), "");
    EXPECT_EQ(Played(tutorial), "");
    Send(QenMessageType::OnBuildHouse, "b_smith", 2);
    Send(QenMessageType::OnCompleteTutorial, "tt_a");
    for (auto* c : {house, tutorial}) {
        EXPECT_EQ(Played(c), "Disappear");
        // Disappear has started the animation, but the object stays active until HIDE_SECONDS have
        // passed.
        EXPECT_TRUE(Shown(c));
    }
    // 0.3 seconds is short of the 0.4 in HIDE_SECONDS; the next step brings the total to 0.45 and
    // the cloud is gone.
    rt.StepFor(0.3f);
    EXPECT_TRUE(Shown(house));
    rt.StepFor(0.15f);
    EXPECT_FALSE(Shown(house));
    EXPECT_FALSE(Shown(tutorial));
}

TEST_F(Clouds, TheAreaUnderACloudStaysLockedUntilTheCloudGoes) {
    data::DataWrapperTutorialDialog::CompleteTutorial("tt_done");
    struct Case {
        const char* name;
        QenMessageType event;
        const char* id;
    };
    // One case for each way a cloud can go. Quest q_0_9 is not completed in this test, so the
    // third cloud is left for the skip message.
    const Case cases[] = {{"met at load", QenMessageType::OnCompleteTutorial, "tt_done"},
                          {"lifted by its message", QenMessageType::OnCompleteTutorial, "tt_a"},
                          {"lifted by the skip", QenMessageType::OnCompleteQuest, "q_0_9"}};
    std::vector<world::Decoration*> under;
    std::vector<CloudDisappear*> clouds;
    for (const Case& c : cases) {
        auto* area = engine::GameObject::Create(std::string("Area ") + c.name)->AddComponent<world::DecorArea>();
        // Starting unlocked makes the later check on the third area meaningful: it can read false
        // only because the cloud locked it.
        area->isUnlocked = true;
        auto* decoration = engine::GameObject::Create("Decoration")->AddComponent<world::Decoration>();
        area->decorations.emplace_back(decoration);
        auto* cloud = Cloud(c.event, c.id);
        cloud->decorationArea = engine::Ref<world::DecorArea>(area);
        under.push_back(decoration);
        clouds.push_back(cloud);
    }
    // One step runs Starter as far as its lock, before the map load is announced, so even the
    // cloud whose condition is already met has locked its area here.
    rt.Step(0.02f);
    for (size_t i = 0; i < under.size(); ++i) EXPECT_FALSE(under[i]->isUnlocked) << cases[i].name;
    MapLoaded();
    EXPECT_TRUE(under[0]->isUnlocked);
    EXPECT_FALSE(under[1]->isUnlocked);
    Send(QenMessageType::OnCompleteTutorial, "tt_a");
    EXPECT_TRUE(under[1]->isUnlocked);  // with the animation, before the cloud is hidden
    EXPECT_TRUE(Shown(clouds[1]));
    EXPECT_FALSE(under[2]->isUnlocked);
    EXPECT_FALSE(clouds[2]->decorationArea->isUnlocked);
    Send(QenMessageType::OnSkipTutorial);
    EXPECT_TRUE(under[2]->isUnlocked);
    EXPECT_TRUE(clouds[2]->decorationArea->isUnlocked);
}

TEST_F(Clouds, TheSceneNamesTheAreaAndAMissingOneIsReportedOnce) {
    engine::LogCapture log;
    auto* area = engine::GameObject::Create("Beach Area")->AddComponent<world::DecorArea>();
    area->isUnlocked = true;
    auto* named = Cloud(QenMessageType::OnCompleteTutorial, "tt_a");
    // ReadFields only stores the name; the object is looked up when Starter first locks the area.
    named->ReadFields({{"decorationArea", "Beach Area"}});
    auto* missing = Cloud(QenMessageType::OnCompleteTutorial, "tt_a");
    missing->ReadFields({{"decorationArea", "Nowhere"}});
    rt.Step(0.02f);
    EXPECT_FALSE(area->isUnlocked);
    EXPECT_TRUE(log.Contains("no decoration area Nowhere under cloud Cloud"));
    MapLoaded();
    Send(QenMessageType::OnCompleteTutorial, "tt_a");
    EXPECT_TRUE(area->isUnlocked);
    EXPECT_EQ(Played(missing), "Disappear");  // the cloud works on without its area
    // The lines are counted because Contains would also pass with two reports. The missing area is
    // asked for twice, by the lock at start and by the unlock when the cloud lifts, and only the
    // first may log.
    size_t reports = 0;
    for (const auto& line : log.Lines()) reports += line.text.find("Nowhere") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

TEST_F(Clouds, SkippedTutorialsLiftEveryCloudAtStart) {
    frame::BecomeConfirmedTester();
    frame::PlayerPrefController::SetSkipTutorial(true);
    // This cloud has isTut false and is hidden all the same: the skip setting applies to every
    // cloud, while isTut matters only together with a cheat save.
    auto* story = Cloud(QenMessageType::OnCompleteQuest, "q_0_9");
    auto* tut = Cloud(QenMessageType::OnCompleteTutorial, "tt_a", 0, true);
    // A single step without a map load is enough, because Starter hides a skipped cloud before its
    // one-frame wait.
    rt.Step(0.02f);
    EXPECT_FALSE(Shown(story));
    EXPECT_FALSE(Shown(tut));
}

TEST_F(Clouds, APassiveHintGoesWhenItsNumberIsDoneOrWasDoneAlready) {
    data::DataWrapperTutorialDialog::CompletePassiveTutorial(3);
    auto hint = [](int id) {
        auto* go = engine::GameObject::Create("Hint" + std::to_string(id));
        go->AddComponent<PassiveTutorialObject>()->id = id;
        // A Ref reads false once its object is destroyed, so the test can ask whether the hint
        // still exists; a raw pointer would dangle.
        return engine::Ref<engine::GameObject>(go);
    };
    auto done = hint(3), open = hint(4);
    rt.Step(0.02f);
    EXPECT_FALSE(done);
    ASSERT_TRUE(open);
    // Finishing 5 must not remove hint 4: the numbers are matched exactly, not as progress passed.
    data::DataWrapperTutorialDialog::CompletePassiveTutorial(5);
    rt.Step(0.02f);
    EXPECT_TRUE(open);
    data::DataWrapperTutorialDialog::CompletePassiveTutorial(4);
    rt.Step(0.02f);
    EXPECT_FALSE(open);
}

}  // namespace
}  // namespace isle::quests

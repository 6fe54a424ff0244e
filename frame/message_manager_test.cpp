/*
 * Exercises the message bus inside an engine Runtime: delivery order, changes made during a
 * delivery, nested and throwing handlers, delays, dead subscribers and payload types. Rec handlers
 * write "name:number" into one shared journal, so its order shows the order of calls across
 * handlers and nested sends. The Bus fixture starts a container that holds one MessageManager, and
 * Take empties the journal, so an expectation covers just the sends since the previous Take. The
 * last test needs no fixture and pins the numbers of the message types.
 */
#include "frame/message_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"

using namespace isle::frame;
using namespace isle::engine;
using T = QenMessageType;

namespace {

struct Rec : IMessageHandle {
    // The journal is borrowed from the fixture and must outlive the handler.
    Rec(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    std::string name;
    std::vector<std::string>* journal;
    // Optional extra step of a test, run inside the handler: it changes subscriptions, sends again
    // or throws.
    std::function<void(const Message&)> then;
    void Handle(const Message& m) override {
        // Written before `then` runs, so a handler's own entry precedes those of the sends it
        // makes, and a handler that throws still leaves its entry.
        journal->push_back(name + ":" + std::to_string(static_cast<int>(m.type)));
        if (then) then(m);
    }
};

class Bus : public ::testing::Test {
protected:
    Runtime rt;
    MessageManager* bus = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        rt.scenes().RegisterBuilder("MAP_1", [](Scene&) {});
        rt.scenes().LoadScene("MAP_1");
        auto* c = GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>();
        // The group has to be in place before time is stepped, since the container comes up during
        // that step. A failed assertion in SetUp keeps the test body from running on a null bus.
        c->managerGroups = {{{std::make_shared<MessageManager>()}}};
        rt.StepFor(0.1f);
        ASSERT_TRUE(c->HasInit());
        bus = ManagerContainer::GetManager<MessageManager>();
        ASSERT_NE(bus, nullptr);
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Leaves an empty vector in the same object, so the pointers held by the Rec handlers stay
    // valid.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

}  // namespace

TEST_F(Bus, DeliversInSubscriptionOrderOncePerSubscription) {
    Rec a("A", &journal), b("B", &journal);
    bus->AddSubscriber(T::OnDataChange, &a);
    bus->AddSubscriber(T::OnDataChange, &b);
    // The second entry for a is neither merged with the first nor placed beside it, which gives A,
    // B, A.
    bus->AddSubscriber(T::OnDataChange, &a);
    bus->AddSubscriber(T::OnLevelUp, &b);
    bus->SendMessage(Message(T::OnDataChange));
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:0", "B:0", "A:0"}));  // inside the send

    // From A, B, A this leaves B, A; removing the last occurrence would have left A, B.
    bus->RemoveSubscriber(T::OnDataChange, &a);  // the first occurrence
    bus->SendMessage(Message(T::OnDataChange));
    EXPECT_EQ(Take(), (std::vector<std::string>{"B:0", "A:0"}));

    Rec stranger("S", &journal);
    // Two removals without a match: stranger is not in an existing list, and OnDoneLoadMap has no
    // list at all. The count of 2 at the end shows that neither took anything away.
    bus->RemoveSubscriber(T::OnDataChange, &stranger);
    bus->RemoveSubscriber(T::OnDoneLoadMap, &a);
    bus->SendMessage(Message(T::OnCompleteQuest, "q_0_01"));  // nobody listens
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(bus->SubscriberCount(T::OnDataChange), 2u);
}

TEST_F(Bus, ChangesDuringADeliveryApplyFromTheNextSend) {
    Rec a("A", &journal), b("B", &journal), c("C", &journal), late("L", &journal);
    // Runs while the bus walks its copy A, B, L. The first send therefore still reaches late and
    // does not reach c, while the second sees B, C. As a has removed itself by then, c is not
    // added again.
    a.then = [&](const Message&) {
        bus->RemoveSubscriber(T::OnDataChange, &a);
        bus->RemoveSubscriber(T::OnDataChange, &late);
        bus->AddSubscriber(T::OnDataChange, &c);
    };
    bus->AddSubscriber(T::OnDataChange, &a);
    bus->AddSubscriber(T::OnDataChange, &b);
    bus->AddSubscriber(T::OnDataChange, &late);
    bus->SendMessage(Message(T::OnDataChange));
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:0", "B:0", "L:0"}));
    bus->SendMessage(Message(T::OnDataChange));
    EXPECT_EQ(Take(), (std::vector<std::string>{"B:0", "C:0"}));
}

TEST_F(Bus, NestedSendCompletesBeforeTheOuterDeliveryMovesOn) {
    Rec x("X", &journal), y("Y", &journal), z("Z", &journal);
    // y listens to both types, so its two entries show where the nested send falls: X:1 starts it,
    // Z:0 and Y:0 belong to it, and Y:1 comes only when the outer loop moves on.
    x.then = [&](const Message&) { bus->SendMessage(Message(T::OnDataChange)); };
    bus->AddSubscriber(T::OnReceiveItem, &x);
    bus->AddSubscriber(T::OnReceiveItem, &y);
    bus->AddSubscriber(T::OnDataChange, &z);
    bus->AddSubscriber(T::OnDataChange, &y);
    bus->SendMessage(Message(T::OnReceiveItem, "m_01", 3, false));
    EXPECT_EQ(Take(), (std::vector<std::string>{"X:1", "Z:0", "Y:0", "Y:1"}));
}

TEST_F(Bus, AThrowingHandlerEndsOnlyItsDelivery) {
    Rec a("A", &journal), thrower("T", &journal), b("B", &journal), outer("O", &journal);
    // Rec journals before calling this, so T:0 appears although the handler fails, and b, next in
    // the list, is not reached.
    thrower.then = [](const Message&) { throw std::runtime_error("bad payload"); };
    bus->AddSubscriber(T::OnDataChange, &a);
    bus->AddSubscriber(T::OnDataChange, &thrower);
    bus->AddSubscriber(T::OnDataChange, &b);
    outer.then = [&](const Message&) { bus->SendMessage(Message(T::OnDataChange)); };
    bus->AddSubscriber(T::OnLevelUp, &outer);
    bus->AddSubscriber(T::OnLevelUp, &b);

    // Created before the send so that it sees the error entry.
    LogCapture cap;
    bus->SendMessage(Message(T::OnDataChange));
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:0", "T:0"}));
    EXPECT_TRUE(cap.Contains("MessageManager: a handler of message 0 threw: bad payload; delivery ended"));

    bus->SendMessage(Message(T::OnLevelUp));  // the nested delivery ends; the outer one goes on
    // The exception is caught in the inner Deliver, so outer's SendMessage returns normally and b
    // still gets type 12, though it missed type 0.
    EXPECT_EQ(Take(), (std::vector<std::string>{"O:12", "A:0", "T:0", "B:12"}));
}

TEST_F(Bus, InitializeDropsEverySubscription) {
    Rec a("A", &journal);
    bus->AddSubscriber(T::OnDataChange, &a);
    bus->AddSubscriber(T::OnDoneLoadMap, &a);
    // a is still alive, so the silence that follows comes from the lost subscriptions and not from
    // the liveness check.
    bus->Initialize();
    bus->SendMessage(Message(T::OnDataChange));
    bus->SendMessage(Message(T::OnDoneLoadMap));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(bus->SubscriberCount(T::OnDataChange), 0u);
}

TEST_F(Bus, DelayedSendsWaitScaledOrRealTimeAcrossSceneChanges) {
    Rec a("A", &journal);
    bus->AddSubscriber(T::OnDataChange, &a);
    bus->AddSubscriber(T::OnLevelUp, &a);
    // Stops scaled time, so the two 1.5 second waits below part ways: only the real-time one can
    // run out.
    rt.time().timeScale = 0;
    bus->SendMessage(Message(T::OnDataChange), 1.5f, true);
    bus->SendMessage(Message(T::OnLevelUp), 1.5f, false);
    bus->SendMessage(Message(T::OnDataChange), -1.0f, true);  // no wait at all
    EXPECT_EQ(Take(), std::vector<std::string>{"A:0"});

    rt.scenes().RegisterBuilder("MAP_2", [](Scene&) {});
    // The scene changes while both messages wait; they survive because their routines run on the
    // container's persistent host.
    rt.scenes().LoadScene("MAP_2");
    rt.StepFor(2.0f, 0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"A:12"});  // real time ran, game time stood still

    rt.time().timeScale = 1;
    // 1.4 seconds fall short of the 1.5 second delay, and the next 0.2 bring the total to 1.6. The
    // 2.0 seconds stepped at scale 0 counted for nothing.
    rt.StepFor(1.4f, 0.1f);
    EXPECT_TRUE(Take().empty());
    rt.StepFor(0.2f, 0.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"A:0"});
}

TEST_F(Bus, ASubscriberThatWentAwayWithoutUnsubscribingIsSkipped) {
    Rec keep("K", &journal);
    // Held by pointer so that the test can destroy the handler while the bus still lists it.
    auto gone = std::make_unique<Rec>("G", &journal);
    bus->AddSubscriber(T::OnDataChange, gone.get());
    bus->AddSubscriber(T::OnDataChange, &keep);
    gone.reset();
    LogCapture cap;
    bus->SendMessage(Message(T::OnDataChange));
    EXPECT_EQ(Take(), std::vector<std::string>{"K:0"});
    EXPECT_TRUE(cap.Contains("MessageManager: a subscriber of message 0 went away without unsubscribing"));
    // Down from 2: the delivery that met the dead entry also removed it.
    EXPECT_EQ(bus->SubscriberCount(T::OnDataChange), 1u);

    bus->AddSubscriber(T::OnDataChange, nullptr);
    EXPECT_TRUE(cap.Contains("MessageManager: AddSubscriber(0): no handle"));
}

TEST_F(Bus, PayloadElementsKeepTheirTypes) {
    // The literal is stored as std::string, while the other three elements keep the types Vec2Int,
    // int and bool.
    Message m(T::OnPlaceDecoration, "d_01", Vec2Int{3, -4}, 7, true);
    ASSERT_EQ(m.size(), 4u);
    ASSERT_NE(m.Get<std::string>(0), nullptr);
    EXPECT_EQ(*m.Get<std::string>(0), "d_01");
    EXPECT_EQ(m.Get<Vec2Int>(1)->y, -4);
    // Here and in the bool check the fallback differs from the expected value, so a failed read
    // cannot pass unnoticed.
    EXPECT_EQ(m.GetOr<int>(2, 0), 7);
    EXPECT_TRUE(m.GetOr<bool>(3, false));
    EXPECT_EQ(m.Get<int>(0), nullptr);  // wrong type
    EXPECT_EQ(m.Get<int>(9), nullptr);  // no such element
    EXPECT_EQ(m.GetOr<int>(9, -1), -1);
}

// Every member with the number the quest and tutorial tables store for it.
TEST(QenMessageTypeValues, StayAsTheTablesStoreThem) {
    // The numbers have gaps, such as 11, 18 and 22, so a member's position does not give its
    // value. Only listed rows are compared: a new member needs its own row to be covered.
    const std::pair<T, int> values[] = {
        {T::None, -1}, {T::OnDataChange, 0}, {T::OnReceiveItem, 1}, {T::OnConsumeItem, 2},
        {T::OnMiningResource, 3}, {T::OnBuildHouse, 4}, {T::OnStartBuilding, 5}, {T::OnStartCrafting, 6},
        {T::OnCompleteQuest, 7}, {T::OnEnterMovingState, 8}, {T::OnStartHoldingBuilding, 9},
        {T::OnSpawnNewQuest, 10}, {T::OnLevelUp, 12}, {T::OnDoneLoadMap, 13}, {T::OnCompleteOrder, 14},
        {T::OnCollectToolCraft, 15}, {T::OnOpenHarvestUI, 16}, {T::OnAlterCrafting, 17}, {T::OnStopHouseSfx, 19},
        {T::OnCompleteTutorial, 20}, {T::OnDropFood, 21}, {T::OnBuyIAP, 23}, {T::OnCompleteDialog, 24},
        {T::OnOpenTutorial, 25}, {T::OnExitMovingState, 26}, {T::OnCompletePassiveTutorial, 27},
        {T::OnChangeLanguage, 28}, {T::OnClickMineral, 29}, {T::OnReachQuestZone, 30}, {T::OnSkipTutorial, 31},
        {T::OnPlaceDecoration, 32}, {T::OnProgressDailyQuest, 33}, {T::OnCompleteDailyQuest, 34},
        {T::OnBuyEnergy, 35}, {T::OnActivateBomb, 36}, {T::OnFinishTime, 37}, {T::OnExchangeExp, 38},
        {T::OnWatchAds, 39}, {T::OnChangeAvatar, 40}, {T::OnProgressSideQuest, 41},
        {T::OnRewardProgressSideQuest, 42}, {T::OnEarnDailyReward, 43}, {T::OnSaleActivate, 44},
        {T::OnShowTab, 45}, {T::OnDecorToStorage, 46}, {T::OnSaleDeactivate, 47},
        {T::OnSideQuestReachRequirementFirstTime, 48}, {T::OnPreOrderPack, 49}, {T::OnCompleteCaveQuest, 50},
        {T::OnDoneCaveQuest, 51}, {T::OnLevelUpCave, 52}, {T::OnSaleQuestTimeOut, 53}, {T::OnBuildDecoration, 54},
        {T::OnCompleteCooking, 55}, {T::OnAlterCooking, 56}, {T::OnCompleteFishing, 57},
        {T::OnCompleteTradeBoat, 58}, {T::OnHarvestCrop, 59}, {T::OnShowDialog, 60}, {T::OnPlantTree, 61},
        {T::OnEarnScoreRanking, 62}, {T::OnSaveWhale, 63}, {T::OnUseWhale, 64}, {T::OnUserInteraction, 65},
        {T::OnDecorScoreChanged, 66}, {T::OnWhaleVisitCountChanged, 67}, {T::OnChangeName, 68},
        {T::OnClosePopup, 999}, {T::OnOpenScene, 1000}, {T::OnCloseScene, 1001}, {T::OnChangeScene, 1002},
        {T::OnReplaceData, 1003}, {T::OnSyncButtonStatusChanged, 1004}, {T::OnCardReceived, 1005},
        {T::OnCardUnlocked, 1006}, {T::OnCardConverted, 1007}, {T::OnEssenceChanged, 1008},
        {T::OnSetCompleted, 1009}, {T::OnMilestoneClaimed, 1010}, {T::OnSetCompletionRewardClaimed, 1011},
        {T::OnCardExchanged, 1012}, {T::OnCardUpgraded, 1013}};
    // Streaming the value names the failing row in the output.
    for (auto [member, value] : values) EXPECT_EQ(static_cast<int>(member), value) << value;
}

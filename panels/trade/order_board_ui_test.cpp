/*
 * Drives the order board through the fixture and checks what each delivery, wait and renewal
 * leaves in the saved source, the player's stock and the recorded messages. A test places orders
 * with Place, sets stock with Own, then calls Open; Frames lets animations run, while Pass and
 * changes to `now` move the clock that waits and renewals are measured by. Take comes just before
 * the action whose records Has and Starting then check. Source() is read again after each step,
 * because opening or a renewal can redraw its orders. Ads are finished by calling lastAdReward by
 * hand.
 */
#include "panels/trade/order_board_ui.h"

#include "panels/trade/order_board_fixture.h"

namespace isle::panels {
namespace {
using T = frame::QenMessageType;
using data::CountObject;

struct Board : testing::OrderBoardFixture {
    // The detail's button at that path below it, pressed as its click runs.
    void Press(const std::string& name) {
        // The path is searched below the detail, so a button of the same name elsewhere on the
        // board is not pressed. A failed ASSERT leaves only this helper; the calling test runs on.
        engine::GameObject* go = engine::FindBelow(Ui()->popupInfo->gameObject(), name);
        ASSERT_NE(go, nullptr) << name;
        // Calling the panel's OnClick methods directly would pass even with the button hidden.
        // Going through Press also proves that the player can see it and that its click is wired.
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        go->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(Board, OpeningRenewsWhatIsStaleAndFillsEveryTierSlot) {
    // Opened 7 h after the draw: renewed at once, empty bar, a new order per slot.
    auto old = Place(Simple(3), 7 * 3600);
    // A count other than 0 makes the reset below visible. The age of 25200 s is past the renewal's
    // 21600 s, so the renewal happens during Open, with no frames needed.
    old->completeCount = 4;
    Open();
    EXPECT_EQ(Source()->initTimeStamp, now);
    EXPECT_EQ(Source()->completeCount, 0);
    EXPECT_EQ(Source()->orders.size(), 3u);
    EXPECT_EQ(Ui()->progressSlider->fillAmount, 0);
    Ui()->Close(true);
    Frames(1);

    // Every order delivered: each slot gets a ready one.
    for (auto& o : Source()->orders) o.isCompleted = true;
    // A delivered order stays marked completed until its card's animation has run, so opening has
    // to replace such orders itself. The source is fresh here, which keeps the renewal out of this
    // step.
    Open();
    for (auto& o : Source()->orders) {
        EXPECT_FALSE(o.isCompleted);
        EXPECT_EQ(o.timeStampRefresh, 0);
    }
    Ui()->Close(true);
    Frames(1);

    // A tier of 4 slots over 3 orders appends the fourth.
    data::DataWrapperInfo::SetLevel(6);
    // The level is raised before the board opens, since the slot count is worked out from the tier
    // then. The three placed orders are too few for level 6, and only the gap is filled.
    Place(Simple(3));
    Open();
    EXPECT_EQ(Source()->orders.size(), 4u);
    EXPECT_TRUE(Ui()->orderRequests[3]->gameObject().activeSelf());
}

TEST_F(Board, CardValuesTruncateEachLine) {
    // The third order has no lines and must sum to 0.
    Place({{CountObject("m_01", 3), CountObject("m_02", 1)}, {CountObject("m_01", 1)}, {}});
    Open();
    auto& card = *Ui()->orderRequests[0];
    EXPECT_EQ(card.ToExp(), 3 + 3);
    // The product is truncated, not the unit value: 2.7 x 3 = 8.1 gives 8, where truncating first
    // would give 2 x 3 = 6.
    EXPECT_EQ(card.ToCoin(), 8 + 4);   // 8.1 -> 8, 4
    EXPECT_EQ(card.ToGem(), 1 + 2);    // 1.5 -> 1, 2
    EXPECT_EQ(card.textEXP->text, "6");
    EXPECT_EQ(card.textCoin->text, "12");
    EXPECT_EQ(Ui()->orderRequests[2]->ToExp(), 0);
}

TEST_F(Board, GiveFillsForTwoSecondsThenPaysReportsAndDrawsANewOrder) {
    Place({{CountObject("m_01", 3), CountObject("m_02", 1)}, {CountObject("m_01", 1)}, {CountObject("m_01", 1)}});
    Own("m_01", 3);
    // One more than the order asks for, so the 1 left over shows that only the line's count is
    // taken.
    Own("m_02", 2);
    Open();
    Take();
    const int coins = Owned("ss_003");
    Ui()->OnClickGive();
    Ui()->OnClickGive();  // a second press while filling changes nothing
    Ui()->Close(true);    // nor does a close
    // What cannot act shows so: Give greyed, the other cards dimmed and deaf to taps.
    auto* give = Ui()->popupInfo->btnGive->GetComponent<engine::Button>();
    EXPECT_FALSE(give->IsInteractable());
    EXPECT_FALSE(Ui()->orderRequests[1]->canClick);
    // 1.9 s and then 0.2 s more bracket the two-second fill: nothing may change in the first step,
    // and everything is paid in the second.
    Frames(1.9f);
    EXPECT_EQ(Owned("m_01"), 3) << "nothing is paid before the fill ends";
    EXPECT_TRUE(Ui()->gameObject().activeSelf());
    Frames(0.2f);
    EXPECT_EQ(Owned("m_01"), 0);
    EXPECT_EQ(Owned("m_02"), 1);
    EXPECT_EQ(Owned("ss_003"), coins + 12);
    EXPECT_EQ(Source()->completeCount, 1);
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "os_0"), 1);
    // Comparing the whole list, not just looking for one entry, proves that the second press
    // produced no second report.
    EXPECT_EQ(Starting("14 "), std::vector<std::string>{"14 os_0 1"});
    EXPECT_EQ(Starting("62 "), std::vector<std::string>{"62 orderScore 3"});
    EXPECT_TRUE(Has("Spawn ss_999 6"));
    EXPECT_TRUE(Has("earn coin 12 Order_Board"));
    EXPECT_TRUE(Source()->orders[0].isCompleted);
    EXPECT_FALSE(give->IsInteractable()) << "the card's animation runs";
    // Long enough for the sway and the fade out and back. Only after that is the slot's order
    // replaced and the board usable again.
    Frames(2);
    EXPECT_FALSE(Source()->orders[0].isCompleted) << "a ready order replaces the delivered one after the animation";
    // Back with its card, the board takes taps again.
    EXPECT_TRUE(give->IsInteractable());
    for (auto& card : Ui()->orderRequests)
        if (card && card->gameObject().activeSelf()) { EXPECT_TRUE(card->canClick) << card->requestIndex; }
    EXPECT_EQ(Source()->orders[0].timeStampRefresh, 0);
    EXPECT_EQ(Ui()->currentOrderRequest, Ui()->orderRequests[0].get());
}

// The board's renewal falls one second into a delivery's fill: the given order is paid, then the board
// is drawn anew (before, the new board's first order was paid and its lines taken).
TEST_F(Board, ARenewalInsideTheFillWaitsForTheDelivery) {
    // The board is placed one second short of its renewal, so the renewal comes due halfway
    // through the two-second fill.
    Place({{CountObject("m_01", 3)}, {CountObject("m_02", 1)}, {CountObject("m_02", 1)}}, ORDER_BOARD_RENEWAL - 1);
    // Exactly the given order's need. The spare m_02 bought with the next line's stock stays at 5
    // unless a wrong order's lines are taken.
    Own("m_01", 3);
    Own("m_02", 5);
    Open();
    const int coins = Owned("ss_003");
    Ui()->OnClickGive();
    Pass(1);
    Pass(2);
    EXPECT_EQ(Owned("m_01"), 0) << "the given order's lines are taken";
    EXPECT_EQ(Owned("m_02"), 5) << "nothing of the new board's";
    // 2.7 x 3 = 8.1, truncated to 8: the pay of the order that was given.
    EXPECT_EQ(Owned("ss_003"), coins + 8);
    EXPECT_EQ(Source()->initTimeStamp, now) << "the board is drawn anew once the delivery is paid";
}

TEST_F(Board, AShortLineOpensTheMissingItemsPopupWhoseBuyDeliversAtOnce) {
    Place({{CountObject("m_02", 2)}, {CountObject("m_01", 1)}, {CountObject("m_01", 1)}});
    Own("m_02", 1);
    Own("ss_001", 10);
    Open();
    Ui()->OnClickGive();
    auto* missing = NotEnoughResourcePopup::Existing();
    ASSERT_TRUE(missing && missing->gameObject().activeSelf());
    // One m_02 is missing of the two asked for, at 2 gems. Buying takes 10 gems to 8, and the
    // delivery then uses up both m_02.
    EXPECT_EQ(missing->price(), 2);
    EXPECT_EQ(Source()->completeCount, 0);
    missing->OnClickBuy();
    // No second press of Give: the purchase itself starts the delivery, which still needs its full
    // fill before it pays.
    Frames(2.1f);
    EXPECT_EQ(Owned("ss_001"), 8);
    EXPECT_EQ(Owned("m_02"), 0);
    EXPECT_EQ(Source()->completeCount, 1);
}

TEST_F(Board, TheTutorialsDeliveryCallsBackOnceTheOrderIsPaid) {
    Place({{CountObject("m_02", 1)}, {CountObject("m_01", 1)}, {CountObject("m_01", 1)}});
    Open();
    int done = 0;
    bool collecting = true;
    Ui()->OnClickGiveTut([&] {
        ++done;
        collecting = Ui()->isCollecting;
    });  // m_02 short: the missing-items popup, no callback yet
    // Longer than a fill would take, so a delivery wrongly started despite the short line would
    // show up as a callback here.
    Frames(2.1f);
    EXPECT_EQ(done, 0);
    Own("ss_001", 10);
    // The callback given to OnClickGiveTut must outlive the detour through the popup and fire for
    // the delivery that the purchase starts.
    NotEnoughResourcePopup::Existing()->OnClickBuy();
    Frames(1.9f);
    EXPECT_EQ(done, 0) << "not before the fill has paid";
    Frames(0.2f);
    EXPECT_EQ(Source()->completeCount, 1);
    EXPECT_EQ(done, 1);
    // Close is ignored while a delivery is being collected, so the flag has to be down before the
    // callback runs.
    EXPECT_FALSE(collecting) << "the callback may close the board";
}

TEST_F(Board, ChestsOpenAtFiveTenAndFifteenAndNotAfter) {
    struct Case { int before; std::string gift, item; int paid; };
    const Case cases[] = {{4, "0 trade_boat_box_0 Ingame m_01x3", "m_01", 3},
                          {14, "2 trade_boat_box_2 Ingame ss_001x9", "ss_001", 9},
                          {15, "", "ss_001", 0},
                          {6, "", "m_01", 0}};
    // `before` is the count ahead of the delivery: 4 becomes 5 and opens the first chest, 14
    // becomes 15 and opens the third, while 15 to 16 and 6 to 7 open none.
    for (auto& c : cases) {
        Place(Simple(3));
        Source()->completeCount = c.before;
        Own("m_01", 1);
        Open();
        Take();
        Give();
        // Read after the delivery has taken its m_01 and before the gift is claimed, so the
        // difference is the chest's content alone. In the first case stock goes 1, 0, then 3.
        const int owned = Owned(c.item);
        const std::string gift = Gift();
        if (c.gift.empty()) {
            EXPECT_EQ(gift, "") << c.before;
            EXPECT_TRUE(Starting("1 order_").empty()) << c.before;
        } else {
            EXPECT_EQ(gift, c.gift);
            const int n = c.before + 1;
            EXPECT_TRUE(Has("1 order_" + std::to_string(n) + " 1"));
            // substr(2, 16) drops the leading chest index and space and keeps the box name, such
            // as trade_boat_box_0.
            EXPECT_TRUE(Has("LogTradeBoat " + c.gift.substr(2, 16)));
            EXPECT_EQ(Achievement(data::AchievementType::ReceiveItem, "order_" + std::to_string(n)), 1);
            ClaimGift();
        }
        EXPECT_EQ(Owned(c.item), owned + c.paid) << c.before;
        Ui()->Close(true);
        Frames(1);
    }
}

TEST_F(Board, ARefreshWaitsHalfAnHourPricedPerFiveMinutesAndFreeAtTheEnd) {
    // Both sides of each step: 301 s rounds up to 2 gems and 300 s is exactly 1, while 31 s still
    // costs 1 and 30 s nothing.
    for (auto [r, price] : std::vector<std::pair<int, int>>{{1799, 6}, {301, 2}, {300, 1}, {31, 1}, {30, 0}, {0, 0}})
        EXPECT_EQ(OrderWaitPrice(r), price) << r;

    Place(Simple(3));
    Own("ss_001", 10);
    Open();
    Ui()->OnClickRefresh();
    // The stamp holds the moment the wait began, not its end; 0 means that the order is ready.
    EXPECT_EQ(Source()->orders[0].timeStampRefresh, now);
    EXPECT_EQ(Ui()->popupInfo->textPriceComplete->text, "6");
    EXPECT_TRUE(Ui()->popupInfo->refreshPanel->activeSelf());
    Take();
    Press("Refresh/BtnSkipRefresh");
    EXPECT_EQ(Owned("ss_001"), 4);
    EXPECT_EQ(Source()->orders[0].timeStampRefresh, 0);
    EXPECT_TRUE(Ui()->popupInfo->activePanel->activeSelf());
    EXPECT_TRUE(Starting("OnWatchAdsCompleted").empty()) << "gems are no watched ad";
    EXPECT_TRUE(Has("spend gem 6 reduce_time_order"));

    // 31 s left at opening: the first step shows 30 s and "Free", which costs nothing.
    Source()->orders[1].timeStampRefresh = static_cast<int>(now) - 1800 + 31;
    // The stamp lies 1769 s back, which leaves 31 s of the 1800 s wait.
    Ui()->UpdateCurrentOrder(1);
    EXPECT_EQ(Ui()->popupInfo->textPriceComplete->text, "Free");
    Ui()->OnClickSkipRefresh();
    EXPECT_EQ(Owned("ss_001"), 4);
    EXPECT_EQ(Source()->orders[1].timeStampRefresh, 0);

    // By an ad: the watched placement is recorded.
    Ui()->OnClickRefresh();
    Take();
    Press("Refresh/BtnWatchAdsRefresh");
    // The reward callback is captured when the ad is requested; calling it stands for an ad
    // watched to its end.
    ASSERT_TRUE(lastAdReward);
    lastAdReward();
    EXPECT_TRUE(Has("OnWatchAdsCompleted refresh_order"));
    EXPECT_TRUE(Has("LogAdsView refresh_order"));
    EXPECT_EQ(Source()->orders[1].timeStampRefresh, 0);

    // Too few gems: the gem shop, the board stays open.
    Ui()->OnClickRefresh();
    Own("ss_001", 0);
    Take();
    Ui()->OnClickSkipRefresh();
    EXPECT_TRUE(Has("GemShop"));
    // A payment that fails must leave the wait running.
    EXPECT_NE(Source()->orders[1].timeStampRefresh, 0);
    EXPECT_TRUE(Ui()->gameObject().activeSelf());
}

TEST_F(Board, ARefreshedSlotIsReadyWhenReopenedHalfAnHourLater) {
    Place(Simple(3));
    Open();
    Ui()->OnClickRefresh();
    Ui()->Close(true);
    Frames(1);
    // The clock moves while the board is closed, so no countdown on a card can end the wait.
    // Opening has to notice that exactly 1800 s have passed.
    now += 1800;
    Open();
    EXPECT_EQ(Source()->orders[0].timeStampRefresh, 0);
    EXPECT_TRUE(Ui()->orderRequests[0]->activePanel->activeSelf());
}

TEST_F(Board, DoubleRewardNeedsLevelFourAndPaysTwiceWithoutTheCounter) {
    Place(Simple(3));
    Own("m_01", 2);
    Open();
    EXPECT_FALSE(Ui()->X2Shown()) << "level 3";
    Ui()->Close(true);
    Frames(1);
    data::DataWrapperInfo::SetLevel(4);
    Open();
    ASSERT_TRUE(Ui()->X2Shown());
    const int coins = Owned("ss_003");
    Take();
    Ui()->OnClickWatchAdsX2();
    ASSERT_TRUE(lastAdReward);
    lastAdReward();
    // No frames run between the reward and these checks: this path pays at once, without the fill.
    // The line's items are taken once, though the pay is doubled.
    EXPECT_EQ(Owned("m_01"), 1);
    // Doubling comes after truncation, giving 2 x 2 = 4; doubling first would give 5.4 and pay 5.
    EXPECT_EQ(Owned("ss_003"), coins + 4);  // 2 x trunc(2.7)
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "os_0"), 0);
    EXPECT_TRUE(Has("earn coin 4 Order_Board_X2"));
    EXPECT_TRUE(Has("OnWatchAdsCompleted x2_reward_order"));
    EXPECT_TRUE(Has("14 os_0 1"));

    videoReady = false;
    Take();
    Ui()->OnClickWatchAdsX2();
    EXPECT_EQ(Toast(), "No video is ready yet, try again soon");
}

TEST_F(Board, TheGiverIsDrawnOnceAndKept) {
    Place(Simple(3));
    Open();
    const int giver = Source()->orders[0].charID;
    // A giver has been drawn by the time the board is open, and its index is kept in the order
    // itself.
    EXPECT_GE(giver, 0);
    const std::string name = Ui()->popupInfo->nameText->text;
    // Several reopenings, because a giver drawn again at random could match the first by chance.
    for (int i = 0; i < 5; ++i) {
        Ui()->Close(true);
        Frames(1);
        Open();
        EXPECT_EQ(Source()->orders[0].charID, giver);
        EXPECT_EQ(Ui()->popupInfo->nameText->text, name);
    }
}

TEST_F(Board, TheGoldenOrderComesEveryTenMinutesWhenTheAdHubAllowsIt) {
    struct Case { int ago; bool allowed; bool shown; };
    // The cooldown must be exceeded, not just reached: at 600 s the card is still away, at 601 s
    // it shows. The ad hub can withhold it even then.
    for (auto c : {Case{600, true, false}, Case{601, true, true}, Case{601, false, false}}) {
        Place(Simple(3));
        Source()->timeStampRefreshGolden = static_cast<int>(now) - c.ago;
        adsCanShow = c.allowed;
        Open();
        EXPECT_EQ(Ui()->GoldenShown(), c.shown) << c.ago << " " << c.allowed;
        Ui()->Close(true);
        Frames(1);
    }
}

TEST_F(Board, TheGoldenRewardPaysItsCardCountsAsADeliveryAndStaysAwayAfterARenewal) {
    Place(Simple(3));
    // One short of the first chest, so the golden delivery has to count towards the bar to open
    // it.
    Source()->completeCount = 4;
    Open();
    ASSERT_TRUE(Ui()->GoldenShown());
    Ui()->goldenOrder->View();
    // The golden card is not an OrderRequest, so selecting it clears the current one; after the
    // reward the selection returns to the first slot.
    EXPECT_EQ(Ui()->currentOrderRequest, nullptr);
    EXPECT_TRUE(Ui()->popupInfo->btnWatchAds->activeSelf());
    const int exp = data::DataWrapperInfo::Exp();
    Take();
    Press("BtnWatchAds");
    ASSERT_TRUE(lastAdReward);
    lastAdReward();
    EXPECT_EQ(Owned("ss_001"), 5);
    EXPECT_EQ(Owned("ss_000"), 20);
    EXPECT_EQ(data::DataWrapperInfo::Exp(), exp) << "the card shows no experience";
    EXPECT_EQ(Source()->completeCount, 5);
    EXPECT_EQ(Source()->timeStampRefreshGolden, now);
    EXPECT_EQ(Starting("14 "), std::vector<std::string>{"14 os_0 1"});
    EXPECT_TRUE(Starting("62 ").empty());
    EXPECT_EQ(Gift(), "0 trade_boat_box_0 Ingame m_01x3");
    EXPECT_EQ(Ui()->currentOrderRequest, Ui()->orderRequests[0].get());
    // Unlike an order card, the golden one does not fade back in once its completion animation
    // ends.
    Frames(2);
    EXPECT_FALSE(Ui()->GoldenShown());
    // The board renews 6 h later while open; the card is not back before its ten minutes.
    Source()->timeStampRefreshGolden = static_cast<int>(now) + ORDER_BOARD_RENEWAL - 300;
    // The stamp was set 300 s before the moment reached here, inside the 600 s cooldown. The
    // renewal redraws the orders but must not bring the golden card back early.
    Pass(ORDER_BOARD_RENEWAL);
    Frames(1.1f);
    EXPECT_EQ(Source()->initTimeStamp, now);
    EXPECT_FALSE(Ui()->GoldenShown());
}

}  // namespace
}  // namespace isle::panels

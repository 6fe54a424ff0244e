// The card collection: message order of new cards and completed sets, duplicates into shards, the shard
// balance, the exchange day, exchanges and packs given as rewards, milestones, the event window and the
// end-of-event wipe. Every change marks the player's data alone for the save.
#include "events/data_wrapper_card.h"

#include <gtest/gtest.h>

#include <set>

#include "events/card_fixture.h"

namespace isle::events {
namespace {
using Lines = std::vector<std::string>;

// Drives the collection through its public methods on a fixture that supplies config tables, a
// settable clock and a recorded message bus. Each test calls Load first, changes the collection,
// then compares the messages, the saved record and the captured log. Take returns the messages
// recorded so far and empties the list, so a bare call throws away the setup's messages before the
// step under test. After each test, TearDown checks that no save asked for the map.
struct CardCollection : testing::CardFixture {
    void TearDown() override {
        for (bool includeMap : saveFlags) EXPECT_FALSE(includeMap) << "the islands are not the collection's";
    }
};

TEST_F(CardCollection, TheLastMissingCardCompletesItsSetOnceAndASecondCopyOnlyCounts) {
    Load();
    now = 5000;
    // Three of the four cards of set a go in first, so that a0 is the one that completes it.
    for (const char* id : {"a1", "a2", "a3"}) DataWrapperCard::AddCard(id, 1);
    bus.Take();
    DataWrapperCard::AddCard("a0", 1);
    // The completion and its OnDataChange come from UpdateSetProgress, which AddCard runs before
    // it sends the unlock, the receipt and the final OnDataChange.
    EXPECT_EQ(bus.Take(), (Lines{"1009 a", "OnDataChange", "1006 a0", "1005 a0 1", "OnDataChange"}));
    EXPECT_EQ(State().completedSets, (std::vector<std::string>{"a"}));
    EXPECT_EQ(DataWrapperCard::GetSetProgress("a")->collectedCount, 4);
    // One of the four cards added also belongs to set b, which has three: the result is a
    // fraction, 1/3, not 33.
    EXPECT_FLOAT_EQ(DataWrapperCard::GetSetCompletionPercentage("b"), 1.0f / 3);

    // The clock moves on so that an unlock time rewritten by the second copy would show as 9000
    // instead of 5000.
    now = 9000;
    DataWrapperCard::AddCard("a0", 1);
    EXPECT_EQ(bus.Take(), (Lines{"1005 a0 1", "OnDataChange"}));
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("a0"), 2);
    EXPECT_EQ(DataWrapperCard::GetCardState("a0")->unlockTimestamp, 5000);
    EXPECT_EQ(State().completedSets.size(), 1u);
    EXPECT_EQ(DataWrapperCard::GetTotalUniqueCards(), 4);

    engine::LogCapture log;
    DataWrapperCard::AddCard("zz", 1);
    DataWrapperCard::AddCard("a1", 0);
    EXPECT_TRUE(log.Contains("Card data not found for cardId=zz"));
    EXPECT_TRUE(log.Contains("Invalid cardId or quantity. cardId=a1, quantity=0"));
    // A refused card only leaves a log line; nothing is announced.
    EXPECT_TRUE(bus.Take().empty());
}

TEST_F(CardCollection, DuplicatesTurnIntoShardsAndTheLastCopyStays) {
    tables->assets["Config/ConfigCardExchangeRules"] = "[]";  // commons pay 5 a duplicate
    Load();
    // Own puts copies in place without a message, so the lines expected below come from the
    // conversion alone.
    Own("a0", 4);
    DataWrapperCard::ConvertDuplicateToEssence("a0", -1);
    // Four copies leave three duplicates, worth 3 * 5 = 15 shards. The first pair of lines is
    // AddShard's, the second the conversion's own.
    EXPECT_EQ(bus.Take(), (Lines{"1008 -1 15", "OnDataChange", "1007 a0 3 15", "OnDataChange"}));
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("a0"), 1);
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 15);

    Own("a1", 3);
    struct Case {
        std::string id;
        int quantity;
        const char* logged;
    };
    // By now a0 is down to its last copy, so -1 finds zero duplicates. No case may change a
    // quantity, the balance or the bus, which is checked once after the loop.
    for (const Case& c : {Case{"a0", -1, "No duplicate to convert for card: a0"},
                          Case{"a1", 3, "No duplicate to convert for card: a1"},  // more than the two duplicates
                          Case{"a1", 0, "No duplicate to convert for card: a1"},
                          Case{"a2", -1, "Card not found: a2"}, Case{"", -1, "Invalid cardId for convert"}}) {
        engine::LogCapture log;
        DataWrapperCard::ConvertDuplicateToEssence(c.id, c.quantity);
        EXPECT_TRUE(log.Contains(c.logged)) << c.id << " " << c.quantity;
    }
    EXPECT_TRUE(bus.Take().empty());
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("a1"), 3);
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 15);
}

TEST_F(CardCollection, TheShardBalanceNeverGoesBelowZero) {
    Load();
    DataWrapperCard::AddShard(20);
    bus.Take();
    // Removing nothing succeeds and, like the refused removal after it, stays silent.
    EXPECT_TRUE(DataWrapperCard::RemoveShard(0));
    EXPECT_FALSE(DataWrapperCard::RemoveShard(21));
    EXPECT_TRUE(bus.Take().empty());
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 20);
    EXPECT_TRUE(DataWrapperCard::RemoveShard(20));
    EXPECT_EQ(bus.Take(), (Lines{"1008 -1 0", "OnDataChange"}));
    // The negative total is clamped to 0.
    DataWrapperCard::SetTotalShard(-4);
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 0);
}

TEST_F(CardCollection, TheExchangeDayTurnsAtUtcMidnight) {
    Load();
    constexpr int DAY = 20'000;
    struct Case {
        const char* name;
        int resetDay;
        int64_t now;
        bool kept;
    };
    // With day 20,000 stored, second 1,728,086,399 still belongs to it and keeps the mark, while
    // 1,728,086,400 starts day 20,001. In the last case the stored day is 0, so the mark goes
    // although no earlier day was recorded.
    const Case cases[] = {
        {"the same day", DAY, int64_t{DAY} * 86'400 + 86'399, true},
        {"00:00:00 of the next day", DAY, int64_t{DAY + 1} * 86'400, false},
        {"the first check ever", 0, int64_t{DAY} * 86'400 + 5, false},
    };
    for (const Case& c : cases) {
        State().exchangedRaritiesToday = {1};
        State().lastExchangeShopResetDay = c.resetDay;
        now = c.now;
        EXPECT_EQ(DataWrapperCard::IsRarityExchangedToday(1), c.kept) << c.name;
        // The query itself moves the stored day forward, or leaves it when the day is the same.
        EXPECT_EQ(State().lastExchangeShopResetDay, static_cast<int>(c.now / 86'400)) << c.name;
    }
    // The last case left the list empty, so the repeated mark must leave exactly one 3.
    DataWrapperCard::MarkRarityAsExchanged(3);
    DataWrapperCard::MarkRarityAsExchanged(3);
    EXPECT_EQ(State().exchangedRaritiesToday, (std::vector<int>{3}));
}

TEST_F(CardCollection, ACardExchangeChargesDrawsAndOnAnEmptyDrawRefunds) {
    Load();
    DataWrapperCard::AddShard(30);
    bus.Take();
    const int coins = data::DataWrapperItem::Coin();
    // Without this check the stored day would still be 0, and the later query would clear the mark
    // made by the exchange.
    EXPECT_FALSE(DataWrapperCard::IsRarityExchangedToday(0));  // the shop's check starts the day
    auto got = DataWrapperCard::ExchangeCardAndGetCards(0);
    ASSERT_TRUE(got);
    EXPECT_EQ(Ids(*got).size(), 3u);
    // Rarity 0 costs 10 of the 30 shards.
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 20);
    EXPECT_EQ(DataWrapperCard::GetTotalUniqueCards(), 3);
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 7) << "the rule's bonus";
    EXPECT_TRUE(DataWrapperCard::IsRarityExchangedToday(0));
    EXPECT_EQ(bus.Take().back(), "OnDataChange");

    engine::LogCapture log;
    EXPECT_EQ(DataWrapperCard::ExchangeCardAndGetCards(2), std::nullopt);  // no epic card in the tables
    // The price of 5 is really taken and then returned: the balance is announced at 15 and again
    // at 20, with no card message between.
    EXPECT_EQ(bus.Take(), (Lines{"1008 -1 15", "OnDataChange", "1008 -1 20", "OnDataChange"}));
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 20);
    EXPECT_TRUE(log.Contains("No cards available to receive"));

    EXPECT_EQ(DataWrapperCard::ExchangeCardAndGetCards(9), std::nullopt);
    EXPECT_TRUE(log.Contains("Exchange rule not found for rarity 9"));
    EXPECT_TRUE(DataWrapperCard::ExchangeCardAndGetCards(4)->empty()) << "a reward rule is not a card pack";
    // Three shards are fewer than the price of 10, so the exchange is refused before a draw.
    DataWrapperCard::SetTotalShard(3);
    EXPECT_FALSE(DataWrapperCard::ExchangeCard(0));
    EXPECT_TRUE(log.Contains("Not enough shard for exchange. Required: 10"));
}

TEST_F(CardCollection, PacksGivenAsRewardsAddTheirContentsOnce) {
    Load();
    const int gems = data::DataWrapperItem::Gem();
    std::set<int> amounts;
    // Thirty fixed seeds make the run repeatable and are enough for 1, 2 and 3 each to turn up,
    // which shows that both ends of the range can be rolled.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        rt.random().Seed(seed);
        const int before = data::DataWrapperItem::Gem();
        auto items = DataWrapperCard::OpenRewardPackAsReward(4);
        ASSERT_TRUE(items);
        ASSERT_EQ(items->size(), 1u) << "the range 0 to 0 never enters";
        EXPECT_EQ((*items)[0].id, "ss_001");
        amounts.insert((*items)[0].countValue);
        // The item is already added when the call returns, and by exactly the amount reported.
        EXPECT_EQ(data::DataWrapperItem::Gem(), before + (*items)[0].countValue);
    }
    EXPECT_EQ(amounts, (std::set<int>{1, 2, 3}));
    EXPECT_GT(data::DataWrapperItem::Gem(), gems);
    EXPECT_EQ(bus.Take().back(), "OnDataChange");
    // Thirty packs were opened with no shards at hand, so a pack given as a reward has no price.
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 0);
    EXPECT_FALSE(DataWrapperCard::OpenRewardPackAsReward(0)) << "a card rule is no reward pack";
    EXPECT_TRUE(DataWrapperCard::OpenCardExchangePackAsReward(4)->empty()) << "a reward rule grants no card";

    // A card pack given as a reward: its cards and bonus, no shards, no exchange of the day.
    const int coins = data::DataWrapperItem::Coin();
    auto cards = DataWrapperCard::OpenCardExchangePackAsReward(0);
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->size(), 3u);
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 7);
    // Besides showing that no mark was made, this query stores the current day. The mark set by
    // the next pack therefore survives the query that looks for it.
    EXPECT_FALSE(DataWrapperCard::IsRarityExchangedToday(0));
    auto paid = DataWrapperCard::OpenCardExchangePackAfterShardDeducted(0, true);
    ASSERT_TRUE(paid);
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 7) << "the bonus is skipped";
    EXPECT_TRUE(DataWrapperCard::IsRarityExchangedToday(0));
    // Both packs held a0, so the second one raised its count to 2.
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("a0"), 2);

    // A reward pack bought with shards: returned for the reward popup to grant, the shards stay spent.
    DataWrapperCard::AddShard(40);
    const int before = data::DataWrapperItem::Gem();
    auto bought = DataWrapperCard::ExchangeRewardPack(4);
    ASSERT_TRUE(bought);
    // Gems stay the same although items came back: this path leaves granting them to the caller.
    EXPECT_EQ(data::DataWrapperItem::Gem(), before);
    // The pack's price used up all 40 shards.
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 0);
}

TEST_F(CardCollection, AMilestoneIsClaimedOnceWhenReached) {
    Load();
    DataWrapperCard::AddCard("a0", 1);
    engine::LogCapture log;
    DataWrapperCard::ClaimGlobalMilestoneReward(0);
    // Milestone 0 needs two different cards and only a0 is owned.
    EXPECT_TRUE(log.Contains("Global milestone 0 not reached. Required: 2, Have: 1"));
    DataWrapperCard::AddCard("a1", 1);
    EXPECT_TRUE(DataWrapperCard::HasClaimableGlobalMilestone());
    bus.Take();
    const int gems = data::DataWrapperItem::Gem();
    DataWrapperCard::ClaimGlobalMilestoneReward(0);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 5);
    Lines heard = bus.Take();
    ASSERT_GE(heard.size(), 2u);
    // Only the last two lines are compared, since adding the reward may put messages of its own in
    // front of them.
    EXPECT_EQ((Lines{heard.end() - 2, heard.end()}), (Lines{"1010 0", "OnDataChange"}));
    DataWrapperCard::ClaimGlobalMilestoneReward(0);
    EXPECT_TRUE(log.Contains("Global milestone 0 already claimed"));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 5);
    EXPECT_FALSE(DataWrapperCard::HasClaimableGlobalMilestone());
    // Marking directly skips the card count, so milestone 1 is recorded with two cards owned, and
    // once despite the second call.
    DataWrapperCard::MarkGlobalMilestoneAsClaimed(1);
    DataWrapperCard::MarkGlobalMilestoneAsClaimed(1);
    EXPECT_EQ(State().globalMilestonesClaimed, (std::vector<int>{0, 1}));
}

TEST_F(CardCollection, TheEventRunsFromItsFirstSecondThroughItsLast) {
    Load();
    constexpr int64_t START = 1'736'467'200, END = 1'737'417'599;  // 2025-01-10 00:00:00, 2025-01-20 23:59:59
    EXPECT_EQ(DataWrapperCard::GetEventStartTimestamp(), START) << "a date alone is midnight";
    EXPECT_EQ(DataWrapperCard::GetEventEndTimestamp(), END);
    struct Case {
        int64_t now;
        bool active, started, ended;
        int remaining;
    };
    // The window is 950,399 seconds from first to last, so one second before the start 950,400
    // remain. At END the event is still active with 0 left, and it counts as ended one second
    // later.
    const Case cases[] = {{START - 1, false, false, false, static_cast<int>(END - START + 1)},
                          {START, true, true, false, static_cast<int>(END - START)},
                          {END, true, true, false, 0},
                          {END + 1, false, true, true, 0}};
    for (const Case& c : cases) {
        now = c.now;
        EXPECT_EQ(DataWrapperCard::IsEventActive(), c.active) << c.now;
        EXPECT_EQ(DataWrapperCard::IsEventStarted(), c.started) << c.now;
        EXPECT_EQ(DataWrapperCard::IsEventEnded(), c.ended) << c.now;
        EXPECT_EQ(DataWrapperCard::GetEventTimeRemaining(), c.remaining) << c.now;
    }
}

TEST_F(CardCollection, AnEventTextThatDoesNotParseIsNeitherActiveNorEnded) {
    tables->assets["Config/ConfigCardCollectionEvent"] =
        R"({"eventStartDateTime":"soon","eventEndDateTime":"2025-01-20 23:59:59","levelUnlock":5})";
    Load();
    // Later than the readable end, 1,737,417,599, so the event can count as ended even though its
    // start is unreadable.
    now = 1'737'500'000;
    engine::LogCapture log;
    EXPECT_FALSE(DataWrapperCard::IsEventActive());
    EXPECT_TRUE(log.Contains("DataWrapperCard.IsEventActive: Invalid timestamps - start: 0, end: 1737417599"));
    EXPECT_TRUE(DataWrapperCard::IsEventEnded());
    // Now the start is readable and the end is not: the event is neither active nor ended, and no
    // time remains.
    tables->assets["Config/ConfigCardCollectionEvent"] = R"({"eventStartDateTime":"2025-01-10","eventEndDateTime":"x"})";
    Load();
    EXPECT_FALSE(DataWrapperCard::IsEventActive());
    EXPECT_FALSE(DataWrapperCard::IsEventEnded());
    EXPECT_EQ(DataWrapperCard::GetEventTimeRemaining(), 0);
}

TEST_F(CardCollection, TheEndOfTheEventWipesTheCollectionAndItsEndScreenIsOfferedOnce) {
    Load();
    // Two copies of each card complete set a and reach milestone 0, so the wipe has something to
    // clear in each list checked below.
    for (const char* id : {"a0", "a1", "a2", "a3"}) DataWrapperCard::AddCard(id, 2);
    DataWrapperCard::AddShard(9);
    DataWrapperCard::ClaimGlobalMilestoneReward(0);
    DataWrapperCard::MarkStartEventPopupAsShown();
    DataWrapperCard::MarkEndEventPopupAsShown();
    bus.Take();
    DataWrapperCard::ResetEventData();
    // The wipe is announced once as a whole, with no separate message for the shards.
    EXPECT_EQ(bus.Take(), (Lines{"OnDataChange"}));
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 0);
    EXPECT_EQ(DataWrapperCard::GetTotalUniqueCards(), 0);
    EXPECT_FALSE(DataWrapperCard::IsCardUnlocked("a0"));
    EXPECT_TRUE(State().completedSets.empty());
    EXPECT_EQ(State().lastExchangeShopResetDay, 0);
    EXPECT_FALSE(DataWrapperCard::HasShownStartEventPopup());
    EXPECT_TRUE(DataWrapperCard::HasShownEndEventPopup()) << "the wiped window does not offer its end again";
    // Two new cards reach milestone 0 again. The claim works because the wipe also emptied the
    // claimed list.
    DataWrapperCard::AddCard("a0", 1);
    DataWrapperCard::AddCard("a1", 1);
    DataWrapperCard::ClaimGlobalMilestoneReward(0);
    EXPECT_EQ(State().globalMilestonesClaimed, (std::vector<int>{0})) << "claimable again";
    // Marking the start is what clears the end mark; the wipe alone left it set.
    DataWrapperCard::MarkStartEventPopupAsShown();
    EXPECT_TRUE(DataWrapperCard::HasShownStartEventPopup());
    EXPECT_FALSE(DataWrapperCard::HasShownEndEventPopup()) << "the next window gets its own end screen";
}

}  // namespace
}  // namespace isle::events

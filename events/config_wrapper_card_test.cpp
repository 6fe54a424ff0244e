// The card tables: cards met once across sets, first rows winning, pack ids, shards for duplicates, and
// the two draws on a seeded random source.
#include "events/config_wrapper_card.h"

#include <gtest/gtest.h>

#include <set>

#include "events/card_fixture.h"

namespace isle::events {
namespace {
using Names = std::vector<std::string>;

// Checks the card tables' lookups and draws against the small tables of the shared fixture. A test
// may replace a table's text in the fixture's assets, but the change takes effect only at the next
// Load(). The draw tests seed the runtime's random source, either over several seeds to show that
// a rule holds for different orders, or with a seed searched for so that a chosen roll comes up.
struct CardRules : testing::CardFixture {};

TEST_F(CardRules, ACardInTwoSetsIsOneCardOfTheEarlierSet) {
    Load();
    // Set b also lists a0, yet the card keeps its one place from set a, so b adds only b0 and b1
    // here.
    EXPECT_EQ(Ids(ConfigWrapperCard::GetAllCards()), (Names{"a0", "a1", "a2", "a3", "b0", "b1"}));
    EXPECT_EQ(ConfigWrapperCard::GetSetIdForCard("a0"), "a");
    EXPECT_EQ(ConfigWrapperCard::GetSetIdForCard("b0"), "b");
    EXPECT_EQ(ConfigWrapperCard::GetSetIdForCard("zz"), std::nullopt);
    // The set's own list is not thinned out: a0 stays between b0 and b1 although set a claimed it
    // first.
    EXPECT_EQ(Ids(ConfigWrapperCard::GetCardsInSet("b")), (Names{"b0", "a0", "b1"}));
    EXPECT_TRUE(ConfigWrapperCard::GetCardsInSet("zz").empty());
    EXPECT_EQ(Ids(ConfigWrapperCard::GetCardsByRarity(3)), (Names{"b0", "b1"}));
    EXPECT_EQ(ConfigWrapperCard::GetCardCollectionLevelUnlock(), 6);
    EXPECT_EQ(ConfigWrapperCard::GetCardCollectionEventData()->eventNameKey, "ev");
}

TEST_F(CardRules, ARepeatedSetOrRuleRarityKeepsTheFirstRowAndLogsTheLater) {
    // The two rows share the id s but hold different cards, so finding only x below proves that
    // the later row's cards are skipped along with the row.
    tables->assets["Config/ConfigCardSets"] =
        R"([{"id":"s","cards":[{"id":"x","rarity":1}]},{"id":"s","cards":[{"id":"y","rarity":2}]}])";
    tables->assets["Config/ConfigCardExchangeRules"] = R"([{"rarity":1,"cost":3},{"rarity":1,"cost":9}])";
    engine::LogCapture log;
    Load();
    EXPECT_EQ(ConfigWrapperCard::GetAllCardSets().size(), 1u);
    EXPECT_EQ(Ids(ConfigWrapperCard::GetAllCards()), (Names{"x"}));
    EXPECT_EQ(ConfigWrapperCard::GetExchangeRule(1)->cost, 3);
    EXPECT_TRUE(log.Contains("set s is listed twice"));
    EXPECT_TRUE(log.Contains("rarity 1 has two exchange rules"));
}

TEST_F(CardRules, WithoutAnEventRecordTheCollectionOpensAtLevelFive) {
    // Neither text gives a readable record, so eventData stays reset and the level comes from
    // DEFAULT_LEVEL_UNLOCK, not from the fixture's 6.
    for (const char* text : {"", "not json"}) {
        tables->assets["Config/ConfigCardCollectionEvent"] = text;
        Load();
        EXPECT_EQ(ConfigWrapperCard::GetCardCollectionEventData(), nullptr) << text;
        EXPECT_EQ(ConfigWrapperCard::GetCardCollectionLevelUnlock(), 5) << text;
    }
}

TEST_F(CardRules, PackIdsNameTheirRarity) {
    Load();
    struct Case {
        std::string id;
        bool pack;
        int rarity;
    };
    // Being a pack and having a readable rarity are separate answers: card_pack_x is a pack, yet
    // its rarity is -1. Code that takes the rarity from an id has to allow for that. A blank
    // before the number does no harm.
    for (const Case& c : {Case{"card_pack_2", true, 2}, Case{"card_pack_x", true, -1}, Case{"pack_1", false, -1},
                          Case{"", false, -1}, Case{"card_pack_ 3", true, 3}}) {
        EXPECT_EQ(ConfigWrapperCard::IsCardExchangePack(c.id), c.pack) << c.id;
        EXPECT_EQ(ConfigWrapperCard::ExtractRarityFromPackId(c.id), c.rarity) << c.id;
    }
}

TEST_F(CardRules, ShardsForADuplicateAreTheRulesValueElseTheRaritysDefault) {
    Load();
    // Rules: rarity 0 pays 3, rarity 2 and the reward rule of rarity 4 pay 0.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 15}, {2, 0}, {3, 200}, {4, 0}, {5, 0}, {-1, 0}};
    // Rarities 1 and 3 have no rule and fall to the defaults 15 and 200, while rarity 2 shows that
    // a rule paying 0 is not overridden by the default 50.
    for (auto [rarity, shards] : cases) EXPECT_EQ(ConfigWrapperCard::GetShardFromDuplicate(rarity), shards) << rarity;
    // With the rules gone, the same rarities 0 and 2 now give the defaults 5 and 50, which shows
    // that the values above came from the rules.
    tables->assets["Config/ConfigCardExchangeRules"] = "[]";
    Load();
    EXPECT_EQ(ConfigWrapperCard::GetShardFromDuplicate(0), 5);
    EXPECT_EQ(ConfigWrapperCard::GetShardFromDuplicate(2), 50);
    const std::pair<int, int> counts[] = {{0, 5}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {-1, 1}};
    for (auto [stars, count] : counts) EXPECT_EQ(ConfigWrapperCard::GetDefaultCardCountForPack(stars), count) << stars;
}

TEST_F(CardRules, APlainPackDrawsDistinctCardsOfItsRarity) {
    Load();
    struct Case {
        int stars, count;
        // The size expected after the default count is filled in and cut to the pool; `logged` is
        // null where no message is checked.
        size_t drawn;
        const char* logged;
    };
    const Case cases[] = {
        {0, 0, 3, nullptr},  // five asked by default, three commons exist
        {0, 2, 2, nullptr},
        {1, 0, 1, nullptr},
        {2, 0, 0, "No cards found with rarity 2."},
        {4, 0, 0, "Invalid starCount 4. Must be between 0-3."},
        {-1, 3, 0, "Invalid starCount -1."},
    };
    for (const Case& c : cases) {
        // Several seeds give different pick orders, and the size, rarity and distinctness must
        // hold in all of them.
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            rt.random().Seed(seed);
            engine::LogCapture log;
            auto drawn = ConfigWrapperCard::OpenCardPack(c.stars, c.count);
            ASSERT_EQ(drawn.size(), c.drawn) << c.stars << " " << c.count;
            std::set<std::string> distinct;
            for (const auto& card : drawn) {
                EXPECT_EQ(card.rarity, c.stars);
                distinct.insert(card.id);
            }
            EXPECT_EQ(distinct.size(), drawn.size());
            if (c.logged) {
                EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
            }
        }
    }
    EXPECT_TRUE(ConfigWrapperCard::OpenCardPack(nullptr).empty());
    CardPackConfig pack{1, 1, "p", "k"};
    // a3 is the sole card of rarity 1, so the result is known without a seed.
    EXPECT_EQ(Ids(ConfigWrapperCard::OpenCardPack(&pack)), (Names{"a3"}));
}

// Load() is left out on purpose, so there is no instance for the draws to use.
TEST_F(CardRules, APlainPackBeforeTheTablesLoadIsEmptyAndLogged) {
    engine::LogCapture log;
    EXPECT_TRUE(ConfigWrapperCard::OpenCardPack(0, 0).empty());
    EXPECT_TRUE(log.Contains("Make sure LoadConfig() has been called."));
    EXPECT_TRUE(ConfigWrapperCard::OpenCardPackForExchange(nullptr).empty());
}

// The seed whose first draws are `sure` (a pick among `pool` cards) and then the roll `r` of 0..99.
uint64_t SeedRolling(int pool, int r) {
    // Copies the order in which OpenCardPackForExchange uses its random source: first the pick of
    // the sure card, then the roll. A change to that order there must be repeated here. The search
    // has no end for an `r` outside 0 to 99.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random mirror(seed);
        mirror.Range(0, pool);
        if (mirror.Range(0, 100) == r) return seed;
    }
}

TEST_F(CardRules, AnExchangeRollWalksTheRatesAndPastThemDrawsTheRulesOwnRarity) {
    Load();
    // Rates 60 on commons and 30 on legendaries (90 in all) for a rare pack: a roll of 90 or more is rare.
    CardExchangeRuleData rule;
    rule.rarity = 1;
    rule.randomCardCount = 1;
    rule.randomRates = {{0, 60}, {3, 30}};
    // The rolls sit on both sides of each border: 59 and 60 around the first sum, 89 and 90 around
    // the second.
    const std::pair<int, int> cases[] = {{0, 0}, {59, 0}, {60, 3}, {89, 3}, {90, 1}, {95, 1}, {99, 1}};
    for (auto [roll, rarity] : cases) {
        // The pool is 1 because a3 is the only card of the rule's rarity.
        rt.random().Seed(SeedRolling(1, roll));
        auto drawn = ConfigWrapperCard::OpenCardPackForExchange(&rule);
        ASSERT_EQ(drawn.size(), 2u) << roll;
        EXPECT_EQ(drawn[0].id, "a3");
        EXPECT_EQ(drawn[1].rarity, rarity) << roll;
    }
}

TEST_F(CardRules, AnExchangePackHasItsSureCardThenRollsWithoutRepeatsWhileThePoolLasts) {
    Load();
    CardExchangeRuleData noRates;
    noRates.rarity = 0;
    noRates.randomCardCount = 3;
    EXPECT_EQ(ConfigWrapperCard::OpenCardPackForExchange(&noRates).size(), 1u) << "no rates: the sure card alone";

    // Two legendaries and three rolls on them: two distinct, then the used set starts again.
    CardExchangeRuleData two;
    two.rarity = 3;
    two.randomCardCount = 3;
    two.randomRates = {{3, 100}};
    std::set<std::string> seenThird;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        rt.random().Seed(seed);
        auto drawn = ConfigWrapperCard::OpenCardPackForExchange(&two);
        ASSERT_EQ(drawn.size(), 4u);
        // The sure card and the first roll use up both b0 and b1. The second roll finds none left
        // and clears the record, and the third must then take the other card, so the draws differ
        // in pairs.
        EXPECT_NE(drawn[0].id, drawn[1].id);
        EXPECT_NE(drawn[2].id, drawn[3].id);
        for (const auto& c : drawn) EXPECT_EQ(c.rarity, 3);
        seenThird.insert(drawn[2].id);
    }
    EXPECT_EQ(seenThird.size(), 2u) << "after the clear either card may come again";

    // A rolled rarity without unused cards falls back to the rule's rarity.
    CardExchangeRuleData fallback;
    fallback.rarity = 0;
    fallback.randomCardCount = 2;
    fallback.randomRates = {{2, 100}};  // no epic card exists
    auto drawn = ConfigWrapperCard::OpenCardPackForExchange(&fallback);
    ASSERT_EQ(drawn.size(), 3u);
    std::set<std::string> ids;
    for (const auto& c : drawn) ids.insert(c.id);
    // Each roll asks for rarity 2, finds nothing and turns to rarity 0. The sure card and two
    // rolls without repeats thus take all three commons, whatever the random source gives.
    EXPECT_EQ(ids, (std::set<std::string>{"a0", "a1", "a2"}));

    CardExchangeRuleData none;
    none.rarity = 2;
    engine::LogCapture log;
    EXPECT_TRUE(ConfigWrapperCard::OpenCardPackForExchange(&none).empty());
    EXPECT_TRUE(log.Contains("No cards for guaranteed rarity 2."));
}

}  // namespace
}  // namespace isle::events

/*
 * Checks a new player's defaults, the saved JSON form of the record and how damaged or older text
 * is read back. Tests that look at time stamps first fix the clock, because the records stamp
 * themselves while being constructed. The JSON tests then write a record, or parse literal text,
 * and read it into a second object that already holds defaults. That starting state matters, since
 * a key that is missing or refused leaves the value already there.
 */
#include "data/save/game_data.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/time_manager.h"

namespace isle::data {
namespace {

using OJson = nlohmann::ordered_json;

// Has to be declared before the records under test and outlive them in the scope, so that their
// constructors read the fixed time.
struct ClockAt {
    explicit ClockAt(int now) { frame::TimeManager::State().unixTimeNow = now; }
    engine::Runtime runtime;  // made before the constructor body sets its clock
};

// The ordered JSON type keeps insertion order, so the result shows the order in which the keys
// were written, not a sorted one.
std::vector<std::string> Keys(const OJson& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(GameData, NewPlayer) {
    ClockAt clock(1'700'000'000);
    GameData d;
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.avatarId, "1");
    EXPECT_EQ(d.mapDataCount, 1);
    EXPECT_EQ(d.whaleVisitCount, 5);
    ASSERT_EQ(d.inventory.size(), 1u);
    EXPECT_EQ(d.inventory[0].id, "ss_000");
    EXPECT_EQ(d.inventory[0].countValue, 50);
    EXPECT_EQ(d.unlockCharacter, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(d.followingIds, std::vector<std::string>{frame::Constants::SpecialID::FRIEND_ID});
    EXPECT_EQ(d.followerIds, std::vector<std::string>{frame::Constants::SpecialID::FRIEND_ID});
    EXPECT_EQ(d.currentLevelStartTime, 1'700'000'000);
    EXPECT_EQ(d.eventPassState.currentLevel, 1);
    EXPECT_EQ(d.eventPassState.currentEventIndex, -1);
    EXPECT_TRUE(d.cardCollectionState.autoConvertDuplicate);

    EXPECT_EQ(d.randIndex, 0.0f);
    // 0.625 and 0.5 are exact in binary, so plain equality is enough. The first draw replaces the
    // 0, and the second is ignored because the value is no longer 0.
    d.InitializeRandIndex([] { return 0.625f; });
    EXPECT_EQ(d.randIndex, 0.625f);
    d.InitializeRandIndex([] { return 0.5f; });
    EXPECT_EQ(d.randIndex, 0.625f);
    GameData drawn;
    // The default source is random, so only its range can be checked.
    drawn.InitializeRandIndex();
    EXPECT_GE(drawn.randIndex, 0.0f);
    EXPECT_LE(drawn.randIndex, 1.0f);
}

TEST(GameData, KeysInDeclarationOrderWithoutDictionaries) {
    GameData d;
    // Gives the unsaved relations an entry, so their absence from the text and from the record
    // read back is not just the result of an empty map.
    d.relationships.emplace("u1", RelationshipData("u1", RelationshipType::Mutual));
    OJson j = d;
    // A saved field that is added, removed or moved in the record's JSON list needs the same
    // change here, as the comparison covers order as well as names.
    const std::vector<std::string> expected = {
        "level", "exp", "username", "avatarId", "accountId", "randIndex", "decorScore", "storyProgress",
        "whaleVisitCount", "whaleLastResetDay", "hasUnlockedSocial", "followingIds", "followerIds",
        "energyAddTimeStamp", "currentLevelStartTime", "currentLevelPlayTime", "unlockCharacter", "maps",
        "inventory", "storage", "fishs", "tutorials", "iapPackBought", "dialogs", "questsCompleted",
        "passiveTutorialCompleted", "isPlayingTutorial", "piggyBankState", "energyBankState", "wishingTreeState",
        "totalPlayTime", "dayPlayed", "firstDayTimeStamp", "mapDataCount", "randomQuest", "dailyQuestState",
        "dailyQuestCompleted", "hasReplaceCloudZone", "growthPackClaim", "sideQuestStates", "mapInitTimeStamps",
        "mapEventTimeEnd", "activeEvents", "eventPassState", "cardCollectionState", "hasCheat", "iapTransactionIds",
        "mailGifts"};
    EXPECT_EQ(Keys(j), expected);
    EXPECT_EQ(Keys(j["cardCollectionState"]),
              (std::vector<std::string>{"totalShard", "completedSets", "globalMilestonesClaimed",
                                        "autoConvertDuplicate", "hasShownStartEventPopup", "hasShownEndEventPopup",
                                        "exchangedRaritiesToday", "lastExchangeShopResetDay", "_cardKeys",
                                        "_cardValues", "_setProgressKeys", "_setProgressValues"}));
    // The count is an integer in memory but a quoted string in the text: 50 becomes "50".
    EXPECT_EQ(j["inventory"].dump(), R"([{"id":"ss_000","count":"50"}])");

    GameData back;
    ASSERT_TRUE(engine::ReadJson(j.dump(), back, "GameData"));
    EXPECT_TRUE(back.relationships.empty());
}

TEST(GameData, NewPlayerRoundTripsUnchanged) {
    ClockAt clock(1'700'000'123);
    GameData d;
    // 0.1 has no exact float value. Widened to double it would print as about 0.10000000149, so
    // the check below demands the short float form, which still reads back to the same float.
    d.randIndex = 0.1f;
    // The escaped bytes form a single four-byte UTF-8 character, so the round trip also covers
    // text beyond the three-byte range.
    d.username = "Ann \xF0\x9F\x8C\xB4";
    d.maps.push_back(std::make_shared<MapState>());
    d.maps[0]->id = 0;
    const std::string text = engine::WriteJson(d);
    EXPECT_NE(text.find("\"randIndex\":0.1,"), std::string::npos);
    GameData back;
    ASSERT_TRUE(engine::ReadJson(text, back, "GameData"));
    // Comparing the two texts covers all saved fields at once, without needing an equality
    // operator on the record.
    EXPECT_EQ(engine::WriteJson(back), text);
    EXPECT_EQ(back.randIndex, 0.1f);
}

TEST(GameData, OldSaveKeepsDefaultsAndIgnoresUnknownKeys) {
    ClockAt clock(50);
    GameData d;
    engine::LogCapture log;
    // An empty list that is present differs from a missing key: inventory loses its starting item,
    // while unlockCharacter keeps its default. The unknown key is skipped without a log line.
    ASSERT_TRUE(engine::ReadJson(R"({"level":12,"exp":40,"retiredField":[1,2],"inventory":[]})", d, "GameData"));
    EXPECT_EQ(d.level, 12);
    EXPECT_EQ(d.exp, 40);
    EXPECT_TRUE(d.inventory.empty());
    EXPECT_EQ(d.mapDataCount, 1);
    EXPECT_EQ(d.whaleVisitCount, 5);
    EXPECT_EQ(d.unlockCharacter, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(d.eventPassState.currentEventIndex, -1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(GameData, WrongTypedValuesKeepTheirDefaults) {
    GameData d;
    engine::LogCapture log;
    // A bad value costs only its own field. "seven" is no number and 99999999999 is above the int
    // maximum of 2147483647, so both fields stay at 1 with one log line each, while exp is still
    // read and the call succeeds.
    ASSERT_TRUE(engine::ReadJson(R"({"level":"seven","exp":5,"mapDataCount":99999999999})", d, "GameData"));
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.exp, 5);
    EXPECT_EQ(d.mapDataCount, 1);
    EXPECT_EQ(log.Count("GameData"), 2u);
    // Text that is cut off fails as a whole, and the record keeps what it held before the call.
    EXPECT_FALSE(engine::ReadJson("{\"level\":", d, "GameData"));
    EXPECT_EQ(d.exp, 5);
}

TEST(CardCollectionState, DictionariesTravelAsParallelLists) {
    ClockAt clock(77);
    CardCollectionState c;
    // The ids go in unsorted, which lets the checks below tell insertion order from alphabetical
    // order.
    for (const char* id : {"card_b", "card_a", "card_c"}) c.cards.Set(id, CardState(id));
    c.cards["card_a"].quantity = 3;
    c.setProgress.Set("set_1", SetProgressState("set_1"));
    OJson j = c;
    EXPECT_EQ(j["_cardKeys"], OJson::parse(R"(["card_b","card_a","card_c"])"));
    CardCollectionState back = j.get<CardCollectionState>();
    ASSERT_EQ(back.cards.Size(), 3u);
    EXPECT_EQ(back.cards.Find("card_a")->quantity, 3);
    // Nothing sets this time explicitly: the card's constructor took 77 from the clock, and the
    // value travelled through the JSON.
    EXPECT_EQ(back.cards.Find("card_c")->unlockTimestamp, 77);
    EXPECT_EQ(back.cards.begin()->first, "card_b");
    EXPECT_EQ(back.setProgress.Size(), 1u);
}

TEST(CardCollectionState, MismatchedListsLeaveThatDictionaryEmpty) {
    struct Case {
        const char* text;
        size_t cards;
        size_t sets;
        int quantityOfA;
    };
    // The first case has three keys against two values, so the cards are dropped while the
    // well-formed sets still load. In the second the key "a" comes twice and the later value wins,
    // leaving one card with quantity 2. A quantityOfA of -1 means there is no card "a" to look up.
    const Case cases[] = {
        {R"({"_cardKeys":["a","b","c"],"_cardValues":[{"cardId":"a"},{"cardId":"b"}],
             "_setProgressKeys":["s"],"_setProgressValues":[{"setId":"s"}]})", 0, 1, -1},
        {R"({"_cardKeys":["a","a"],"_cardValues":[{"quantity":1},{"quantity":2}]})", 1, 0, 2},
        {R"({"_cardKeys":[],"_cardValues":[]})", 0, 0, -1},
    };
    for (const Case& c : cases) {
        CardCollectionState s = OJson::parse(c.text).get<CardCollectionState>();
        EXPECT_EQ(s.cards.Size(), c.cards) << c.text;
        EXPECT_EQ(s.setProgress.Size(), c.sets) << c.text;
        if (c.quantityOfA >= 0) {
            EXPECT_EQ(s.cards.Find("a")->quantity, c.quantityOfA);
        }
    }
}

TEST(PlayerStates, ConstructorsAndClockStamps) {
    ClockAt clock(900);
    RelationshipData r("u9", RelationshipType::Blocked);
    EXPECT_EQ(r.followTime, 900);
    EXPECT_EQ(r.lastInteractionTime, 900);
    EXPECT_EQ(static_cast<int>(RelationshipType::Following), 1);
    EXPECT_EQ(static_cast<int>(RelationshipType::Blocked), 4);
    CardState card("c1");
    EXPECT_EQ(card.level, 1);
    EXPECT_EQ(card.quantity, 0);
    EXPECT_EQ(card.unlockTimestamp, 900);
    EXPECT_EQ(EventPassQuestElementState("e").requirementID, "");
    EXPECT_EQ(SideQuestState{}.currentMilestone, 1);
}

}  // namespace
}  // namespace isle::data

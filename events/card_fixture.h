// Test fixture of the card rules and the card collection: the state wrappers' fixture with small card
// tables of the test's own, the card messages journalled, the saves and their flag recorded and a
// seeded random source.
#pragma once
#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"

namespace isle::events::testing {

struct CardFixture : data::testing::StateWrapperFixture {
    ConfigWrapperCard cardConfig;
    DataWrapperCard cards;
    std::vector<bool> saveFlags;  // includeMap of each save asked

    // Set "a": a0 a1 a2 common, a3 rare; set "b": b0 and b1 legendary, and a0 again. Rule 0 a card rule paying
    // 3 a duplicate, rule 2 a card rule of a rarity without cards, rule 4 a reward rule; milestones at 2 and 4
    // distinct cards.
    static constexpr const char* SETS = R"([
        {"id":"a","setType":0,"cards":[{"id":"a0","rarity":0},{"id":"a1","rarity":0},{"id":"a2","rarity":0},
                                       {"id":"a3","rarity":1}]},
        {"id":"b","setType":2,"cards":[{"id":"b0","rarity":3},{"id":"a0","rarity":0},{"id":"b1","rarity":3}]}])";
    static constexpr const char* RULES = R"([
        {"rarity":0,"cost":10,"duplicateToShard":3,"reward":{"id":"ss_003","count":"7"},"randomCardCount":2,
         "randomRates":[{"rarity":0,"rate":100}]},
        {"rarity":2,"cost":5,"randomCardCount":1},
        {"rarity":4,"cost":40,"randomRewards":[{"id":"ss_001","minCount":1,"maxCount":3},{"id":"m_01","minCount":0,"maxCount":0}]}])";
    static constexpr const char* MILESTONES = R"([
        {"cardCountRequired":2,"rewards":[{"id":"ss_001","count":"5"}]},{"cardCountRequired":4,"rewards":[]}])";
    static constexpr const char* EVENT =
        R"({"eventStartDateTime":"2025-01-10","eventEndDateTime":"2025-01-20 23:59:59","eventNameKey":"ev","levelUnlock":6})";

    CardFixture() {
        tables->assets["Config/ConfigCardSets"] = SETS;
        tables->assets["Config/ConfigCardExchangeRules"] = RULES;
        tables->assets["Config/ConfigCardCollectionMilestones"] = MILESTONES;
        tables->assets["Config/ConfigCardCollectionEvent"] = EVENT;
        // Counts the saves and still makes them, through the game's own save.
        data::DataLinks::Get().SaveData = [this, save = data::DataLinks::Get().SaveData](bool includeMap) {
            ++saves;
            saveFlags.push_back(includeMap);
            if (save) save(includeMap);
        };
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        using T = frame::QenMessageType;
        for (T t : {T::OnCardReceived, T::OnCardUnlocked, T::OnCardConverted, T::OnEssenceChanged, T::OnSetCompleted,
                    T::OnMilestoneClaimed, T::OnSetCompletionRewardClaimed, T::OnCardExchanged})
            mm->AddSubscriber(t, &bus);
        rt.random().Seed(7);
        now = 1'767'225'600;  // 2026-01-01: day 0 would read as "never reset"
    }

    // Loads the card tables as they stand now over the game's own, and the collection over the record.
    void Load() {
        Start();
        cardConfig.LoadConfig(data::MakeFakeSource(tables));
        cards.Initialize(gameData);
        bus.Take();
        saves = 0;
        saveFlags.clear();
    }
    data::CardCollectionState& State() { return gameData->cardCollectionState; }
    // Owns `copies` of a card without a message.
    void Own(const std::string& id, int copies) {
        data::CardState card(id);
        card.quantity = copies;
        State().cards.Set(id, card);
    }
    static std::vector<std::string> Ids(const std::vector<CardData>& cards) {
        std::vector<std::string> out;
        for (const auto& c : cards) out.push_back(c.id);
        return out;
    }
};

}  // namespace isle::events::testing

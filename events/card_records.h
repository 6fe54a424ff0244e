// The card collection's design records: cards, sets with their completion reward, the global milestones,
// the exchange rules of each rarity and the event's window, as the tables and the event record hold them.
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/json_record.h"

namespace isle::events {

enum class CardRarity : int { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Mythic = 4 };
enum class CardSetType : int { Permanent = 0, Seasonal = 1, Event = 2 };

struct CardData {
    std::string id;
    int rarity = 0;
};
ISLE_JSON_RECORD(CardData, id, rarity)

struct SetCompletionRewardData {
    std::vector<data::CountObject> rewards;
};
ISLE_JSON_RECORD(SetCompletionRewardData, rewards)

struct CardSetData {
    std::string id;
    int setType = 0;
    std::vector<CardData> cards;
    SetCompletionRewardData completionReward;
};
ISLE_JSON_RECORD(CardSetData, id, setType, cards, completionReward)

struct GlobalMilestoneData {
    int cardCountRequired = 0;
    std::vector<data::CountObject> rewards;
};
ISLE_JSON_RECORD(GlobalMilestoneData, cardCountRequired, rewards)

struct RarityRate {
    int rarity = 0;
    int rate = 0;
};
ISLE_JSON_RECORD(RarityRate, rarity, rate)

struct RewardRange {
    std::string id;
    int minCount = 0;
    int maxCount = 0;
};
ISLE_JSON_RECORD(RewardRange, id, minCount, maxCount)

struct CardExchangeRuleData {
    int rarity = 0;
    int cost = 0;
    int cardCount = 0;
    int duplicateToShard = 0;
    data::CountObject reward;
    int randomCardCount = 0;
    std::vector<RarityRate> randomRates;
    std::vector<RewardRange> randomRewards;
    // A reward rule's pack holds items rolled from its ranges instead of cards.
    bool IsRewardRule() const { return !randomRewards.empty(); }
};
ISLE_JSON_RECORD(CardExchangeRuleData, rarity, cost, cardCount, duplicateToShard, reward, randomCardCount, randomRates,
                 randomRewards)

struct CardPackConfig {
    int starCount = 0;
    int cardCount = 0;
    std::string packId;
    std::string packNameKey;
};
ISLE_JSON_RECORD(CardPackConfig, starCount, cardCount, packId, packNameKey)

struct CardCollectionEventData {
    std::string eventStartDateTime;
    std::string eventEndDateTime;
    std::string eventNameKey;
    int levelUnlock = 0;
};
ISLE_JSON_RECORD(CardCollectionEventData, eventStartDateTime, eventEndDateTime, eventNameKey, levelUnlock)

}  // namespace isle::events

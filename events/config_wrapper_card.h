// The card collection's design tables: sets and their cards, exchange rules by rarity, the global
// milestones and the event record (remote, else shipped), with the lookups every card view uses and the
// two draws that turn a pack into cards on the runtime's random source.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "events/card_records.h"

namespace isle::events {

class ConfigWrapperCard : public data::ConfigWrapperInstance<ConfigWrapperCard> {
public:
    static constexpr const char* LOG = "ConfigWrapperCard";
    static constexpr int DEFAULT_LEVEL_UNLOCK = 5;

    std::vector<CardSetData> cardSetDatas;
    std::vector<CardExchangeRuleData> cardExchangeRuleDatas;
    std::vector<GlobalMilestoneData> globalMilestones;
    std::optional<CardCollectionEventData> eventData;
    std::vector<CardData> cardDatas;  // each card once, in the order first met

    void LoadConfig(const data::ConfigSource& source) override;

    static const CardData* GetCardData(const std::string& cardId);
    static const CardSetData* GetCardSetData(const std::string& setId);
    static std::vector<CardData> GetCardsInSet(const std::string& setId);
    static std::vector<CardSetData> GetAllCardSets();
    static std::vector<CardData> GetAllCards();
    static std::optional<std::string> GetSetIdForCard(const std::string& cardId);
    static const CardExchangeRuleData* GetExchangeRule(int rarity);
    static std::vector<GlobalMilestoneData> GetAllGlobalMilestones();
    static bool IsCardExchangePack(const std::string& rewardId);
    static int ExtractRarityFromPackId(const std::string& packId);
    static const CardCollectionEventData* GetCardCollectionEventData();
    static int GetCardCollectionLevelUnlock();
    static int GetShardFromDuplicate(int rarity);
    static std::vector<CardData> GetCardsByRarity(int rarity);
    static int GetDefaultCardCountForPack(int starCount);
    static std::vector<CardData> OpenCardPack(int starCount, int cardCount);
    static std::vector<CardData> OpenCardPack(const CardPackConfig* packConfig);
    static std::vector<CardData> OpenCardPackForExchange(const CardExchangeRuleData* rule);

private:
    std::unordered_map<std::string, size_t> cards_;     // card id to its place in cardDatas
    std::unordered_map<std::string, size_t> cardSets_;  // set id to its place in cardSetDatas
    std::unordered_map<int, size_t> exchangeRules_;     // rarity to its place in cardExchangeRuleDatas
};

}  // namespace isle::events

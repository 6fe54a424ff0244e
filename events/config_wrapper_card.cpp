// Loading of the card tables, their lookups and the pack draws.
#include "events/config_wrapper_card.h"

#include <algorithm>

#include "data/config/config_loader.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/popup/popup_gift_services.h"

namespace isle::events {
namespace {
// Fills the card tables from a config source, answers lookups on them and draws cards for packs.
// LoadConfig must run first: it registers the instance that the static methods reach through
// Self(), and without it they return null, an empty result or a default. Rows live in vectors, and
// the maps hold places in those vectors, so both are rebuilt together on a load. The draws work on
// copies of the rows and take their randomness from the current runtime, so a seed fixes their
// outcome.
ConfigWrapperCard* Self() { return ConfigWrapperCard::Instance(); }

// The upper bound is left out of the range, so the result is a valid place in a list of `count`
// items. The count must be above zero, which the callers ensure by testing for an empty list
// first.
int RandomIndex(size_t count) { return engine::Runtime::Current().random().Range(0, static_cast<int>(count)); }

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The cards of `rarity` whose id is not among `used`, in table order.
std::vector<CardData> Unused(int rarity, const std::vector<std::string>& used) {
    std::vector<CardData> out;
    // GetCardsByRarity returns copies, so moving cards out of them leaves the loaded table
    // untouched.
    for (auto& c : ConfigWrapperCard::GetCardsByRarity(rarity))
        if (!Contains(used, c.id)) out.push_back(std::move(c));
    return out;
}
}  // namespace

// Everything is emptied before reading, so a second load replaces the first instead of adding to
// it. Pointers handed out by the lookups before a reload must not be used after it.
void ConfigWrapperCard::LoadConfig(const data::ConfigSource& source) {
    SetInstance();
    cardSetDatas.clear();
    cardExchangeRuleDatas.clear();
    cardDatas.clear();
    cards_.clear();
    cardSets_.clear();
    exchangeRules_.clear();
    eventData.reset();

    // A repeated set id or rule rarity is a table fault: the first row stands, the later one is left out.
    for (auto& set : data::LoadTable<CardSetData>(source, "ConfigCardSets")) {
        if (cardSets_.count(set.id)) {
            engine::Log::Error(LOG, "ConfigWrapperCard: set " + set.id + " is listed twice; the later row is skipped");
            continue;
        }
        // The size before the push is the place the row is about to take: the first set gets 0,
        // the second 1. The index must therefore be written before the push_back below.
        cardSets_[set.id] = cardSetDatas.size();
        for (const auto& card : set.cards) {
            // A card listed by several sets enters cardDatas once, with the data of its first
            // listing. Each set still keeps its own full card list, so GetCardsInSet shows the
            // shared card in both.
            if (cards_.count(card.id)) continue;
            cards_[card.id] = cardDatas.size();
            cardDatas.push_back(card);
        }
        // The move comes last because the id and the cards of the row are still read above.
        cardSetDatas.push_back(std::move(set));
    }
    for (auto& rule : data::LoadTable<CardExchangeRuleData>(source, "ConfigCardExchangeRules")) {
        if (exchangeRules_.count(rule.rarity)) {
            engine::Log::Error(LOG, "ConfigWrapperCard: rarity " + std::to_string(rule.rarity) +
                                        " has two exchange rules; the later row is skipped");
            continue;
        }
        exchangeRules_[rule.rarity] = cardExchangeRuleDatas.size();
        cardExchangeRuleDatas.push_back(std::move(rule));
    }
    globalMilestones = data::LoadTable<GlobalMilestoneData>(source, "ConfigCardCollectionMilestones");

    CardCollectionEventData event;
    if (data::ReadObjectWithFallback(source, "ConfigCardCollectionEvent", "Config/ConfigCardCollectionEvent", event,
                                     false)) {
        eventData = std::move(event);
        engine::Log::Info(LOG, "eventData: " + eventData->eventNameKey);
    }
}

// The pointer leads into cardDatas and stays good only until that vector changes, so callers that
// keep a card across a reload need a copy.
const CardData* ConfigWrapperCard::GetCardData(const std::string& cardId) {
    auto* self = Self();
    if (!self) return nullptr;
    auto it = self->cards_.find(cardId);
    return it == self->cards_.end() ? nullptr : &self->cardDatas[it->second];
}

const CardSetData* ConfigWrapperCard::GetCardSetData(const std::string& setId) {
    auto* self = Self();
    if (!self) return nullptr;
    auto it = self->cardSets_.find(setId);
    return it == self->cardSets_.end() ? nullptr : &self->cardSetDatas[it->second];
}

std::vector<CardData> ConfigWrapperCard::GetCardsInSet(const std::string& setId) {
    const CardSetData* set = GetCardSetData(setId);
    return set ? set->cards : std::vector<CardData>{};
}

std::vector<CardSetData> ConfigWrapperCard::GetAllCardSets() {
    auto* self = Self();
    return self ? self->cardSetDatas : std::vector<CardSetData>{};
}

std::vector<CardData> ConfigWrapperCard::GetAllCards() {
    auto* self = Self();
    return self ? self->cardDatas : std::vector<CardData>{};
}

// Sets are searched in table order, so a card shared by two sets is reported as belonging to the
// earlier one.
std::optional<std::string> ConfigWrapperCard::GetSetIdForCard(const std::string& cardId) {
    auto* self = Self();
    if (!self) return std::nullopt;
    for (const auto& set : self->cardSetDatas)
        for (const auto& card : set.cards)
            if (card.id == cardId) return set.id;
    return std::nullopt;
}

const CardExchangeRuleData* ConfigWrapperCard::GetExchangeRule(int rarity) {
    auto* self = Self();
    if (!self) return nullptr;
    auto it = self->exchangeRules_.find(rarity);
    return it == self->exchangeRules_.end() ? nullptr : &self->cardExchangeRuleDatas[it->second];
}

std::vector<GlobalMilestoneData> ConfigWrapperCard::GetAllGlobalMilestones() {
    auto* self = Self();
    return self ? self->globalMilestones : std::vector<GlobalMilestoneData>{};
}

bool ConfigWrapperCard::IsCardExchangePack(const std::string& rewardId) {
    return frame::CardCollectionServices::IsCardExchangePack(rewardId);
}

int ConfigWrapperCard::ExtractRarityFromPackId(const std::string& packId) {
    return frame::CardCollectionServices::ExtractRarityFromPackId(packId);
}

const CardCollectionEventData* ConfigWrapperCard::GetCardCollectionEventData() {
    auto* self = Self();
    return self && self->eventData ? &*self->eventData : nullptr;
}

int ConfigWrapperCard::GetCardCollectionLevelUnlock() {
    const CardCollectionEventData* event = GetCardCollectionEventData();
    return event ? event->levelUnlock : DEFAULT_LEVEL_UNLOCK;
}

int ConfigWrapperCard::GetShardFromDuplicate(int rarity) {
    // A rule decides even when it pays 0; the defaults serve only rarities without a rule. With no
    // rules loaded, rarity 2 gives 50 and rarity 4 gives 0.
    if (const CardExchangeRuleData* rule = GetExchangeRule(rarity)) return rule->duplicateToShard;
    static constexpr int BY_RARITY[] = {5, 15, 50, 200};
    return rarity >= 0 && rarity < 4 ? BY_RARITY[rarity] : 0;
}

std::vector<CardData> ConfigWrapperCard::GetCardsByRarity(int rarity) {
    std::vector<CardData> out;
    if (auto* self = Self())
        for (const auto& c : self->cardDatas)
            if (c.rarity == rarity) out.push_back(c);
    return out;
}

int ConfigWrapperCard::GetDefaultCardCountForPack(int starCount) {
    static constexpr int BY_STARS[] = {5, 3, 2, 1};
    return starCount >= 0 && starCount < 4 ? BY_STARS[starCount] : 1;
}

// Draws without replacement among the cards of one rarity. A count of zero or less asks for the
// default of that star count, and a count above the pool size is cut to it: star 0 asks for 5, but
// three such cards yield 3.
std::vector<CardData> ConfigWrapperCard::OpenCardPack(int starCount, int cardCount) {
    auto* self = Self();
    if (!self) {
        engine::Log::Error(LOG, "ConfigWrapperCard: Instance or cardDatas is null! Make sure LoadConfig() has been called.");
        return {};
    }
    if (starCount < 0 || starCount > 3) {
        engine::Log::Warn(LOG, "ConfigWrapperCard: Invalid starCount " + std::to_string(starCount) + ". Must be between 0-3.");
        return {};
    }
    std::vector<CardData> pool = GetCardsByRarity(starCount);
    if (pool.empty()) {
        engine::Log::Warn(LOG, "ConfigWrapperCard: No cards found with rarity " + std::to_string(starCount) + ".");
        return {};
    }
    if (cardCount <= 0) cardCount = GetDefaultCardCountForPack(starCount);
    std::vector<CardData> out;
    const size_t n = std::min(static_cast<size_t>(cardCount), pool.size());
    for (size_t i = 0; i < n; ++i) {
        const auto pick = static_cast<size_t>(RandomIndex(pool.size()));
        out.push_back(std::move(pool[pick]));
        // Erasing the picked entry prevents a repeat and also removes the slot just emptied by the
        // move. As n never exceeds the starting size, the pool still has a card at each pick.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return out;
}

std::vector<CardData> ConfigWrapperCard::OpenCardPack(const CardPackConfig* packConfig) {
    if (!packConfig) {
        engine::Log::Error(LOG, "ConfigWrapperCard: packConfig is null!");
        return {};
    }
    return OpenCardPack(packConfig->starCount, packConfig->cardCount);
}

// Gives one card of the rule's own rarity for certain, then up to randomCardCount rolled cards.
// The result is empty only when there is no instance, no rule or no card of that rarity.
std::vector<CardData> ConfigWrapperCard::OpenCardPackForExchange(const CardExchangeRuleData* rule) {
    if (!Self() || !rule) return {};
    std::vector<std::string> used;
    std::vector<CardData> sure = GetCardsByRarity(rule->rarity);
    if (sure.empty()) {
        engine::Log::Warn(LOG, "ConfigWrapperCard: No cards for guaranteed rarity " + std::to_string(rule->rarity) + ".");
        return {};
    }
    std::vector<CardData> out{sure[static_cast<size_t>(RandomIndex(sure.size()))]};
    used.push_back(out.back().id);
    // Without rates the pack is the sure card alone, whatever randomCardCount says.
    if (rule->randomRates.empty()) return out;
    for (int roll = 0; roll < rule->randomCardCount; ++roll) {
        const int r = engine::Runtime::Current().random().Range(0, 100);
        // Rates are summed as the list is walked, and the first sum above the roll wins. With 60
        // for rarity 0 and 30 for rarity 3, a roll of 59 gives 0, 60 to 89 give 3, and 90 or more
        // passes both and keeps the rule's own rarity.
        int rarity = rule->rarity, sum = 0;
        for (const auto& rate : rule->randomRates) {
            sum += rate.rate;
            if (r < sum) {
                rarity = rate.rarity;
                break;
            }
        }
        std::vector<CardData> candidates = Unused(rarity, used);
        if (candidates.empty()) candidates = Unused(rule->rarity, used);
        if (candidates.empty()) {
            // Each card of the rule's rarity has been drawn by now, so the record starts afresh
            // and repeats become possible. It forgets cards of other rarities too, which may then
            // also come again.
            used.clear();
            candidates = GetCardsByRarity(rule->rarity);
        }
        if (candidates.empty()) continue;
        out.push_back(candidates[static_cast<size_t>(RandomIndex(candidates.size()))]);
        used.push_back(out.back().id);
    }
    return out;
}

}  // namespace isle::events

// The card collection's operations over the saved record.
//
// Index: shorthands · queries · cards and sets · shards · milestones · exchange day · packs · event window
#include "events/data_wrapper_card.h"

#include <algorithm>
#include <limits>

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "events/config_wrapper_card.h"
#include "frame/utils.h"

namespace isle::events {
namespace {
using frame::Message;
using frame::QenMessageType;
// Reads and changes the card collection inside the saved game data, following the rules in
// ConfigWrapperCard. The operations hold no state of their own: those that touch the record fetch
// it through State() and back out when there is no game data. A typical change edits the record
// first, then sends its own message, then OnDataChange, then calls the save hook, so a listener
// reads the new values. Operations nest, so one call can send several such groups: a paid card
// exchange runs RemoveShard, then AddCard for each drawn card, then its own closing group.
constexpr const char* LOG = DataWrapperCard::LOG;

// ---- shorthands --------------------------------------------------------------------------------------

void Save() {
    // An unset hook means nothing is written. The argument false leaves the islands' map out of
    // the save, since nothing here touches it.
    if (auto& save = data::DataLinks::Get().SaveData) save(false);
}
void Send(Message m) { data::wrapper::Send(std::move(m)); }
void DataChanged() { Send(Message(QenMessageType::OnDataChange)); }
// Null while there is no game data, so test it before use. Otherwise it points into the live
// record, and a write through it changes the player's data at once.
data::CardCollectionState* State() { return DataWrapperCard::GetCardCollectionState(); }

template <class T>
bool Has(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::string When(int timestamp) { return frame::Utils::ConvertFromUnixTime(timestamp).ToString(); }

std::string RuleMissing(int rarity) {
    return "DataWrapperCard: Exchange rule not found for rarity " + std::to_string(rarity);
}

// The bonus item a card rule grants with its pack.
void AddBonus(const CardExchangeRuleData& rule) {
    // An empty id or a count of zero or less means the rule has no bonus.
    if (!rule.reward.id.empty() && rule.reward.countValue > 0)
        data::DataWrapperItem::AddItem(rule.reward.id, rule.reward.countValue);
}

// One amount from each range, both ends included; ranges that roll 0 or have no id give nothing.
std::vector<data::CountObject> RollRanges(const CardExchangeRuleData& rule) {
    std::vector<data::CountObject> out;
    for (const auto& range : rule.randomRewards) {
        // Range leaves its upper bound out, hence the + 1: a range of 1 to 3 calls Range(1, 4) and
        // gives 1, 2 or 3. The roll comes before the id check, so a range without an id still uses
        // up one random number; swapping the two would change what a given seed yields.
        const int amount = engine::Runtime::Current().random().Range(range.minCount, range.maxCount + 1);
        if (amount > 0 && !range.id.empty()) out.emplace_back(range.id, amount);
    }
    return out;
}

// Draws a card rule's pack and adds each card once; none when the rule is missing or the draw is empty.
DataWrapperCard::Cards DrawAndAdd(int targetRarity, bool addBonus, bool markExchanged, const CardExchangeRuleData*& rule) {
    // The rule found is also handed back through the reference parameter, null when there is none.
    rule = ConfigWrapperCard::GetExchangeRule(targetRarity);
    if (!rule) {
        engine::Log::Error(LOG, RuleMissing(targetRarity));
        return std::nullopt;
    }
    // An engaged but empty result says the rule holds items instead of cards. It differs from
    // nullopt, which stands for a failed draw and makes ExchangeCardAndGetCards return the price.
    if (rule->IsRewardRule()) return std::vector<CardData>{};
    std::vector<CardData> cards = ConfigWrapperCard::OpenCardPackForExchange(rule);
    // This exit comes before the first AddCard, so an empty draw leaves the collection as it was
    // and a caller that has charged shards can return the whole price.
    if (cards.empty()) {
        engine::Log::Warn(LOG, "DataWrapperCard: No cards available to receive");
        return std::nullopt;
    }
    // Each AddCard sends its own messages and saves, so a pack of three is three complete
    // additions before the pack's OnCardExchanged goes out.
    for (const auto& card : cards) DataWrapperCard::AddCard(card.id, 1);
    if (addBonus) AddBonus(*rule);
    // Marked before the message, so a listener that reacts to OnCardExchanged already finds the
    // rarity used.
    if (markExchanged) DataWrapperCard::MarkRarityAsExchanged(targetRarity);
    Send(Message(QenMessageType::OnCardExchanged, targetRarity, static_cast<int>(cards.size())));
    DataChanged();
    Save();
    return cards;
}
}  // namespace

// ---- queries -----------------------------------------------------------------------------------------

data::CardCollectionState* DataWrapperCard::GetCardCollectionState() {
    data::GameData* d = Data();
    return d ? &d->cardCollectionState : nullptr;
}

// Null without game data and for a card that has no entry yet. Code that writes through the
// pointer has to announce and save the change itself.
data::CardState* DataWrapperCard::GetCardState(const std::string& cardId) {
    auto* s = State();
    if (!s) return nullptr;
    return s->cards.Find(cardId);
}

int DataWrapperCard::GetCardQuantity(const std::string& cardId) {
    const data::CardState* c = GetCardState(cardId);
    return c ? c->quantity : 0;
}

// Judged by the copies held, so an entry with a quantity of 0 would still count as locked.
bool DataWrapperCard::IsCardUnlocked(const std::string& cardId) { return GetCardQuantity(cardId) > 0; }

int DataWrapperCard::GetTotalShard() {
    auto* s = State();
    return s ? s->totalShard : 0;
}

int DataWrapperCard::GetTotalUniqueCards() {
    auto* s = State();
    if (!s) return 0;
    int n = 0;
    // Counts cards and not copies: four copies of one card add 1.
    for (const auto& [id, card] : s->cards)
        if (card.quantity > 0) ++n;
    return n;
}

data::SetProgressState* DataWrapperCard::GetSetProgress(const std::string& setId) {
    auto* s = State();
    if (!s || !ConfigWrapperCard::GetCardSetData(setId)) return nullptr;
    // The entry is built on first request by counting the owned cards. Passing false keeps a query
    // from sending OnDataChange or saving; the new entry is written with the next save.
    if (!s->setProgress.Contains(setId)) UpdateSetProgress(setId, false);
    return s->setProgress.Find(setId);
}

float DataWrapperCard::GetSetCompletionPercentage(const std::string& setId) {
    const CardSetData* set = ConfigWrapperCard::GetCardSetData(setId);
    if (!set || set->cards.empty()) return 0;
    const data::SetProgressState* p = GetSetProgress(setId);
    // A fraction from 0 to 1: one owned card of three gives about 0.333. The casts matter, since
    // integer division would give 0 until the set is complete, and the empty set has left above
    // because it would divide by zero.
    return p ? static_cast<float>(p->collectedCount) / static_cast<float>(set->cards.size()) : 0;
}

// Whole days since the Unix epoch, so the day turns at midnight UTC. 1,728,086,399 gives day
// 20,000 and one second later gives 20,001.
int DataWrapperCard::GetCurrentDay() { return data::wrapper::Now() / SECONDS_PER_DAY; }

bool DataWrapperCard::IsRarityExchangedToday(int rarity) {
    // The rollover runs before the list is read, or yesterday's marks would still count. This
    // query can therefore change the record and save.
    CheckAndResetExchangeShop();
    auto* s = State();
    return s && Has(s->exchangedRaritiesToday, rarity);
}

bool DataWrapperCard::HasShownStartEventPopup() {
    auto* s = State();
    return s && s->hasShownStartEventPopup;
}

bool DataWrapperCard::HasShownEndEventPopup() {
    auto* s = State();
    return s && s->hasShownEndEventPopup;
}

bool DataWrapperCard::HasClaimableGlobalMilestone() {
    auto* s = State();
    if (!s) return false;
    const int owned = GetTotalUniqueCards();
    const auto milestones = ConfigWrapperCard::GetAllGlobalMilestones();
    // A claim is stored as the milestone's position in the config list, so reordering that list or
    // inserting into it would attach old claims to other milestones.
    for (size_t i = 0; i < milestones.size(); ++i)
        if (owned >= milestones[i].cardCountRequired && !Has(s->globalMilestonesClaimed, static_cast<int>(i))) return true;
    return false;
}

// ---- cards and sets ----------------------------------------------------------------------------------

void DataWrapperCard::AddCard(const std::string& cardId, int quantity) {
    if (cardId.empty() || quantity <= 0) {
        engine::Log::Warn(LOG, "DataWrapperCard: Invalid cardId or quantity. cardId=" + cardId +
                                   ", quantity=" + std::to_string(quantity));
        return;
    }
    if (!ConfigWrapperCard::GetCardData(cardId)) {
        engine::Log::Error(LOG, "DataWrapperCard: Card data not found for cardId=" + cardId);
        return;
    }
    auto* s = State();
    if (!s) return;
    // New means that the record has no entry for the card. Repeat copies skip the timestamp, the
    // set update and OnCardUnlocked.
    const bool isNew = !s->cards.Contains(cardId);
    data::CardState& card = isNew ? s->cards.Set(cardId, data::CardState(cardId)) : *s->cards.Find(cardId);
    // The copy must be counted before UpdateSetProgress runs, because that method recounts the set
    // through IsCardUnlocked and would miss a card still at 0.
    card.quantity += quantity;
    if (isNew) {
        card.unlockTimestamp = data::wrapper::Now();
        // With true, a change in the set sends its own OnDataChange and saves here, ahead of the
        // card's messages. Listeners hear OnSetCompleted, if the card completes the set, before
        // OnCardUnlocked and OnCardReceived.
        if (auto setId = ConfigWrapperCard::GetSetIdForCard(cardId)) UpdateSetProgress(*setId, true);
        Send(Message(QenMessageType::OnCardUnlocked, cardId));
    }
    Send(Message(QenMessageType::OnCardReceived, cardId, quantity));
    DataChanged();
    Save();
}

// Recounts the set from the owned cards instead of adding one, so repeated calls give the same
// count and a missing entry can be filled in at any time. The entry, the count and the completed
// list each raise the changed flag; without one of them nothing is announced as data or saved.
void DataWrapperCard::UpdateSetProgress(const std::string& setId, bool shouldSave) {
    const CardSetData* set = setId.empty() ? nullptr : ConfigWrapperCard::GetCardSetData(setId);
    auto* s = State();
    if (!set || !s) return;
    bool changed = false;
    if (!s->setProgress.Contains(setId)) {
        s->setProgress.Set(setId, data::SetProgressState(setId));
        changed = true;
    }
    data::SetProgressState& progress = *s->setProgress.Find(setId);
    int owned = 0;
    for (const auto& card : set->cards)
        if (IsCardUnlocked(card.id)) ++owned;
    if (owned != progress.collectedCount) {
        progress.collectedCount = owned;
        changed = true;
    }
    // A complete set is announced on each call until its reward is claimed, while completedSets
    // takes the id once. The message does not depend on shouldSave, so even the quiet call from
    // GetSetProgress can send it.
    if (owned >= static_cast<int>(set->cards.size()) && !progress.hasClaimedCompletionReward) {
        if (!Has(s->completedSets, setId)) {
            s->completedSets.push_back(setId);
            changed = true;
        }
        Send(Message(QenMessageType::OnSetCompleted, setId));
    }
    if (changed && shouldSave) {
        DataChanged();
        Save();
    }
}

void DataWrapperCard::ConvertDuplicateToEssence(const std::string& cardId, int quantity) {
    if (cardId.empty()) {
        engine::Log::Warn(LOG, "DataWrapperCard: Invalid cardId for convert");
        return;
    }
    data::CardState* card = GetCardState(cardId);
    if (!card) {
        engine::Log::Warn(LOG, "DataWrapperCard: Card not found: " + cardId);
        return;
    }
    const CardData* data = ConfigWrapperCard::GetCardData(cardId);
    if (!data) return;
    // One copy always stays. With four copies there are three duplicates; with a single copy there
    // are none, and the check below refuses the call.
    const int duplicates = card->quantity - 1;
    // Only -1 means all duplicates. Other negative amounts fall through to the refusal.
    if (quantity == -1) quantity = duplicates;
    // More than the duplicates would take the last copy (or more) away: refused like no duplicate at all.
    if (quantity <= 0 || quantity > duplicates) {
        engine::Log::Warn(LOG, "DataWrapperCard: No duplicate to convert for card: " + cardId);
        return;
    }
    const int shards = quantity * ConfigWrapperCard::GetShardFromDuplicate(data->rarity);
    // Copies are taken off before AddShard, since that call already announces and saves: a save
    // made there must not hold both the new shards and the converted copies. For three duplicates
    // at 5 each, AddShard(15) sends its two messages first and OnCardConverted follows.
    card->quantity -= quantity;
    AddShard(shards);
    Send(Message(QenMessageType::OnCardConverted, cardId, quantity, shards));
    DataChanged();
    Save();
}

void DataWrapperCard::ClaimSetCompletionReward(const std::string& setId) {
    const CardSetData* set = ConfigWrapperCard::GetCardSetData(setId);
    auto* s = State();
    if (!set || !s) return;
    data::SetProgressState* progress = s->setProgress.Find(setId);
    if (!progress) return;
    if (progress->hasClaimedCompletionReward) {
        engine::Log::Warn(LOG, "DataWrapperCard: Completion reward already claimed for set " + setId);
        return;
    }
    // Relies on the stored count, which UpdateSetProgress keeps in step with the owned cards.
    if (progress->collectedCount < static_cast<int>(set->cards.size())) {
        engine::Log::Warn(LOG, "DataWrapperCard: Set " + setId + " not completed yet");
        return;
    }
    // The flag blocks a second claim and also stops UpdateSetProgress from announcing the set as
    // completed again.
    progress->hasClaimedCompletionReward = true;
    Send(Message(QenMessageType::OnSetCompletionRewardClaimed, setId));
    DataChanged();
    Save();
}

// ---- shards ------------------------------------------------------------------------------------------

namespace {
// Shared ending for the shard changes, so they announce alike. The message carries the new
// balance, not the difference.
void ShardsChanged(const data::CardCollectionState& s) {
    Send(Message(QenMessageType::OnEssenceChanged, -1, s.totalShard));
    DataChanged();
    Save();
}
}  // namespace

void DataWrapperCard::AddShard(int amount) {
    auto* s = State();
    if (amount <= 0 || !s) return;
    // Compared by subtraction, because the sum itself could overflow. At 2,147,483,640 shards,
    // adding 10 stops at 2,147,483,647.
    s->totalShard = s->totalShard > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max()
                                                                             : s->totalShard + amount;
    ShardsChanged(*s);
}

// True means the amount is covered, so zero or less succeeds without a change or a message. A
// refusal takes nothing: asking 21 of a balance of 20 leaves 20.
bool DataWrapperCard::RemoveShard(int amount) {
    if (amount <= 0) return true;
    auto* s = State();
    if (!s || s->totalShard < amount) return false;
    s->totalShard -= amount;
    ShardsChanged(*s);
    return true;
}

void DataWrapperCard::SetTotalShard(int totalAmount) {
    auto* s = State();
    if (!s) return;
    // A negative total is stored as 0, which keeps the balance from going below zero here as well.
    s->totalShard = std::max(0, totalAmount);
    ShardsChanged(*s);
}

// ---- milestones --------------------------------------------------------------------------------------

void DataWrapperCard::ClaimGlobalMilestoneReward(int milestoneIndex) {
    const auto milestones = ConfigWrapperCard::GetAllGlobalMilestones();
    auto* s = State();
    if (!s || milestoneIndex < 0 || milestoneIndex >= static_cast<int>(milestones.size())) return;
    const std::string index = std::to_string(milestoneIndex);
    if (Has(s->globalMilestonesClaimed, milestoneIndex)) {
        engine::Log::Warn(LOG, "DataWrapperCard: Global milestone " + index + " already claimed");
        return;
    }
    const GlobalMilestoneData& m = milestones[static_cast<size_t>(milestoneIndex)];
    const int owned = GetTotalUniqueCards();
    if (owned < m.cardCountRequired) {
        engine::Log::Warn(LOG, "DataWrapperCard: Global milestone " + index + " not reached. Required: " +
                                   std::to_string(m.cardCountRequired) + ", Have: " + std::to_string(owned));
        return;
    }
    // The claimed and reached checks above must stay ahead of this loop, since AddItem hands out
    // the rewards at once. The call below then records the claim, announces it and saves.
    for (const auto& r : m.rewards) data::DataWrapperItem::AddItem(r.id, r.countValue);
    MarkGlobalMilestoneAsClaimed(milestoneIndex);
}

// Records the claim without checking the card count and without giving rewards. A repeated index
// is ignored silently, so the list holds each index once.
void DataWrapperCard::MarkGlobalMilestoneAsClaimed(int milestoneIndex) {
    auto* s = State();
    if (!s || Has(s->globalMilestonesClaimed, milestoneIndex)) return;
    s->globalMilestonesClaimed.push_back(milestoneIndex);
    Send(Message(QenMessageType::OnMilestoneClaimed, milestoneIndex));
    DataChanged();
    Save();
}

// ---- exchange day ------------------------------------------------------------------------------------

void DataWrapperCard::CheckAndResetExchangeShop() {
    auto* s = State();
    if (!s) return;
    const int day = GetCurrentDay();
    // A stored day of 0 means no check has run yet and always starts a day. Using >= keeps the
    // marks when the clock steps back: with 20,000 stored, day 19,999 changes nothing, and 20,001
    // clears the list.
    if (s->lastExchangeShopResetDay != 0 && s->lastExchangeShopResetDay >= day) return;
    s->exchangedRaritiesToday.clear();
    s->lastExchangeShopResetDay = day;
    Save();
}

// Does not roll the day over itself. The day's check has to come first, because it clears marks
// made before it.
void DataWrapperCard::MarkRarityAsExchanged(int rarity) {
    auto* s = State();
    if (!s || Has(s->exchangedRaritiesToday, rarity)) return;
    s->exchangedRaritiesToday.push_back(rarity);
    Save();
}

// ---- packs -------------------------------------------------------------------------------------------

bool DataWrapperCard::ExchangeCard(int targetRarity) {
    // A reward rule yields an engaged but empty list, so it counts as no exchange here, just like
    // a failure.
    auto cards = ExchangeCardAndGetCards(targetRarity);
    return cards && !cards->empty();
}

DataWrapperCard::Cards DataWrapperCard::ExchangeCardAndGetCards(int targetRarity) {
    const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(targetRarity);
    if (!rule) {
        engine::Log::Error(LOG, RuleMissing(targetRarity));
        return std::nullopt;
    }
    // Tested before the price is taken, so a rule meant for ExchangeRewardPack costs nothing here.
    if (rule->IsRewardRule()) return std::vector<CardData>{};
    const int cost = rule->cost;
    if (cost > 0 && !RemoveShard(cost)) {
        engine::Log::Warn(LOG, "DataWrapperCard: Not enough shard for exchange. Required: " + std::to_string(cost));
        return std::nullopt;
    }
    // The price is already paid, so the bonus is given and the rarity marked for the day.
    Cards cards = DrawAndAdd(targetRarity, true, true, rule);
    if (!cards && cost > 0) AddShard(cost);  // nothing drawn: the shards come back
    return cards;
}

DataWrapperCard::Items DataWrapperCard::ExchangeRewardPack(int targetRarity) {
    const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(targetRarity);
    if (!rule) {
        engine::Log::Error(LOG, RuleMissing(targetRarity));
        return std::nullopt;
    }
    if (!rule->IsRewardRule()) return std::nullopt;
    if (rule->cost > 0 && !RemoveShard(rule->cost)) {
        engine::Log::Warn(LOG, "DataWrapperCard: Not enough shard for exchange. Required: " + std::to_string(rule->cost));
        return std::nullopt;
    }
    // The rolled items are only returned, not added to the player's items: the caller has to grant
    // them. The shards and the day's mark are already spent by then.
    auto items = RollRanges(*rule);
    MarkRarityAsExchanged(targetRarity);
    Send(Message(QenMessageType::OnCardExchanged, targetRarity, 0));
    DataChanged();
    Save();
    return items;
}

// Given free of charge: the bonus is added, but no shards are taken and the rarity stays open for
// the day's exchange.
DataWrapperCard::Cards DataWrapperCard::OpenCardExchangePackAsReward(int targetRarity) {
    const CardExchangeRuleData* rule = nullptr;
    return DrawAndAdd(targetRarity, true, false, rule);
}

// For a price the caller has already taken. Nothing is refunded here, so on nullopt returning the
// shards is up to the caller.
DataWrapperCard::Cards DataWrapperCard::OpenCardExchangePackAfterShardDeducted(int targetRarity, bool skipReward) {
    const CardExchangeRuleData* rule = nullptr;
    return DrawAndAdd(targetRarity, !skipReward, true, rule);
}

DataWrapperCard::Items DataWrapperCard::OpenRewardPackAsReward(int targetRarity) {
    const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(targetRarity);
    if (!rule) {
        engine::Log::Error(LOG, RuleMissing(targetRarity));
        return std::nullopt;
    }
    if (!rule->IsRewardRule()) return std::nullopt;
    auto items = RollRanges(*rule);
    // Unlike ExchangeRewardPack, the items are added here and no price or mark applies, so a
    // caller that adds the returned list would grant them twice.
    for (const auto& item : items) data::DataWrapperItem::AddItem(item.id, item.countValue);
    Send(Message(QenMessageType::OnCardExchanged, targetRarity, 0));
    DataChanged();
    Save();
    return items;
}

// ---- event window ------------------------------------------------------------------------------------

int DataWrapperCard::ToTimestamp(const std::string& text) {
    if (text.empty()) return 0;
    const frame::DateTime when = frame::Utils::ToDateTimeForEventPass(text, '-', ':', ',');
    if (when == frame::DateTime::MinValue()) return 0;
    const int64_t seconds = when.UnixMilliseconds() / 1000;
    // Results must fit a positive int, which ends in January 2038. A later date, or one at or
    // before the epoch, is logged and becomes 0, which callers read as no date.
    if (seconds <= 0 || seconds > std::numeric_limits<int>::max()) {
        engine::Log::Error(LOG, "DataWrapperCard: Failed to convert datetime string: " + text);
        return 0;
    }
    return static_cast<int>(seconds);
}

int DataWrapperCard::GetEventStartTimestamp() {
    const CardCollectionEventData* e = ConfigWrapperCard::GetCardCollectionEventData();
    return e ? ToTimestamp(e->eventStartDateTime) : 0;
}

int DataWrapperCard::GetEventEndTimestamp() {
    const CardCollectionEventData* e = ConfigWrapperCard::GetCardCollectionEventData();
    return e ? ToTimestamp(e->eventEndDateTime) : 0;
}

bool DataWrapperCard::IsEventActive() {
    const int start = GetEventStartTimestamp(), end = GetEventEndTimestamp();
    if (start <= 0 || end <= 0) {
        engine::Log::Warn(LOG, "DataWrapperCard.IsEventActive: Invalid timestamps - start: " + std::to_string(start) +
                                   ", end: " + std::to_string(end));
        return false;
    }
    const int now = data::wrapper::Now();
    // Both ends belong to the window, so the event still runs during its last second.
    if (start <= now && now <= end) return true;
    engine::Log::Info(LOG, "DataWrapperCard.IsEventActive: Event not active - Current: " + std::to_string(now) + " (" +
                               When(now) + "), Start: " + std::to_string(start) + " (" + When(start) +
                               "), End: " + std::to_string(end) + " (" + When(end) + ")");
    return false;
}

bool DataWrapperCard::IsEventStarted() {
    const int start = GetEventStartTimestamp();
    // Stays true after the event is over; it says nothing about the end.
    return start > 0 && data::wrapper::Now() >= start;
}

bool DataWrapperCard::IsEventEnded() {
    const int end = GetEventEndTimestamp();
    // Strictly after the end, to match the inclusive window above. Without a readable end the
    // event never counts as ended.
    return end > 0 && end < data::wrapper::Now();
}

int DataWrapperCard::GetEventTimeRemaining() {
    const int end = GetEventEndTimestamp();
    // Measured to the end whether or not the event has begun, so before the start it also includes
    // the wait.
    return end > 0 ? std::max(0, end - data::wrapper::Now()) : 0;
}

void DataWrapperCard::MarkStartEventPopupAsShown() {
    auto* s = State();
    // A repeated call must leave here, or it would clear the end mark of the same window again.
    if (!s || s->hasShownStartEventPopup) return;
    s->hasShownStartEventPopup = true;
    // A new window's start: its end screen is still to come.
    s->hasShownEndEventPopup = false;
    Save();
}

void DataWrapperCard::MarkEndEventPopupAsShown() {
    auto* s = State();
    if (!s || s->hasShownEndEventPopup) return;
    s->hasShownEndEventPopup = true;
    Save();
}

void DataWrapperCard::ResetEventData() {
    auto* s = State();
    if (!s) return;
    s->cards.Clear();
    s->setProgress.Clear();
    s->completedSets.clear();
    s->globalMilestonesClaimed.clear();
    // Set directly and not through SetTotalShard, so the wipe sends a single OnDataChange and no
    // OnEssenceChanged.
    s->totalShard = 0;
    // The end screen stays marked, so an ended window that was wiped does not offer its end again.
    s->hasShownStartEventPopup = false;
    s->exchangedRaritiesToday.clear();
    // Back to 0, so the next check treats its day as the first.
    s->lastExchangeShopResetDay = 0;
    DataChanged();
    Save();
}

}  // namespace isle::events

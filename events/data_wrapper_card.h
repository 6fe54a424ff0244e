// The player's card collection inside the saved data: cards and their copies, shards, set progress,
// milestone claims, the daily exchange marks and the event's popup flags; and whether the event's window
// is open on the server-corrected clock. Every change is announced on the bus and marks the save dirty.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "events/card_records.h"

namespace isle::events {

class DataWrapperCard : public data::StateWrapper<DataWrapperCard> {
public:
    static constexpr const char* LOG = "DataWrapperCard";
    static constexpr int SECONDS_PER_DAY = 86'400;
    using Cards = std::optional<std::vector<CardData>>;
    using Items = std::optional<std::vector<data::CountObject>>;

    // ---- queries ----
    static data::CardCollectionState* GetCardCollectionState();
    static data::CardState* GetCardState(const std::string& cardId);
    static int GetCardQuantity(const std::string& cardId);
    static bool IsCardUnlocked(const std::string& cardId);
    static int GetTotalShard();
    static int GetTotalUniqueCards();
    static int GetTotalUniqueCardsCount() { return GetTotalUniqueCards(); }
    static data::SetProgressState* GetSetProgress(const std::string& setId);
    static float GetSetCompletionPercentage(const std::string& setId);
    static int GetCurrentDay();
    static bool IsRarityExchangedToday(int rarity);
    static int GetEventStartTimestamp();
    static int GetEventEndTimestamp();
    static bool IsEventActive();
    static bool IsEventStarted();
    static bool IsEventEnded();
    static int GetEventTimeRemaining();
    static bool HasShownStartEventPopup();
    static bool HasShownEndEventPopup();
    // A reached milestone not yet claimed.
    static bool HasClaimableGlobalMilestone();

    // ---- changes ----
    static void AddCard(const std::string& cardId, int quantity);
    static void UpdateSetProgress(const std::string& setId, bool shouldSave);
    static void ConvertDuplicateToEssence(const std::string& cardId, int quantity);
    static void AddShard(int amount);
    static bool RemoveShard(int amount);
    static void SetTotalShard(int totalAmount);
    static void ClaimSetCompletionReward(const std::string& setId);
    static void ClaimGlobalMilestoneReward(int milestoneIndex);
    static void MarkGlobalMilestoneAsClaimed(int milestoneIndex);
    static void CheckAndResetExchangeShop();
    static void MarkRarityAsExchanged(int rarity);
    static bool ExchangeCard(int targetRarity);
    static Cards ExchangeCardAndGetCards(int targetRarity);
    static Items ExchangeRewardPack(int targetRarity);
    static Cards OpenCardExchangePackAsReward(int targetRarity);
    static Cards OpenCardExchangePackAfterShardDeducted(int targetRarity, bool skipReward);
    // Rolls the pack's items and adds them: the reward popup shows them and adds nothing more.
    static Items OpenRewardPackAsReward(int targetRarity);
    static void MarkStartEventPopupAsShown();
    static void MarkEndEventPopupAsShown();
    static void ResetEventData();
    static void CheckGlobalMilestones() {}

    // The Unix seconds of an event text, 0 when it is empty or unreadable.
    static int ToTimestamp(const std::string& text);
};

}  // namespace isle::events

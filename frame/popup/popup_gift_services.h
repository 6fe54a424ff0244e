// What the reward popup calls of the data layer and of later subsystems: per-runtime hooks the game
// fills at start-up (data operations, sound, analytics, fly-outs, the map camera, the card album), and
// recording fakes fill in tests. An unset hook is skipped.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/runtime.h"

namespace isle::frame {

// One reward of a list: an item id and an amount.
struct GiftReward {
    std::string id;
    int amount = 0;
    bool operator==(const GiftReward&) const = default;
};

struct PopupGiftServices {
    // DataWrapperItem::AddItem: counted items, and decorations as stored instances of their own.
    std::function<void(const std::string& id, int amount)> AddItem;
    // DataController::SaveData(includeMap).
    std::function<void(bool includeMap)> SaveData;
    // AudioManager::PlaySfx(clip).
    std::function<void(const std::string& clip)> PlaySfx;
    // FirebaseServiceController::LogRefillEnergy(source): the "energy_refill" event.
    std::function<void(const std::string& source)> LogRefillEnergy;
    // ItemProp.Spawn: reward icons flying to the HUD, from a transform or from a point of the overlay.
    std::function<void(const std::string& itemId, int amount, engine::GameObject& spawn, bool isOverlay)> SpawnFromTransform;
    std::function<void(const std::string& itemId, int amount, engine::Vec2 spawnPos, bool isOverlay)> SpawnFromPoint;
    // The map camera's WorldToOverlay.
    std::function<engine::Vec3(engine::Vec3 world)> WorldToOverlay;

    static PopupGiftServices& Get() { return engine::Runtime::Current().Get<PopupGiftServices>(); }
};

// The card tables and card data operations the popup uses, and the album's card tile.
struct CardCollectionServices {
    struct CardData {
        int rarity = 0;
    };
    struct ExchangeRule {
        bool hasRandomRewards = false;  // opens as a reward pack, else as a card pack
    };

    std::function<std::optional<CardData>(const std::string& cardId)> GetCardData;
    std::function<std::optional<ExchangeRule>(int rarity)> GetExchangeRule;
    // Draw and add the pack's contents; nothing when the pack cannot be opened.
    std::function<std::optional<std::vector<GiftReward>>(int rarity)> OpenRewardPackAsReward;
    // The drawn cards' ids (an empty id stands for a card without a record).
    std::function<std::optional<std::vector<std::string>>(int rarity)> OpenCardExchangePackAsReward;
    std::function<std::optional<std::vector<std::string>>(int rarity, bool skipReward)>
        OpenCardExchangePackAfterShardDeducted;
    // CardCollectionCardElement.Init on a card tile.
    std::function<void(engine::GameObject& tile, const std::string& cardId, std::function<void()> onCardClicked,
                       bool isEnableQuantity)>
        InitCardElement;

    static constexpr const char* PACK_PREFIX = "card_pack_";
    // The card tables' rules on pack ids: "card_pack_" and the rarity after it (-1 when not an integer).
    static bool IsCardExchangePack(const std::string& rewardId);
    static int ExtractRarityFromPackId(const std::string& packId);

    static CardCollectionServices& Get() { return engine::Runtime::Current().Get<CardCollectionServices>(); }
};

}  // namespace isle::frame

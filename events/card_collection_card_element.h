// The card tile every card view draws: name, art or locked art, the name plate of the set's kind, the
// rarity border and stars, the copies held and the badges; and the unlock animation of a new card.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui_widgets.h"
#include "events/card_records.h"

namespace isle::events {

class CardCollectionCardElement : public engine::Clonable<CardCollectionCardElement> {
public:
    static constexpr const char* LOG = "CardCollectionCardElement";
    static constexpr int STARS = 5;

    engine::Ref<engine::Image> imgCardIcon;
    engine::Ref<engine::Image> imgRarityBorder;
    std::vector<engine::Sprite> rarityBorders;
    engine::Ref<engine::Image> imgBgName;
    engine::Ref<engine::Text> txtCardName;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::Button> btnCard;
    engine::Ref<engine::GameObject> newBadge;
    engine::Ref<engine::GameObject> duplicateBadge;
    std::vector<engine::Ref<engine::GameObject>> starObjects;
    std::optional<engine::Sprite> lockedCardIconSprite;
    std::vector<engine::Sprite> bgNameSprites;  // by the set's kind
    std::optional<engine::Sprite> lockedBgNameSprite;
    std::optional<engine::Sprite> lockedStarSprite;
    std::optional<engine::Sprite> normalStarSprite;

    std::string cardId;
    std::function<void(const std::string& cardId)> onCardClicked;
    std::optional<CardData> cardData;
    bool isEnableQuantity = true;

    CardCollectionCardElement() = default;
    // A copy finds its own parts by their names below it.
    CardCollectionCardElement(const CardCollectionCardElement& o);

    void Init(const std::string& cardId, std::function<void(const std::string&)> onCardClicked, bool isEnableQuantity);
    void Refresh() { UpdateUI(); }
    void UpdateUI();
    void PlayUnlockAnimation();
    // Which of `rarityBorders` a rarity takes: 0 up to Epic, then one more per rarity.
    static int BorderIndex(int rarity) { return rarity <= 2 ? 0 : rarity - 2; }

    // The tile's parts and this component on `tile` (a bare tile of a template gets them here).
    static CardCollectionCardElement* Build(engine::GameObject& tile);
    // The tile's element, built when the tile has none.
    static CardCollectionCardElement& On(engine::GameObject& tile);

private:
    void FindParts();
};

}  // namespace isle::events

// Card tile.
#include "events/card_collection_card_element.h"

#include "engine/log.h"
#include "engine/tween.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::events {
namespace {
using engine::GameObject;
// Child paths shared by Build, which creates the objects, and FindParts, which looks them up.
// Renaming one here changes both, but "Name", "Stars" and the "Star" prefix are also spelled out
// in Build and must be kept in step by hand.
constexpr const char* ICON = "Icon";
constexpr const char* BORDER = "Border";
constexpr const char* NAME_PLATE = "NamePlate";
constexpr const char* NAME = "NamePlate/Name";
constexpr const char* QUANTITY = "Quantity";
constexpr const char* NEW_BADGE = "NewBadge";
constexpr const char* DUPLICATE_BADGE = "DuplicateBadge";
constexpr const char* STAR = "Stars/Star";

engine::Sprite Picture(const std::string& key, engine::Vec2 size = {64, 64}) { return {key, size}; }

template <class T>
void Find(GameObject& root, engine::Ref<T>& part, const std::string& path) {
    // A missing child, or one without the component, leaves the reference empty, so code that
    // draws a part tests it first.
    GameObject* go = engine::FindBelow(root, path);
    part = go ? go->GetComponent<T>() : nullptr;
}

void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

// Part references are left out because they would point into the source tile. The card id, card
// data and click handler are left out too, so UpdateUI does nothing on a copy until Init gives it
// a card. A new setting that copies should keep has to be added to this list.
CardCollectionCardElement::CardCollectionCardElement(const CardCollectionCardElement& o)
    : Clonable(o),
      rarityBorders(o.rarityBorders),
      lockedCardIconSprite(o.lockedCardIconSprite),
      bgNameSprites(o.bgNameSprites),
      lockedBgNameSprite(o.lockedBgNameSprite),
      lockedStarSprite(o.lockedStarSprite),
      normalStarSprite(o.normalStarSprite),
      isEnableQuantity(o.isEnableQuantity) {}

// Fills only the references that are still empty, so parts assigned beforehand are kept and
// calling it before each use is cheap once all are found.
void CardCollectionCardElement::FindParts() {
    GameObject& root = gameObject();
    if (!imgCardIcon) Find(root, imgCardIcon, ICON);
    if (!imgRarityBorder) Find(root, imgRarityBorder, BORDER);
    if (!imgBgName) Find(root, imgBgName, NAME_PLATE);
    if (!txtCardName) Find(root, txtCardName, NAME);
    if (!txtQuantity) Find(root, txtQuantity, QUANTITY);
    if (!btnCard) btnCard = root.GetComponent<engine::Button>();
    if (!newBadge) newBadge = engine::FindBelow(root, NEW_BADGE);
    if (!duplicateBadge) duplicateBadge = engine::FindBelow(root, DUPLICATE_BADGE);
    // Looks for Stars/Star0 to Stars/Star4. A missing star is skipped, so a position in
    // starObjects counts the stars found, and the search runs again only while the list is empty.
    if (starObjects.empty())
        for (int i = 0; i < STARS; ++i)
            if (GameObject* star = engine::FindBelow(root, STAR + std::to_string(i))) starObjects.emplace_back(star);
}

// Binds the tile to a card and redraws it; it can be called again to reuse the tile for another
// card. An id without config data is logged and the redraw is skipped.
void CardCollectionCardElement::Init(const std::string& id, std::function<void(const std::string&)> onClicked,
                                     bool enableQuantity) {
    FindParts();
    cardId = id;
    onCardClicked = std::move(onClicked);
    isEnableQuantity = enableQuantity;
    const CardData* data = ConfigWrapperCard::GetCardData(id);
    if (!data) {
        engine::Log::Error(LOG, "CardCollectionCardElement: Card data not found for " + id);
        return;
    }
    // Kept as the tile's own copy, so Refresh can redraw without looking the card up again.
    // Ownership and quantity are read anew on each redraw.
    cardData = *data;
    UpdateUI();
    if (auto* button = btnCard.get()) {
        // Without this a reused tile would call the handler once per Init on a single click. It
        // also drops listeners that other code added to the button.
        button->onClick.RemoveAllListeners();
        // The listener reads the id and handler at click time through the reference, so it follows
        // whatever the tile shows then and does nothing if the element is gone.
        engine::Ref<CardCollectionCardElement> self(this);
        button->onClick.AddListener([self] {
            if (auto* e = self.get(); e && e->onCardClicked) e->onCardClicked(e->cardId);
        });
    }
}

void CardCollectionCardElement::UpdateUI() {
    if (!cardData) return;
    FindParts();
    const bool owned = DataWrapperCard::IsCardUnlocked(cardId);
    if (auto* name = txtCardName.get()) name->SetText(frame::GameUtils::GetTranslateText("name_" + cardId));

    // A card not owned shows the locked picture only when one is set; without it the real art is
    // requested, as for an owned card.
    if (owned || !lockedCardIconSprite) {
        engine::Ref<CardCollectionCardElement> self(this);
        // Remembers which card the request was for, because cardId may have changed by the time
        // the sprite arrives. A request that yields no sprite leaves the current icon in place.
        const std::string id = cardId;
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
            sprites->GetCardSprite(id, [self, id](std::optional<engine::Sprite> s) {
                // A tile drawn again for another card keeps the newer card's art.
                if (auto* e = self.get(); e && e->cardId == id && s)
                    if (auto* icon = e->imgCardIcon.get()) icon->SetSprite(std::move(s));
            });
    } else if (auto* icon = imgCardIcon.get()) {
        icon->SetSprite(lockedCardIconSprite);
    }

    if (auto* plate = imgBgName.get()) {
        // Stays empty when the card belongs to no set, when the set has no data (kind -1) or when
        // the kind has no plate. With the three plates from Build, an owned card of kind 1 takes
        // the second plate and kind 3 takes none.
        std::optional<engine::Sprite> sprite;
        if (auto setId = ConfigWrapperCard::GetSetIdForCard(cardId)) {
            const CardSetData* set = ConfigWrapperCard::GetCardSetData(*setId);
            const int kind = set ? set->setType : -1;
            if (!owned) sprite = lockedBgNameSprite;
            else if (kind >= 0 && kind < static_cast<int>(bgNameSprites.size()))
                sprite = bgNameSprites[static_cast<size_t>(kind)];
        }
        if (sprite) plate->SetSprite(sprite);
        // The name label sits below the plate, so hiding the plate hides the name as well.
        plate->gameObject().SetActive(sprite.has_value());
    }

    const int rarity = cardData->rarity;
    // Rarities 0 to 2 share border 0, rarity 3 takes 1 and rarity 4 takes 2. An index beyond the
    // list leaves the border image as it was.
    const int border = BorderIndex(rarity);
    if (auto* img = imgRarityBorder.get(); img && border >= 0 && border < static_cast<int>(rarityBorders.size()))
        img->SetSprite(rarityBorders[static_cast<size_t>(border)]);

    for (size_t i = 0; i < starObjects.size(); ++i) {
        GameObject* star = starObjects[i].get();
        if (!star) continue;
        // Rarity counts from 0, so rarity 0 shows one star and rarity 4 shows all five.
        const bool shown = static_cast<int>(i) < rarity + 1;
        star->SetActive(shown);
        if (!shown) continue;
        if (auto* img = star->GetComponent<engine::Image>()) {
            if (owned) img->SetSprite(normalStarSprite);
            else if (lockedStarSprite) img->SetSprite(lockedStarSprite);
        }
    }

    const int copies = DataWrapperCard::GetCardQuantity(cardId);
    if (auto* q = txtQuantity.get()) {
        // Two copies read "x2"; with one or none the label is emptied and hidden. isEnableQuantity
        // has no part in this and gates only the duplicate badge below.
        q->SetText(copies > 1 ? "x" + std::to_string(copies) : "");
        q->gameObject().SetActive(copies > 1);
    }
    Show(duplicateBadge.get(), copies > 1 && isEnableQuantity);
}

void CardCollectionCardElement::PlayUnlockAnimation() {
    FindParts();
    if (auto* icon = imgCardIcon.get()) {
        GameObject& art = icon->gameObject();
        // Starts from nothing so the tween has something to grow. The art grows from 0 to 0.5
        // seconds and the badge from 0.2 to 0.5, so both finish together.
        art.transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(art, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    }
    if (GameObject* badge = newBadge.get()) {
        // Only the scale changes here; whether the badge is active is left to the caller, and
        // Build creates it inactive.
        badge->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*badge, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetDelay(0.2f);
    }
}

// Adds children without checking for existing ones, so a second call on the same tile would
// duplicate them; On makes that check first.
CardCollectionCardElement* CardCollectionCardElement::Build(GameObject& tile) {
    auto part = [](const char* name, GameObject* parent, engine::Vec2 size) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        return go;
    };
    if (!tile.GetComponent<engine::RectTransform>()) tile.AddComponent<engine::RectTransform>()->sizeDelta = {180, 260};
    part(BORDER, &tile, {180, 260})->AddComponent<engine::Image>();
    part(ICON, &tile, {150, 200})->AddComponent<engine::Image>();
    GameObject* plate = part(NAME_PLATE, &tile, {170, 44});
    plate->transform().localPosition = {0, -105, 0};
    plate->AddComponent<engine::Image>();
    part("Name", plate, {160, 40})->AddComponent<engine::Text>()->fontSize = 22;
    GameObject* quantity = part(QUANTITY, &tile, {70, 36});
    quantity->transform().localPosition = {60, 110, 0};
    quantity->AddComponent<engine::Text>()->fontSize = 24;
    for (const char* badge : {NEW_BADGE, DUPLICATE_BADGE}) {
        GameObject* b = part(badge, &tile, {40, 40});
        b->transform().localPosition = {-70, 110, 0};
        b->AddComponent<engine::Image>()->SetSprite(Picture(std::string("UI/Cards/") + badge));
        // Badges start hidden. UpdateUI switches the duplicate badge but never the new badge.
        b->SetActive(false);
    }
    GameObject* stars = part("Stars", &tile, {170, 30});
    stars->transform().localPosition = {0, -75, 0};
    for (int i = 0; i < STARS; ++i) {
        GameObject* star = part(("Star" + std::to_string(i)).c_str(), stars, {28, 28});
        // Centres the row on the middle star: the five offsets are -60, -30, 0, 30 and 60.
        star->transform().localPosition = {static_cast<float>(i - 2) * 30, 0, 0};
        star->AddComponent<engine::Image>();
    }
    if (!tile.GetComponent<engine::Button>()) tile.AddComponent<engine::Button>();
    auto* e = tile.AddComponent<CardCollectionCardElement>();
    // Three borders cover BorderIndex results 0 to 2, which means rarities up to 4.
    for (int i = 0; i < 3; ++i) e->rarityBorders.push_back(Picture("UI/Cards/cardBorder_" + std::to_string(i), {180, 260}));
    for (int i = 0; i < 3; ++i) e->bgNameSprites.push_back(Picture("UI/Cards/cardNamePlate_" + std::to_string(i), {170, 44}));
    e->lockedCardIconSprite = Picture("UI/Cards/cardLocked", {150, 200});
    e->lockedBgNameSprite = Picture("UI/Cards/cardNamePlateLocked", {170, 44});
    e->lockedStarSprite = Picture("UI/Cards/cardStarLocked", {28, 28});
    e->normalStarSprite = Picture("UI/Cards/cardStar", {28, 28});
    return e;
}

// Repeated calls return the same element, so views can call this each time they fill a tile.
CardCollectionCardElement& CardCollectionCardElement::On(GameObject& tile) {
    if (auto* e = tile.GetComponent<CardCollectionCardElement>()) return *e;
    return *Build(tile);
}

}  // namespace isle::events

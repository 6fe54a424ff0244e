// Card detail popup.
#include "events/card_detail_popup.h"

#include "engine/log.h"
#include "engine/tween.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "ui/fly/item_prop.h"

namespace isle::events {
namespace {
using engine::GameObject;
// Item id passed to ItemProp::Spawn for the icons that fly out when duplicates are converted.
constexpr const char* SHARD = "ss_008";
}  // namespace

// Looks the card up before touching anything on screen: an id with no config entry logs an error
// and returns with the popup's visibility unchanged. Otherwise the contents are filled first, then
// the object is activated, and the fade and the scale run side by side for OPEN_SECONDS.
void CardDetailPopup::Show(const std::string& cardId) {
    currentCardId = cardId;
    const CardData* data = ConfigWrapperCard::GetCardData(cardId);
    if (!data) {
        engine::Log::Error(LOG, "CardDetailPopup: Card data not found for " + cardId);
        return;
    }
    // Held by value, so the popup keeps its own record and not a pointer into the config.
    cardData = *data;
    UpdateUI();
    gameObject().SetActive(true);
    GameObject* part = popup.get();
    if (auto* fade = fadeGroup.get()) {
        // A close may still be fading this group to 0; its tween has to go first, or two tweens
        // would write the same alpha.
        engine::Tweens::Kill(fade);
        fade->alpha = 0;
        engine::Tweens::To(fade, [fade] { return fade->alpha; }, [fade](float a) { fade->alpha = a; }, 1.0f, OPEN_SECONDS);
    }
    if (part) {
        engine::Tweens::Kill(part);
        // OnClickClose leaves the window at 0.3 of its size, so the scale is put back to zero to
        // make each opening start from the same point.
        part->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*part, 1.0f, OPEN_SECONDS).SetEase(engine::Ease::OutBack);
    }
}

void CardDetailPopup::UpdateUI() {
    if (auto* tile = cardElement.get()) tile->Init(currentCardId, nullptr, true);
    UpdateButtons();
}

void CardDetailPopup::UpdateButtons() {
    // The button needs at least one spare copy: with 2 copies it shows, with 1 or 0 it is hidden.
    if (auto* button = btnConvertDuplicate.get())
        button->gameObject().SetActive(DataWrapperCard::GetCardQuantity(currentCardId) > 1);
}

void CardDetailPopup::OnClickConvertDuplicate() {
    if (currentCardId.empty()) return;
    // Read before the conversion, because the icon count further down needs the number of copies
    // held beforehand.
    const int copies = DataWrapperCard::GetCardQuantity(currentCardId);
    if (copies < 2) {
        engine::Log::Warn(LOG, "CardDetailPopup: No duplicate to convert");
        return;
    }
    const CardData* data = ConfigWrapperCard::GetCardData(currentCardId);
    // A card missing from the config yields 0 per copy, which gives no icons, yet the conversion
    // below is still requested.
    const int perCopy = data ? ConfigWrapperCard::GetShardFromDuplicate(data->rarity) : 0;
    DataWrapperCard::ConvertDuplicateToEssence(currentCardId, -1);
    // One copy is left out of the count: 4 copies at 5 shards each give (4 - 1) * 5 = 15.
    if (auto* tile = cardElement.get())
        ui::ItemProp::Spawn(SHARD, (copies - 1) * perCopy, tile->gameObject(), frame::UIPlay::Get().cardCollectionIcon.get(),
                            true);
    UpdateUI();
    if (auto* tile = cardElement.get()) tile->Refresh();
    OnClickClose();
}

void CardDetailPopup::OnClickClose() {
    if (auto* fade = fadeGroup.get()) {
        engine::Tweens::Kill(fade);
        engine::Tweens::To(fade, [fade] { return fade->alpha; }, [fade](float a) { fade->alpha = a; }, 0.0f, OPEN_SECONDS);
    }
    GameObject* part = popup.get();
    // With no window to scale there is no tween whose completion could hide the object, so it is
    // hidden at once.
    if (!part) {
        gameObject().SetActive(false);
        return;
    }
    engine::Tweens::Kill(part);
    // The completion runs 0.3 seconds later, when the popup may be gone, so it goes through a Ref
    // and not through this.
    engine::Ref<CardDetailPopup> self(this);
    engine::Tweens::Scale(*part, engine::Vec3{0.3f, 0.3f, 1}, OPEN_SECONDS).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
    });
}

GameObject* CardDetailPopup::BuildTemplate(GameObject* parent) {
    auto* go = GameObject::Create("CardDetailPopup", parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* self = go->AddComponent<CardDetailPopup>();
    self->fadeGroup = go->AddComponent<engine::CanvasGroup>();
    auto part = [](const char* name, GameObject* under, engine::Vec2 size, engine::Vec3 at) {
        auto* p = GameObject::Create(name, under);
        p->AddComponent<engine::RectTransform>()->sizeDelta = size;
        p->transform().localPosition = at;
        return p;
    };
    GameObject* dim = part("Dim", go, {1080, 1920}, {});
    dim->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.5f};
    GameObject* window = part("Popup", go, {620, 820}, {});
    window->AddComponent<engine::Image>()->color = engine::Color{0.12f, 0.13f, 0.18f, 0.94f};
    self->popup = window;
    GameObject* tile = part("CardElement", window, {180, 260}, {0, 80, 0});
    // The 180 by 260 tile is enlarged to 288 by 416, which still fits the 620 by 820 window.
    tile->transform().localScale = engine::Vec3{1.6f, 1.6f, 1};
    self->cardElement = CardCollectionCardElement::Build(*tile);
    engine::Ref<CardDetailPopup> ref(self);
    // Makes a child of the window whose name also selects its sprite under UI/Popup/. The handler
    // is a member pointer called through the Ref, so a click does nothing once the popup no longer
    // exists.
    auto button = [&](const char* name, engine::Vec2 size, engine::Vec3 at, void (CardDetailPopup::*onClick)()) {
        GameObject* b = part(name, window, size, at);
        b->AddComponent<engine::Image>()->SetSprite(engine::Sprite{std::string("UI/Popup/") + name, size});
        auto* button = b->AddComponent<engine::Button>();
        button->onClick.AddListener([ref, onClick] {
            if (auto* p = ref.get()) (p->*onClick)();
        });
        return button;
    };
    self->btnConvertDuplicate = button("ConvertDuplicate", {260, 90}, {0, -330, 0}, &CardDetailPopup::OnClickConvertDuplicate);
    button("CloseCardDetail", {90, 90}, {255, 355, 0}, &CardDetailPopup::OnClickClose);
    return go;
}

}  // namespace isle::events

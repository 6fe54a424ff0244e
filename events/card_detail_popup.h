// One card shown large with the copies held; its duplicates turn into shards that fly to the HUD's card
// button.
#pragma once
#include <optional>
#include <string>

#include "engine/ui_widgets.h"
#include "events/card_collection_card_element.h"
#include "events/card_records.h"
#include "frame/popup/base_popup.h"

namespace isle::events {

class CardDetailPopup : public frame::BasePopup<CardDetailPopup> {
public:
    static constexpr const char* LOG = "CardDetailPopup";
    static constexpr float OPEN_SECONDS = 0.3f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::CanvasGroup> fadeGroup;
    engine::Ref<engine::Button> btnConvertDuplicate;
    engine::Ref<CardCollectionCardElement> cardElement;
    std::string currentCardId;
    std::optional<CardData> cardData;

    void Show(const std::string& cardId);
    void UpdateUI();
    void UpdateButtons();
    void OnClickConvertDuplicate();
    void OnClickClose();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::events

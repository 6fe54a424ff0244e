// Wiring of the card collection into the started game.
#include "events/card_collection_startup.h"

#include "data/config/config_loader.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "engine/runtime.h"
#include "engine/sprite_catalog.h"
#include "engine/scene.h"
#include "events/card_collection_card_element.h"
#include "events/card_collection_icon.h"
#include "events/card_collection_popup.h"
#include "events/card_exchange_popup.h"
#include "events/card_detail_popup.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/popup/popup_gift_services.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"

namespace isle::events {
namespace {
using frame::CardCollectionServices;

// A missing result stays nullopt, while a pack with no cards becomes an empty list, so callers can
// tell the two apart. Order and duplicate ids are kept: cards a, b, a give ids a, b, a.
std::optional<std::vector<std::string>> CardIds(const DataWrapperCard::Cards& cards) {
    if (!cards) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& c : *cards) ids.push_back(c.id);
    return ids;
}

// Each lambda turns an events type into the matching frame struct or plain ids and passes "not
// found" on as nullopt. They run on each call, so the config and card data are read then and not
// while the services are being filled.
void FillRewardPopupServices() {
    auto& c = CardCollectionServices::Get();
    c.GetCardData = [](const std::string& id) -> std::optional<CardCollectionServices::CardData> {
        const CardData* card = ConfigWrapperCard::GetCardData(id);
        if (!card) return std::nullopt;
        // Copies the rarity out, so the caller holds no pointer into the config.
        return CardCollectionServices::CardData{card->rarity};
    };
    c.GetExchangeRule = [](int rarity) -> std::optional<CardCollectionServices::ExchangeRule> {
        const CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(rarity);
        if (!rule) return std::nullopt;
        return CardCollectionServices::ExchangeRule{rule->IsRewardRule()};
    };
    c.OpenRewardPackAsReward = [](int rarity) -> std::optional<std::vector<frame::GiftReward>> {
        auto items = DataWrapperCard::OpenRewardPackAsReward(rarity);
        if (!items) return std::nullopt;
        std::vector<frame::GiftReward> out;
        // One reward per item, in order; items with the same id are not merged into one count.
        for (const auto& item : *items) out.push_back({item.id, item.countValue});
        return out;
    };
    c.OpenCardExchangePackAsReward = [](int rarity) { return CardIds(DataWrapperCard::OpenCardExchangePackAsReward(rarity)); };
    c.OpenCardExchangePackAfterShardDeducted = [](int rarity, bool skipReward) {
        return CardIds(DataWrapperCard::OpenCardExchangePackAfterShardDeducted(rarity, skipReward));
    };
    c.InitCardElement = [](engine::GameObject& tile, const std::string& cardId, std::function<void()> onCardClicked,
                           bool isEnableQuantity) {
        std::function<void(const std::string&)> onClicked;
        // An empty callback must stay empty. Wrapping it regardless would give a non-empty
        // function that throws std::bad_function_call on a click. The wrapper also drops the card
        // id, which the frame callback doesn't take.
        if (onCardClicked) onClicked = [done = std::move(onCardClicked)](const std::string&) { done(); };
        CardCollectionCardElement::On(tile).Init(cardId, std::move(onClicked), isEnableQuantity);
    };
}

void FillHudQuestions() {
    auto& e = ui::EventLinks::Get();
    e.HasCardCollectionEvent = [] { return ConfigWrapperCard::GetCardCollectionEventData() != nullptr; };
    e.GetCardCollectionLevelUnlock = ConfigWrapperCard::GetCardCollectionLevelUnlock;
    e.IsCardEventActive = DataWrapperCard::IsEventActive;
    e.IsCardEventEnded = DataWrapperCard::IsEventEnded;
    e.HasShownStartEventPopup = DataWrapperCard::HasShownStartEventPopup;
    e.HasShownEndEventPopup = DataWrapperCard::HasShownEndEventPopup;
}

// The album from the HUD's card button, and the event's previews from the HUD's start-up queue. Without
// the album the queue is told at once that nothing showed.
void FillAlbumSeams() {
    CardAlbumLinks::Get().CardCollectionPopupShow = [] {
        if (auto* album = CardCollectionPopup::Instance()) album->Show();
    };
    // Takes the member function to run and returns a closure that looks the album up on each call,
    // so these links can be filled before any album exists.
    auto appear = [](void (CardCollectionPopup::*show)()) {
        return [show] {
            // The return ends the closure here when there is an album; without it the close
            // message below would also go out while the preview is showing.
            if (auto* album = CardCollectionPopup::Instance()) return (album->*show)();
            data::wrapper::Send(frame::Message(frame::QenMessageType::OnClosePopup));
        };
    };
    auto& e = ui::EventLinks::Get();
    e.ShowStartPopupOnly = appear(&CardCollectionPopup::ShowStartPopupOnly);
    e.ShowEndPopupOnly = appear(&CardCollectionPopup::ShowEndPopupOnly);
}

// The content catalogue's stand-in serves the art of every card the game ships.
void InstallCardPictures() {
    auto text = engine::Runtime::Current().assets().Get("Config/ConfigCardSets");
    if (!text) return;
    auto& catalog = engine::SpriteCatalog::Current();
    for (const auto& set : data::ReadTableArray<CardSetData>(*text, "table \"Config/ConfigCardSets\"")) {
        // Sets and cards share the Cards/ folder, so a set with id s1 and a card with id c1 add
        // Cards/s1.png and Cards/c1.png. A set and a card with equal ids would name the same
        // picture.
        catalog.Add("Cards/" + set.id + ".png");  // the set's icon on its album row
        for (const auto& card : set.cards) catalog.Add("Cards/" + card.id + ".png");
    }
}

// The HUD of every island gets its card button once.
struct CardButtonInstalled {
    // Held by the current Runtime and not in a static, so the guard belongs to that runtime.
    bool done = false;
};

void InstallCardButton() {
    auto& installed = engine::Runtime::Current().Get<CardButtonInstalled>();
    // A second subscription would run the handler twice for each loaded scene.
    if (installed.done) return;
    installed.done = true;
    engine::Runtime::Current().scenes().sceneLoaded.Subscribe([](const std::string& name) {
        // rfind with position 0 matches only at the start: MAP_3 gives 0 and goes on, while
        // OLD_MAP_3 gives npos and returns.
        if (name.rfind("MAP_", 0) != 0) return;
        ui::UIPlay* hud = ui::UIPlay::Instance();
        // Either a missing HUD or an unset icon ends up as null here, and the scene then goes
        // without the button.
        if (engine::GameObject* icon = hud ? hud->cardCollectionIcon.get() : nullptr) CardCollectionIcon::Attach(*icon);
    });
}
}  // namespace

void InstallCardCollection(data::DataController& saves) {
    auto wrapper = std::make_shared<DataWrapperCard>();
    // The lambda's copy of the shared pointer keeps the wrapper alive after this function returns.
    // Initialize waits until the entry is called with the game data.
    saves.dataWrappers.push_back(
        {"DataWrapperCard", [wrapper](std::shared_ptr<data::GameData> d) { wrapper->Initialize(std::move(d)); }});
    FillRewardPopupServices();
    FillHudQuestions();
    InstallCardButton();
    InstallCardPictures();
    // Only the builder's address is handed over, for this and the next two popups; no template is
    // built on these lines.
    CardDetailPopup::AssignPrefab(&CardDetailPopup::BuildTemplate);
    CardCollectionPopup::AssignPrefab(&CardCollectionPopup::BuildTemplate);
    CardExchangePopup::AssignPrefab(&CardExchangePopup::BuildTemplate);
    FillAlbumSeams();
}

}  // namespace isle::events

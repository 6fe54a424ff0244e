/*
 * Offers a player who lacks several items the choice to buy them all for gems or to go and find
 * one. Init fills the prepared rows from the missing list and opens the popup; a row's find button
 * then leads to the item's source and closes the popup, while the buy button charges the total and
 * grants the whole list. The list given to Init is kept until the next Init, so the price shown
 * and the price charged come from the same items. The hasClick flag blocks further buy taps once
 * one is being handled.
 */
#include "ui/economy/resource_missing_multiple.h"

#include <cmath>
#include <utility>

#include "data/config/config_wrapper_item.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "ResourceMissingMultiple";
constexpr const char* GEM = "ss_001";

// Price of one line for the spending report, rounded up by itself: 3 items at 0.5 gems make 1.5,
// reported as 2.
int LinePrice(const data::CountObject& item) {
    return static_cast<int>(std::ceil(data::ConfigWrapperItem::GetItemCost(item.id) * static_cast<float>(item.countValue)));
}
}  // namespace

// ---- row ------------------------------------------------------------------------------------------

void ResourceMissingElement::Awake() { Bind(); }

// Rows start hidden, so their first Setup may come before their Awake.
void ResourceMissingElement::Bind() {
    // Both Awake and Setup get here, in either order. The flag keeps the click listener from being
    // added twice, which would make one tap run OnClickFind twice.
    if (std::exchange(bound_, true)) return;
    BindPart(gameObject(), "btnFind", btnFind);
    BindPart(gameObject(), "icon", icon);
    BindPart(gameObject(), "textAmount", textAmount);
    if (auto* button = btnFind ? btnFind->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(OnPanel(this, &ResourceMissingElement::OnClickFind));
}

void ResourceMissingElement::Setup(const std::string& itemId, int amount, std::function<void()> onFind) {
    Bind();
    id = itemId;
    onClickFind = std::move(onFind);
    LoadItemIcon(icon, id);
    if (textAmount) textAmount->SetText("x" + std::to_string(amount));
}

// Starts the search first, then lets the popup close through the stored callback, and closes the
// crafting window last. The callback is copied before the call, so it stays valid even if the row
// is set up again while it runs.
void ResourceMissingElement::OnClickFind() {
    auto& links = ResourceMissingLinks::Get();
    if (links.FindSource) links.FindSource(id);
    if (auto f = onClickFind) f();
    if (links.CraftingUIClose) links.CraftingUIClose();
}

// ---- popup ----------------------------------------------------------------------------------------

void ResourceMissingMultiple::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "appearClip", appearClip);
    engine::ReadField(fields, "passiveTutTemplate", passiveTutTemplate);
}

// Copies just the two configured fields. Parts, rows and listeners belong to one object tree, and
// Initialize binds them anew for the copy.
std::unique_ptr<engine::Component> ResourceMissingMultiple::Clone() const {
    auto c = std::make_unique<ResourceMissingMultiple>();
    c->appearClip = appearClip;
    c->passiveTutTemplate = passiveTutTemplate;
    return c;
}

void ResourceMissingMultiple::Initialize() {
    BindPart(gameObject(), "popup", popup);
    BindPart(gameObject(), "popup/textGem", textGem);
    // Collects the rows in hierarchy order, hidden ones included, and that order decides which row
    // shows which item. A list that is already filled is left alone.
    if (elements.empty())
        if (auto* rows = engine::FindBelow(gameObject(), "popup/elements"))
            for (auto* row : rows->GetComponentsInChildren<ResourceMissingElement>(true))
                elements.emplace_back(row);
    if (auto* buy = FindPart<engine::Button>(gameObject(), "popup/btnBuy"))
        buy->onClick.AddListener(OnPanel(this, &ResourceMissingMultiple::OnClickBuy));
    if (auto* close = FindPart<engine::Button>(gameObject(), "popup/btnClose"))
        close->onClick.AddListener(OnPanel(this, &ResourceMissingMultiple::OnClickClose));
}

// Looks in the popup registry instead of asking for the instance, so the question itself does not
// bring the popup into being. No entry, a destroyed popup or a hidden parent all answer false.
bool ResourceMissingMultiple::IsShown() {
    auto& reg = frame::PopupRegistry::Get();
    auto it = reg.instances.find(typeid(ResourceMissingMultiple));
    return it != reg.instances.end() && it->second && it->second->gameObject().activeInHierarchy();
}

// Keeps the fractions, so rounding happens once on the sum: two lines of 1.5 make 3, not 2 + 2.
float ResourceMissingMultiple::TotalPrice(const std::vector<data::CountObject>& items) {
    float total = 0;
    for (const auto& item : items) total += data::ConfigWrapperItem::GetItemCost(item.id) * static_cast<float>(item.countValue);
    return total;
}

void ResourceMissingMultiple::Init(std::vector<data::CountObject> missing, std::function<void()> onBuy,
                                   std::function<void()> onAppear, std::function<void()> onClosePopup) {
    onClick = std::move(onBuy);
    onClose = std::move(onClosePopup);
    missingItems = std::move(missing);
    // A purchase leaves the flag set, so each opening has to clear it or the buy button would stay
    // dead.
    hasClick = false;
    // Items beyond the last row are left out of the display, but they stay in missingItems and so
    // count in the price and in the purchase.
    if (missingItems.size() > elements.size())
        engine::Log::Error(CLS, std::to_string(missingItems.size()) + " missing items for " +
                                    std::to_string(elements.size()) + " rows; the rest are not shown");
    engine::Ref<ResourceMissingMultiple> self(this);
    for (size_t i = 0; i < elements.size(); ++i) {
        auto* row = elements[i].get();
        if (!row) continue;
        // Rows past the end of the list are hidden, as they may still show items from an earlier
        // opening.
        row->gameObject().SetActive(i < missingItems.size());
        if (i >= missingItems.size()) continue;
        row->Setup(missingItems[i].id, missingItems[i].countValue, [self] {
            // Using any find button completes the hint, so it is not spawned again later.
            data::DataWrapperTutorialDialog::CompletePassiveTutorial(FIND_HINT);
            if (self) self->Close();
        });
    }
    if (textGem) textGem->SetText(std::to_string(static_cast<int>(std::ceil(TotalPrice(missingItems)))));
    if (popup) PopIn(gameObject(), *popup);
    else gameObject().SetActive(true);
    PlayAppear(appearClip);
    if (onAppear) onAppear();
    SpawnFindHint();
}

// Puts the hint on the first row's find button, unless the player has already completed it, one
// still exists from an earlier opening, or the template or button is missing.
void ResourceMissingMultiple::SpawnFindHint() {
    if (data::DataWrapperTutorialDialog::IsPassiveTutorialCompleted(FIND_HINT) || passiveTutObject ||
        passiveTutTemplate.empty() || elements.empty() || !elements[0] || !elements[0]->btnFind)
        return;
    engine::GameObject* hint = engine::Runtime::Current().scenes().Instantiate(passiveTutTemplate, elements[0]->btnFind.get());
    if (!hint) {
        engine::Log::Error(CLS, "no find hint template " + passiveTutTemplate);
        return;
    }
    hint->transform().localPosition = {0, 0, 0};
    hint->transform().localScale = {1, 1, 1};
    passiveTutObject = engine::Ref<engine::GameObject>(hint);
}

void ResourceMissingMultiple::OnClickBuy() {
    if (hasClick) return;
    // An item without a gem value would otherwise be handed out for nothing.
    for (const auto& item : missingItems)
        if (data::ConfigWrapperItem::GetItemCost(item.id) <= 0) {
            // The whole list is checked before gems are touched, so one unpriced item stops the
            // purchase with nothing charged or granted.
            engine::Log::Warn(CLS, "\"" + item.id + "\" has no gem value; the items cannot be bought");
            return;
        }
    // Stays set through the closing motion, so a second tap cannot charge again. If gems are
    // short, OpenGemShopThenRetry clears it after SHOP_RETRY_SECONDS.
    hasClick = true;
    const float total = TotalPrice(missingItems);
    if (total > static_cast<float>(data::DataWrapperItem::Gem())) {
        frame::PlayerPrefController::SetDemandIAP("buy_item");
        OpenGemShopThenRetry(*this);
        return;
    }
    // Rounding up cannot exceed what the player holds, because gems are whole: a total of 10.5
    // with 10 gems went to the shop above, and with 11 it costs 11.
    data::DataWrapperItem::RemoveItem(GEM, static_cast<int>(std::ceil(total)));
    for (const auto& item : missingItems) {
        frame::GameUtils::LogCurrencySpend(GEM, "buy_item_missing_resource" + item.id, LinePrice(item), CLS);
        GrantBoughtItem(item.id, item.countValue);
    }
    // Runs once the items are in stock, so the callback can use them at once, and before the save,
    // so that what it changes is saved too.
    if (auto f = onClick) f();
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    Close();
}

// The close button alone runs onClose here; buying and finding call Close directly and skip it.
void ResourceMissingMultiple::OnClickClose() {
    Close();
    if (auto f = onClose) f();
}

void ResourceMissingMultiple::Close() {
    if (popup) PopOut(gameObject(), *popup);
    else gameObject().SetActive(false);
}

}  // namespace isle::ui

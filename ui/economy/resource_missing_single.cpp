/*
 * Sells one missing item for gems or sends the player to find it. Show() stores the id, amount and
 * buy callback, and the button handlers work from that state, so it has to come before any press.
 * OnClickBuy() prices the item again, then refuses, opens the gem shop, or charges, grants,
 * notifies, saves and closes. BuildTemplate() lays out the panel in code and wires its buttons to
 * these handlers.
 */
#include "ui/economy/resource_missing_single.h"

#include <cmath>

#include "data/config/config_wrapper_item.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/settings/panel_motion.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "ResourceMissingSingle";
void Send(frame::Message m) {
    // Without a message manager the message is dropped silently.
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(m));
}
}  // namespace

int ResourceMissingSingle::Price(const std::string& id, int amount) {
    // Rounds once, after multiplying: 1.2 × 2 = 2.4 costs 3, where rounding each unit would cost
    // 4.
    return static_cast<int>(std::ceil(data::ConfigWrapperItem::GetItemCost(id) * static_cast<float>(amount)));
}

void ResourceMissingSingle::Show(const std::string& itemId, int missing, std::function<void()> onBuy) {
    // Nothing missing hides the popup at once, without PopOut(), so running tweens on the panel
    // are killed first.
    if (missing <= 0) {
        if (popup) engine::TweenManager::Current().Kill(popup.get());
        gameObject().SetActive(false);
        return;
    }
    id = itemId;
    amount = missing;
    onClick = std::move(onBuy);
    LoadItemIcon(icon, id);
    if (textTitle) textTitle->SetText(frame::GameUtils::GetTranslateText("name_" + id));
    if (textDescription) textDescription->SetText(frame::GameUtils::GetTranslateText("des_" + id));
    if (textAmount) textAmount->SetText("x" + std::to_string(amount));
    int price = Price(id, amount);
    if (textPrice) textPrice->SetText(price > 0 ? std::to_string(price) : std::string());
    // The same popup is shown again and again; without this reset a second showing could not sell.
    hasClick = false;
    if (popup) PopIn(gameObject(), *popup);
    else gameObject().SetActive(true);
}

void ResourceMissingSingle::OnClickBuy() {
    if (hasClick) return;
    // Priced from the item's row now, not from the label: an item without a gem value is not for sale.
    int price = Price(id, amount);
    if (price <= 0) {
        engine::Log::Warn(CLS, "\"" + id + "\" has no gem value; it cannot be bought");
        return;
    }
    if (data::DataWrapperItem::Gem() < price) {
        OpenGemShopThenRetry(*this);
        return;
    }
    // Set before the gems go, so another press while the popup closes charges nothing. Refused or
    // short attempts returned earlier and leave the button live.
    hasClick = true;
    data::DataWrapperItem::RemoveItem("ss_001", price);
    GrantBoughtItem(id, amount);
    // Calls a copy, so a callback that replaces onClick through Show() does not destroy the
    // function being run.
    if (auto f = onClick) f();
    Send(frame::Message(frame::QenMessageType::OnDataChange));
    // Saves last, after the charge, the grant and the callback's changes.
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    OnClickClose();
}

void ResourceMissingSingle::OnClickFind() {
    // With no hook set, the popup still closes.
    if (auto& find = ResourceMissingLinks::Get().FindSource) find(id);
    OnClickClose();
}

void ResourceMissingSingle::OnClickClose() {
    if (popup) PopOut(gameObject(), *popup);
    else gameObject().SetActive(false);
}

// The missing item's picture, name and amount over its description; buying it for the gems on the
// button, or finding where it comes from, side by side at the foot.
engine::GameObject* ResourceMissingSingle::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<ResourceMissingSingle>(parent, "ResourceMissingSingle");
    auto& p = *panel->popup;
    panel->textTitle = AddLabel(p, "textTitle", {700, 90}, {0, 380}, {}, 50);
    panel->icon = AddChild<engine::Image>(p, "icon");
    panel->icon->raycastTarget = false;
    Place(panel->icon->gameObject(), {220, 220}, {0, 180});
    panel->textAmount = AddLabel(p, "textAmount", {300, 70}, {0, 30}, {}, 44);
    panel->textDescription = AddLabel(p, "textDescription", {720, 160}, {0, -110}, {}, 32);
    auto* buy = AddButton(p, "Buy", OnPanel(panel, &ResourceMissingSingle::OnClickBuy), {320, 120}, {-190, -360});
    panel->textPrice = AddLabel(buy->gameObject(), "textPrice", {180, 80}, {-40, 0}, {}, 44);
    auto* gem = AddChild<engine::Image>(buy->gameObject(), "gem");
    Place(gem->gameObject(), {70, 70}, {100, 0});
    gem->SetSprite(engine::Sprite{"UI/Popup/gemIcon", {70, 70}});
    // The picture lies on the Buy button and must not take its presses.
    gem->raycastTarget = false;
    AddButton(p, "Find", OnPanel(panel, &ResourceMissingSingle::OnClickFind), {320, 120}, {190, -360}, "UI/Popup/btnFind");
    AddCloseButton(p, OnPanel(panel, &ResourceMissingSingle::OnClickClose));
    return &panel->gameObject();
}

}  // namespace isle::ui

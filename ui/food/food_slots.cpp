/*
 * Ties a food entry's label to the inventory and lets a slot display one food; the two share no
 * state and reach their owner through callbacks. An entry reads the owned count in Init and again
 * on each OnDataChange while enabled, and SetChangeQuantity edits only the label in between.
 * Eating and cancelling both empty a slot through Empty, but only cancelling tells the owner.
 */
#include "ui/food/food_slots.h"

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/utils.h"
#include "ui/economy/missing_item_purchase.h"

namespace isle::ui {
namespace {
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

// ---- food entry -----------------------------------------------------------------------------------

void FoodElement::Init(const std::string& id, std::function<void(FoodElement&)> onDrag) {
    ID = id;
    const data::ToolData* food = data::ConfigWrapperItem::GetToolData(id);
    if (!food) engine::Log::Error("FoodElement", "\"" + id + "\" is not a tool; the entry stays hidden");
    // The null test must come first, as the level test reads `food`. At level 2 an unlock level of
    // 2 shows the entry and 5 hides it.
    if (!food || data::DataWrapperInfo::Level() < food->unlockLevel) {
        gameObject().SetActive(false);
        return;
    }
    ShowOwned();
    LoadItemIcon(icon, id);
    gameObject().SetActive(true);
    Show(icon.get(), true);
    Show(select, false);
    onDragFood = std::move(onDrag);
}

void FoodElement::ShowOwned() {
    if (textCount) textCount->SetText("x" + std::to_string(data::DataWrapperItem::GetItem(ID)));
}

void FoodElement::OnPointerDown(const engine::PointerEventData&) {
    // Runs a copy, so the callback may replace onDragFood while it is running.
    if (auto f = onDragFood) f(*this);
}

void FoodElement::SetSelectionActive(bool isActive) { Show(select, isActive); }

void FoodElement::SetChangeQuantity(int offset) {
    if (!textCount) return;
    const std::string& shown = textCount->text;
    // Drops the leading "x" before parsing; an empty label is passed whole, since substr(1) would
    // throw on it. Offsets add up: "x5" with -1 twice gives "x3".
    auto n = frame::Utils::TryParseInt(shown.empty() ? shown : shown.substr(1));
    if (!n) {
        engine::Log::Error("FoodElement", "the count \"" + shown + "\" is no number; the owned count is shown");
        ShowOwned();
        return;
    }
    textCount->SetText("x" + std::to_string(*n + offset));
}

void FoodElement::Handle(const frame::Message& message) {
    if (message.type == frame::QenMessageType::OnDataChange) ShowOwned();
}

void FoodElement::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnDataChange, this);
}

void FoodElement::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnDataChange, this);
}

// ---- feeding slot ---------------------------------------------------------------------------------

void SlotEating::OnEnable() {
    // Enabling resets the slot, so Init must follow activation or its Id is lost.
    onClickCancel = nullptr;
    Id.clear();
}

void SlotEating::Init(const std::string& id, std::function<void()> onCancel) {
    Id = id;
    if (icon) icon->gameObject().SetActive(icon->sprite.has_value());
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>(); sprites && icon)
        sprites->GetIconSprite(id, [img = icon](std::optional<engine::Sprite> s) {
            if (!img) return;
            img->SetSprite(std::move(s));
            img->gameObject().SetActive(true);
        });
    Show(btnCancel, true);
    onClickCancel = std::move(onCancel);
}

void SlotEating::Empty() {
    Id.clear();
    Show(icon.get(), false);
    Show(btnCancel, false);
}

void SlotEating::OnClickCancel() {
    // Emptied first, so the owner's callback already finds the slot free.
    Empty();
    if (auto f = onClickCancel) f();
}

void SlotEating::OnEating() { Empty(); }

// Goes by the icon, not by Id: IsActive can be true while the sprite is still loading and this is
// false.
bool SlotEating::HasFood() const { return icon && icon->gameObject().activeSelf(); }

}  // namespace isle::ui

// The two feeding widgets an owner sets up with Init: a food entry with its owned count that reports a
// press, and a slot holding one chosen food with its cancel button.
#pragma once
#include <functional>
#include <string>

#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"

namespace isle::ui {

class FoodElement : public engine::Component, public frame::IMessageHandle, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textCount;
    engine::Ref<engine::GameObject> select;
    std::function<void(FoodElement&)> onDragFood;
    std::string ID;

    // Hidden, and never calling back, below the food's unlock level.
    void Init(const std::string& id, std::function<void(FoodElement&)> onDrag);
    void OnPointerDown(const engine::PointerEventData&) override;
    void SetSelectionActive(bool isActive);
    // Shows the count less what the owner took, without touching the inventory.
    void SetChangeQuantity(int offset);
    void Handle(const frame::Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowOwned();
};

class SlotEating : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> btnCancel;
    std::function<void()> onClickCancel;
    std::string Id;

    bool IsActive() const { return !Id.empty(); }
    void OnEnable() override;
    void Init(const std::string& id, std::function<void()> onCancel);
    void OnClickCancel();
    void OnEating();
    bool HasFood() const;

private:
    void Empty();
};

}  // namespace isle::ui

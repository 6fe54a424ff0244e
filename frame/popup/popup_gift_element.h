// One reward tile of the reward popup: the item's translated name, "x" and the amount, and its icon.
#pragma once
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class PopupGiftElement : public engine::Clonable<PopupGiftElement> {
public:
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::Image> icon;

    PopupGiftElement() = default;
    // A copy points at its own parts, found by their places below it.
    PopupGiftElement(const PopupGiftElement& o);

    void Init(const std::string& id, int quantity);
    const std::string& id() const { return id_; }

    // A tile with its three parts ("Name", "Quantity", "Icon") under `parent`.
    static PopupGiftElement* Create(engine::GameObject* parent);

private:
    void Resolve();
    std::string id_;
    std::optional<std::string> namePath_, quantityPath_, iconPath_;
};

}  // namespace isle::frame

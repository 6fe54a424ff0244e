// Renaming for gems: the name others see goes to the preferences, the player record, the SDK's user
// property and the bus. Refused during a visit before anything is charged.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

class RenamePanel : public frame::BasePopup<RenamePanel> {
public:
    engine::Ref<engine::InputField> inputFieldName;
    engine::Ref<engine::GameObject> popup, placeholder;
    engine::Ref<engine::Text> textCost;
    int renameCost = 50;

    void Show();
    void Show(std::function<void()> onClose);
    void OnClickConfirm();
    // Applies `name` (already cleaned); nothing during a visit.
    void OnEndEditName(const std::string& name);
    void OnClickClose();
    void OnFocus();
    void OnUnfocus();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    std::vector<std::function<void()>> onClose_;
};

}  // namespace isle::ui

// The local-versus-cloud chooser: the level and gems of the device's copy and of the cloud copy, and a
// button for each; closing it without a choice completes the sign-in and leaves the choice pending.
#pragma once
#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::data {
struct GameData;
}

namespace isle::cloud {

class ChooseDataPanel : public frame::BasePopup<ChooseDataPanel> {
public:
    static constexpr float MOTION_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textLevelLocal, textGemLocal, textLevelCloud, textGemCloud;
    engine::Ref<engine::GameObject> panelWait;
    std::string appearClip = "sfx_popup";
    bool hasClick = false;
    std::shared_ptr<data::GameData> cloudGameData;

    void Show(std::shared_ptr<data::GameData> gameData);
    void Wait();
    void OnClickLocal();
    void OnClickCloud();
    void OnClickClose();
    // Keeps and uploads the device's save and completes the sign-in.
    static void HandleFirstTimeUser();
    // The chooser closed without a choice.
    static void HandleUserChoiceTimeout();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::cloud

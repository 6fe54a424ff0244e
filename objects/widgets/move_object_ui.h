// The move bar as the island shows it: the placement logic of the island's bar, plus the HUD and the
// quest list stepping aside while it stands, the coin and gem counts, the Yes button's dimming, and the
// hide clip before the bar's object goes. MoveObjectBar is that object in the scene; ZoomByCamera
// keeps a world widget the same size on screen whatever the zoom.
#pragma once
#include <string>

#include "engine/animator.h"
#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "world/map_objects/map_object_links.h"

namespace isle::objects {

class MoveObjectBar;

class MoveObjectUI : public world::MoveObjectUI {
public:
    static constexpr float DIMMED_ALPHA = 0.5f;

    void Show(bool isShowInfo) override;
    void SetButtonYesActive(bool isActive) override;
    // Puts this bar in the island's links and fills the map objects' No hook with it.
    static void Install();

protected:
    void Hide() override;
};

class MoveObjectBar : public engine::SceneSingleton<MoveObjectBar> {
public:
    static constexpr const char* TYPE_NAME = "MoveObjectUI";
    engine::Ref<engine::Button> buttonNo, buttonYes, buttonFlip;
    engine::Ref<engine::GameObject> panelInfo;
    engine::Ref<engine::Text> textGem, textCoin;
    engine::Ref<engine::Animator> animator;
    std::string showAnimation = "Show", hideAnimation = "Hide";
    engine::TaskId hideTask = 0;

    void ReadFields(const nlohmann::json& fields) override;
    // The bar's parts follow the bar's state.
    void Present(const world::MoveObjectUI& bar, bool yesActive);
    void PlayShow();
    // The hide clip, then `done` (real time) unless a Show stops it first.
    void PlayHide(std::function<void()> done);

protected:
    void OnRegistration() override;

private:
    engine::Task HideAfter(float seconds, std::function<void()> done);
    std::string no_ = "buttonNo", yes_ = "buttonYes", flip_ = "buttonFlip", info_ = "panelInfo",
                gem_ = "panelInfo/textGem", coin_ = "panelInfo/textCoin";
};

class ZoomByCamera : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZoomByCamera";
    static constexpr float BASE_SIZE = 5;
    void Update() override;
};

}  // namespace isle::objects

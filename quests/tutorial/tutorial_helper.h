// The actions a tutorial step binds to its events and buttons: pointing hands that loop over their
// positions, camera focus and zoom, and the dialog and HUD switches. Each is a thin call into the
// component that owns the behaviour.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/skeleton_graphic.h"

namespace isle::quests {

struct TutorialHand {
    engine::Ref<engine::GameObject> handGO;  // carries the hand's skeletal animation
    std::vector<engine::Ref<engine::GameObject>> positionHolders;
};

class TutorialHelper : public engine::Component {
public:
    static constexpr float PRESS_SECONDS = 0.833f;
    static constexpr float THROW_SECONDS = 1.5f;
    static constexpr float HAND_SPEED = 700;
    static constexpr float PANEL_DELAY = 0.5f;
    static constexpr const char* FIRST_FARM = "b_0_1";

    std::vector<TutorialHand> tutorialHands;
    engine::Vec2 cameraFocusOffset;
    float cameraMoveDuration = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> contents;

    void OnEnable() override;
    void OnDisable() override;

    // ---- camera ----
    void FocusCamera(const std::string& id);
    void FocusFarmByIndex(int index);
    void FocusCamera(engine::GameObject* object);
    void ZoomCamera(float size);

    // ---- dialog and HUD ----
    void SetDialogActive(bool isActive);
    void ShowDialog(const std::string& dialogId);
    void SetCompleteDialog(const std::string& dialogId);
    void SetUIActive(bool isActive);
    void ShowUI();
    void ClickOutside();
    void BlockScreen(bool block);

    // ---- taps made for the player ----
    // A first visit of the whale starts the original player's visit allowance before the tap.
    void ClickWhale();
    static constexpr int WHALE_FIRST_VISITS = 5;

private:
    engine::Task MoveHandTask(size_t hand);
    void FocusOn(engine::GameObject* object);
};

}  // namespace isle::quests

// The island scene's UI root: parent of every panel, holder of the two canvases reward icons fly on, and
// the fade of the whole UI while dialogs and tutorials run. When it comes up it hands each listed panel
// template to its panel type, then makes the panels that must open without delay.
#pragma once
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "engine/tween.h"
#include "engine/ui_widgets.h"

namespace isle::ui {

class UIHolder : public engine::SceneSingleton<UIHolder> {
public:
    static constexpr float FADE_SECONDS = 0.25f;

    engine::Ref<engine::GameObject> itemPropCanvasOverlay;  // icons that start on the HUD layer
    engine::Ref<engine::GameObject> itemPropCanvasMain;     // icons that start at a world point
    engine::Ref<engine::CanvasGroup> canvasGroup;           // the whole UI's fade
    std::vector<std::string> popups;         // panel template keys, in order
    std::vector<std::string> preloadPopups;  // templates whose panels are made at once

    // Fades the UI in or out; IsUIActive changes at once, not at the end of the fade.
    void SetUIActive(bool isActive);
    bool IsUIActive() const { return isUIActive_; }

    void ReadFields(const nlohmann::json& fields) override;
    // A copy finds its own canvases: the original's would point into the template.
    std::unique_ptr<engine::Component> Clone() const override;

protected:
    void OnRegistration() override;

private:
    void ResolveSceneFields();
    // Calls `use` on each interface component of the template's root; a template that cannot be read,
    // or carries none, is skipped.
    template <class I, class F>
    void ForEachTemplateInterface(const std::vector<std::string>& keys, F use);

    bool isUIActive_ = false;
    engine::Tween fade_;
    std::string overlayPath_, mainPath_;
};

}  // namespace isle::ui

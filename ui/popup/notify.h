// The toast: one line that grows in, stays two seconds and fades out. There is one; a new text replaces
// the one on screen and restarts its time.
#pragma once
#include <string>

#include "engine/tween.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

class Notify : public frame::BasePopup<Notify> {
public:
    static constexpr float APPEAR_SECONDS = 0.5f;
    static constexpr float STAY_SECONDS = 2.0f;
    static constexpr float HIDE_SECONDS = 0.5f;
    static constexpr float SMALL_SCALE = 0.5f;
    static constexpr const char* HIDE_METHOD = "Hide";
    static constexpr const char* TEMPLATE_KEY = "Notify";

    engine::Ref<engine::GameObject> popup;  // the inner panel, whose scale is animated
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> conten;
    std::string appearClip;

    // Shows `text` as it stands; callers translate first.
    void Show(const std::string& text);
    // The hide animation; the toast schedules it itself.
    void Hide();

    // The toast through its one instance; logged when the scene has no toast.
    static void ShowText(const std::string& text);
    // Points the data layer's toast hook at this toast.
    static void LinkDataLayer();

    void Awake() override { ResolveSceneFields(); }
    void ReadFields(const nlohmann::json& fields) override;
    // A copy finds its own parts: the original's would point into the template.
    std::unique_ptr<engine::Component> Clone() const override;

    // A template built in code: panel, fade group and label.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void ResolveSceneFields();
    void StopAnimations();
    engine::Tween scale_, fade_;
    std::string popupPath_ = "popup", textPath_ = "popup/text";
};

}  // namespace isle::ui

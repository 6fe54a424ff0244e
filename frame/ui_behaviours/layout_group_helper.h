// Keeps a layout group (and its content-size fitter) switched off except for the one frame after a
// change, so that layout is computed only when something moved.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class LayoutGroupHelper : public engine::Clonable<LayoutGroupHelper> {
public:
    engine::Ref<engine::LayoutGroup> layoutGroup;
    engine::Ref<engine::ContentSizeFitter> fitter;  // optional
    bool shouldDeactivate = true;
    bool isDirty = false;

    void SetDirty() { isDirty = true; }

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    engine::Task StartUp();
    void Switch(bool on);
};

// On a child of a managed layout: showing or hiding it asks for one layout pass.
class LayoutGroupElementHelper : public engine::Clonable<LayoutGroupElementHelper> {
public:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty();
};

}  // namespace isle::frame

// Drives the curved-text effect of a label: starts it on show, restarts it when the text or the curve
// changes.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/text_warp_effect.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class WarpTextController : public engine::Clonable<WarpTextController> {
public:
    bool autoStart = true;
    bool restartOnEnable = true;
    float curveScale = 1;
    float scaleMultiplier = 1;
    engine::Ref<engine::TextWarpEffect> warpTextExample;
    engine::Ref<engine::Text> textComponent;

    void StartWarping();
    void StopWarping();
    void RestartWarping();
    bool IsWarping() const;
    void UpdateText(const std::string& newText);
    void UpdateCurveScale(float newCurveScale);
    void UpdateScaleMultiplier(float newScaleMultiplier);
    void UpdateCurveSettings(float newCurveScale, float newScaleMultiplier);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    void ApplySettings();
};

}  // namespace isle::frame

/*
 * Keeps a label's warp effect in step with the text and curve values held here. Awake finds or
 * adds the effect, caches the label and pushes the settings, so it has to run before any other
 * method can reach them. Later changes are stored first, copied to the effect and followed by a
 * restart.
 */
#include "frame/ui_behaviours/warp_text_controller.h"

namespace isle::frame {

void WarpTextController::Awake() {
    auto* effect = gameObject().GetComponent<engine::TextWarpEffect>();
    // An effect already on the object is reused, so a second one is never stacked on it.
    if (!effect) effect = gameObject().AddComponent<engine::TextWarpEffect>();
    warpTextExample = effect;
    textComponent = gameObject().GetComponent<engine::Text>();
    ApplySettings();
}

void WarpTextController::Start() {
    if (autoStart) StartWarping();
}

void WarpTextController::OnEnable() {
    if (restartOnEnable) StartWarping();
}

void WarpTextController::ApplySettings() {
    if (auto* e = warpTextExample.get()) {
        e->curveScale = curveScale;
        e->scaleMultiplier = scaleMultiplier;
    }
}

void WarpTextController::StartWarping() {
    if (auto* e = warpTextExample.get()) e->StartWarp();
}

void WarpTextController::StopWarping() {
    if (auto* e = warpTextExample.get()) e->StopWarp();
}

void WarpTextController::RestartWarping() {
    StopWarping();
    StartWarping();
}

bool WarpTextController::IsWarping() const { return warpTextExample && gameObject().activeInHierarchy(); }

void WarpTextController::UpdateText(const std::string& newText) {
    auto* label = textComponent.get();
    // Without a label the call does nothing, and the running warp is left alone.
    if (!label) return;
    label->SetText(newText);
    RestartWarping();
}

void WarpTextController::UpdateCurveScale(float newCurveScale) { UpdateCurveSettings(newCurveScale, scaleMultiplier); }

void WarpTextController::UpdateScaleMultiplier(float newScaleMultiplier) {
    UpdateCurveSettings(curveScale, newScaleMultiplier);
}

void WarpTextController::UpdateCurveSettings(float newCurveScale, float newScaleMultiplier) {
    curveScale = newCurveScale;
    scaleMultiplier = newScaleMultiplier;
    // The effect holds its own copies of both values, so they must be copied before the restart.
    ApplySettings();
    RestartWarping();
}

void WarpTextController::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "autoStart", autoStart);
    engine::ReadField(f, "restartOnEnable", restartOnEnable);
    engine::ReadField(f, "curveScale", curveScale);
    engine::ReadField(f, "scaleMultiplier", scaleMultiplier);
}

}  // namespace isle::frame

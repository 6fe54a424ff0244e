/*
 * Loads the main sample's scene when the configured button is clicked; the handler captures
 * nothing, so it does not rely on this component.
 */
#include "sdk/samples/back_controller.h"

#include "engine/runtime.h"
#include "sdk/samples/main_sample_controller.h"
#include "sdk/samples/sample_ui.h"

namespace isle::sdk::samples {

void BackController::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "backButton", backButton); }

void BackController::Start() {
    BindButton("BackController", backButton,
               [] { engine::Runtime::Current().scenes().LoadScene(MainSampleController::SCENE); });
}

}  // namespace isle::sdk::samples

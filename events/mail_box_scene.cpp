// The stand-alone mailbox scene.
#include "events/mail_box_scene.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "events/mail_box.h"
#include "sdk/core/tovi_core.h"

namespace isle::events {

void LoadingController::Start() {
    // Subscribed before the login starts, so an answer in the same frame is not missed.
    onLogin_ = {sdk::ToviBehaviour::OnLoginSuccess(), [] {
                    engine::Log::Info("LoadingController", std::string("logged in; loading ") + MAIL_BOX_SCENE);
                    engine::Runtime::Current().scenes().LoadScene(MAIL_BOX_SCENE);
                }};
    sdk::ToviCore::Instance().GetConfig([](const sdk::ConfigResponse& config) {
        auto& core = sdk::ToviCore::Instance();
        core.SetEnvironment(config.environment);
        core.Init();
    });
}

void InstallMailBoxScene() {
    engine::ComponentRegistry::Register<LoadingController>("LoadingController");
    engine::ComponentRegistry::Register<MailBoxController>("MailBoxController");
    MailBoxPanel::AssignPrefab(&MailBoxPanel::BuildTemplate);
}

}  // namespace isle::events

// The clients behind the core's hooks.
#include "sdk/clients/tovi_client_hooks.h"

#include "engine/log.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/core/tovi_behaviour.h"

namespace isle::sdk {

void ToviClientHooks::Install(ToviHooks& hooks) {
    if (!hooks.UpdateInstallChannel) {
        hooks.UpdateInstallChannel = [](const std::string& installChannel, const std::string& userClassify) {
            ToviUser::UpdateInstallChannel(installChannel, userClassify, [](int64_t code, const std::string& error) {
                engine::Log::Warn("ToviUser", "install channel not stored: " + std::to_string(code) + " " + error);
            });
        };
    }
    if (!hooks.SetSDKVersion) {
        hooks.SetSDKVersion = [] {
            auto* core = ToviBehaviour::GetInstance();
            if (!core) return;
            auto& version = AppStatics::Current().sdkVersion;
            version.SetToviSDKVersion(ToviBehaviour::GetToviSDKVersion()).SetFirebaseSdkVersion(core->GetFirebaseSdkVersion());
            ToviApp::SetSDKVersion(version, {}, {});
        };
    }
    if (!hooks.SetToviIdProperty) {
        hooks.SetToviIdProperty = [](const std::string& id) {
            ToviUser::SetUserProperties(std::vector<Property>{{PropertyPreset::toviid, id}});
        };
    }
    if (!hooks.SendAppInfo) hooks.SendAppInfo = [] { ToviTester::SendAppInfo(AppStatics::Current().appInfo); };
}

}  // namespace isle::sdk

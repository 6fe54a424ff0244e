// The clients behind the core's hooks.
#include "sdk/clients/tovi_client_hooks.h"

#include "engine/log.h"
#include "sdk/clients/tovi_user.h"

namespace isle::sdk {

void ToviClientHooks::Install(ToviHooks& hooks) {
    if (!hooks.UpdateInstallChannel) {
        hooks.UpdateInstallChannel = [](const std::string& installChannel, const std::string& userClassify) {
            ToviUser::UpdateInstallChannel(installChannel, userClassify, [](int64_t code, const std::string& error) {
                engine::Log::Warn("ToviUser", "install channel not stored: " + std::to_string(code) + " " + error);
            });
        };
    }
}

}  // namespace isle::sdk

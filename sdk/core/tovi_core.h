// ToviCore, the concrete SDK core on its persistent object (first real core wins, a decoy stands in
// until one wakes), and ToviInitialization, the bootstrap that makes it from the settings asset.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/tovi_settings.h"

namespace isle::sdk {

class ToviCore final : public ToviBehaviour {
public:
    ToviCore();

    // The current core; makes a "Tovi Decoy" (with an error line) when there is none. Never null.
    static ToviCore& Instance();
    // Registers the record formatters once (ours are bound at compile time: only the flag remains).
    static void Initialize();
    static bool SerializerRegistered();

    void Awake() override;

    using ToviBehaviour::GetLoginInfo;
    LoginInfo GetLoginInfo(const std::string& appId) override;
    const IToviRequestResolver& GetRequestResolver() const override { return requestResolver; }
    const IToviResponseResolver& GetResponseResolver() const override { return *responseResolver; }

    bool isDecoy = false;

private:
    core::ToviRequestResolver requestResolver;
    std::unique_ptr<ToviResponseResolver> responseResolver;
};

struct ToviInitialization {
    // The settings asset, loaded on first read and cached.
    static const std::optional<sdk::ToviSettings>& ToviSettings();
    // Before the first scene: reads the settings, makes "ToviObject" with its core and hands it the settings.
    static void LoadSettings();
    // After the first scene has loaded: fetches the configuration and logs in when autoInit is on.
    static void OnRuntimeInitialized();
    static void GetToviConfig();
    // Points every role at one back-end (the in-process one, or one started apart) and allows its host.
    static void UseBackend(const std::string& root);
    static bool Initialized();
    static bool AutoInit();
};

}  // namespace isle::sdk

// The main sample: how a host drives the SDK. Configuration, environment, update check, user class,
// login; then the server-side user properties and a custom user-data event. Its buttons open the
// other samples.
#pragma once
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::sdk {
struct ConfigResponse;
}

namespace isle::sdk::samples {

// The main sample's widgets, by object path.
class MainGameUI : public engine::Component {
public:
    std::string adsButton, leaderboardButton, notificationButton, infoText;
    void ReadFields(const nlohmann::json& f) override;
};

class MainSampleController : public engine::Component {
public:
    static constexpr const char* SCENE = "MainSampleScene";
    static constexpr const char* ADJUST_ID = "toviiduser";
    static constexpr const char* USER_CLASS = "userA";

    void Awake() override;
    void Start() override;

    void Show(const std::string& line);

private:
    void OnConfig(const ConfigResponse& config);
    void OnLoginSuccess();

    engine::Ref<engine::Text> info_;
    engine::ScopedSubscription<> onLogin_;
    engine::ScopedSubscription<std::string, int64_t, std::string> onApiError_;
};

}  // namespace isle::sdk::samples

// The settings sample: when the SDK's settings, configuration and login become known.
#pragma once
#include <cstdint>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "sdk/core/config_response.h"

namespace isle::sdk::samples {

class TestSetting : public engine::Component {
public:
    void Awake() override;
    void Start() override;

private:
    engine::ScopedSubscription<ConfigResponse> onConfig_;
    engine::ScopedSubscription<> onLogin_;
};

}  // namespace isle::sdk::samples

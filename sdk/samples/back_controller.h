// The sub-samples' way home.
#pragma once
#include <string>

#include "engine/game_object.h"

namespace isle::sdk::samples {

class BackController : public engine::Component {
public:
    std::string backButton;
    void ReadFields(const nlohmann::json& f) override;
    void Start() override;
};

}  // namespace isle::sdk::samples

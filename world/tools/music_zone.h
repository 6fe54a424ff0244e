// MusicZone: an ambient loop that plays while the main camera's collider is inside the zone's trigger.
#pragma once
#include <string>

#include "engine/collider.h"

namespace isle::world {

class MusicZone : public engine::Component, public engine::ITriggerHandler2D {
public:
    static constexpr const char* TYPE_NAME = "MusicZone";
    static constexpr const char* CAMERA_TAG = "MainCamera";
    std::string clip;

    void OnTriggerEnter2D(const engine::TriggerContact2D& contact) override;
    void OnTriggerExit2D(const engine::TriggerContact2D& contact) override;
    void ReadFields(const nlohmann::json& fields) override;
};

// Marks a scene's background object.
class BackgroundHolder : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "BackgroundHolder";
};

}  // namespace isle::world

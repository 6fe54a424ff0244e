// Bird: a decorative flyer. It appears somewhere in its spawn rectangle, flies straight to a point of
// its target rectangle, vanishes, and after a pause flies again. It touches no game state.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/task.h"

namespace isle::objects {

class Bird : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Bird";
    static constexpr float ARRIVED = 0.1f;

    engine::Vec2 spawnMin{-8, 2}, spawnMax{-6, 4};
    engine::Vec2 targetMin{6, 2}, targetMax{8, 4};
    float speed = 3;
    float delayMin = 2, delayMax = 5;
    engine::Vec3 targetPos;

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    // Whether the bird is in flight (its look shown).
    bool IsFlying() const;

private:
    engine::Task Fly();
    engine::GameObject& Look() const;
};

}  // namespace isle::objects

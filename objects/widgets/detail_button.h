// A button on the detail panel of a plot, tree or animal: the gem skip, or the fertilizer (protein for
// an animal) of the producer the panel belongs to. The tap router hands it the tap before whatever
// the panel floats over.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "world/map_objects/building_object.h"

namespace isle::objects {

class DetailButton : public engine::Clonable<DetailButton>, public world::ITouchableGridObject {
public:
    static constexpr const char* TYPE_NAME = "DetailButton";
    static constexpr float IN_FRONT = 2000;  // ahead of every map object's render order

    enum class Press { Skip, Boost };
    Press press = Press::Skip;

    // "press": "skip" or "boost"; anything else is logged and taken as the skip.
    void ReadFields(const nlohmann::json& fields) override;
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override;
};

}  // namespace isle::objects

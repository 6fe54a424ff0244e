// AdjustSpineHeight: shrinks a tall skeletal actor, once when it starts, so it fits the screen height.
#pragma once
#include "engine/camera.h"

namespace isle::frame {

class AdjustSpineHeight : public engine::Clonable<AdjustSpineHeight> {
public:
    engine::Ref<engine::Camera> mainCamera;  // the main camera when unset
    float maxScreenHeightRatio = 0.9f;

    void Start() override;
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::frame

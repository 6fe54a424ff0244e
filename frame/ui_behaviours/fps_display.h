// Frames per second on a label, averaged over `updateInterval`; yellow below 30.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class FPSDisplay : public engine::Clonable<FPSDisplay> {
public:
    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    engine::Ref<engine::Text> txtFPS;  // empty: the label on this object

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::frame

// The device sample: what the SDK will report of this device, one labelled line each.
#pragma once
#include "engine/game_object.h"

namespace isle::sdk::samples {

class Test : public engine::Component {
public:
    void Start() override;
};

}  // namespace isle::sdk::samples

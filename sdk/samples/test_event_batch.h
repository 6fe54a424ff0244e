// The event-batch sample: a fresh device (every preference of the samples' data folder wiped), a login
// and two level events to watch go out in a batch.
#pragma once
#include "engine/game_object.h"

namespace isle::sdk::samples {

class TestEventBatch : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    void Login();
    void SendEvent();
};

}  // namespace isle::sdk::samples

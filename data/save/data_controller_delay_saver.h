// The delayed saver: runs the save check at most every 30 seconds of frame time, and forced when the
// application is paused (after the cloud upload, when signed in and not visiting). The forced check
// waits until every object has had its pause, so what they grant on leaving is in the file.
#pragma once
#include <functional>

#include "engine/event.h"
#include "engine/game_object.h"

namespace isle::data {

class DataControllerDelaySaver : public engine::Component {
public:
    static constexpr float SAVE_INTERVAL_SECONDS = 30;

    std::function<void(bool force)> saveCallback;
    // Frame time (scaled) of the last completed save check.
    float LocalDataTimeStamp = 0;

    void Init(std::function<void(bool force)> callback);
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Paused(bool paused);
    engine::EventToken pauseToken_ = 0;
};

}  // namespace isle::data

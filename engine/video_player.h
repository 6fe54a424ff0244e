// Headless video player: plays nothing, but keeps its state and raises the end event when the
// front-end (or a test) says the clip has reached its end.
#pragma once
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"

namespace isle::engine {

class VideoPlayer : public Clonable<VideoPlayer> {
public:
    std::string clip;
    bool playOnAwake = true;
    bool isPlaying = false;
    Event<> loopPointReached;

    void Awake() override {
        if (playOnAwake) Play();
    }
    void Play() { isPlaying = true; }
    void Stop() { isPlaying = false; }
    // The clip ended.
    void FireEnd() {
        isPlaying = false;
        loopPointReached.Invoke();
    }
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::engine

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
    // Clip length in seconds: a headless run ends the clip after it. 0: only FireEnd ends it.
    float length = 0;
    Event<> loopPointReached;

    void Awake() override {
        if (playOnAwake) Play();
    }
    void Update() override;
    void Play() {
        isPlaying = true;
        played_ = 0;
    }
    void Stop() { isPlaying = false; }
    // The clip ended.
    void FireEnd() {
        isPlaying = false;
        loopPointReached.Invoke();
    }
    void ReadFields(const nlohmann::json& f) override;
    double played() const { return played_; }  // seconds of the clip played

private:
    double played_ = 0;
};

}  // namespace isle::engine

// Particle effect as a state holder: play, stop, clear, and the main module's duration and loop.
#pragma once
#include "engine/game_object.h"

namespace isle::engine {

class ParticleSystem : public Clonable<ParticleSystem> {
public:
    struct MainModule {
        float duration = 1;
        bool loop = false;
        bool playOnAwake = true;
    };
    MainModule main;

    void Play();
    void Stop();
    void Clear() { time_ = 0; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    int playCount() const { return plays_; }

    void OnEnable() override;
    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    bool playing_ = false;
    float time_ = 0;
    int plays_ = 0;
};

}  // namespace isle::engine

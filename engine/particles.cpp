// Particle effects run on game time and stop at the end of their main duration unless they loop.
#include "engine/particles.h"

#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    ++plays_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Runtime::Current().time().deltaTime;
    if (time_ < main.duration) return;
    if (main.loop && main.duration > 0) {
        while (time_ >= main.duration) time_ -= main.duration;
    } else {
        playing_ = false;
    }
}

void ParticleSystem::ReadFields(const nlohmann::json& f) {
    ReadField(f, "duration", main.duration);
    ReadField(f, "loop", main.loop);
    ReadField(f, "playOnAwake", main.playOnAwake);
}

}  // namespace isle::engine

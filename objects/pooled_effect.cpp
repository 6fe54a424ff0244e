// Pooled one-shot effects.
#include "objects/pooled_effect.h"

#include "engine/instance_pool.h"
#include "engine/particles.h"

namespace isle::objects {

void SpawnPooledEffect(const std::string& templateName, engine::Vec3 worldPosition) {
    if (templateName.empty()) return;
    engine::GameObject* fx = engine::InstancePool::Take(templateName);
    if (!fx) return;
    fx->transform().SetPosition(worldPosition);
    // The duration has to be read while the effect is still held, before Return takes it back. An
    // effect without a particle system goes back with a delay of zero.
    const engine::ParticleSystem* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true);
    engine::InstancePool::Return(fx, ps ? ps->main.duration : 0.f);
}

}  // namespace isle::objects

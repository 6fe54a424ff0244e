// Object pool of effect, fly-out and tile instances (per runtime): templates found by name, instances
// taken and returned (at once or after a duration of game time), idle ones kept inactive.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace isle::engine {

// Marks an object as a pool instance; `generation` counts its takes so that a late return of an earlier
// use cannot pull it from its current user.
class PooledInstance : public Clonable<PooledInstance> {
public:
    std::string templateName;
    uint64_t generation = 0;
    bool idle = false;
};

class InstancePool {
public:
    // Registers a template (kept where it is) and makes idle instances in advance until the template has
    // `preload` of them, taken ones included.
    static void AddTemplate(GameObject* tpl, int preload = 0);
    // A registered template by object name, else a content template of that key (loaded once, kept
    // inactive under the pool). nullptr, logged, when there is neither.
    static GameObject* FindTemplate(const std::string& name);
    // An instance, active, under `parent` (the active scene's roots when null). Registers the template
    // on first use. nullptr, logged, when the template is gone or cannot be copied.
    static GameObject* Take(GameObject* tpl, GameObject* parent = nullptr);
    static GameObject* Take(const std::string& templateName, GameObject* parent = nullptr);
    // Back to the pool, deactivated, with its tweens killed and its tasks stopped; every handle to it
    // or its components taken before reads as empty, so the next user starts clean. An object that is
    // not from the pool is destroyed instead.
    static void Return(GameObject* instance);
    // After `seconds` of game time, unless the instance was returned and taken again meanwhile.
    static void Return(GameObject* instance, float seconds);
    static int IdleCount(const std::string& templateName);

private:
    static void Recycle(GameObject& instance);
};

}  // namespace isle::engine

// The container of the game's managers: registers them by type, initialises them group by group (one
// frame per group), hands them out by type, and owns the two routine hosts that outlive their callers.
// One per runtime; reached through the current runtime, never a process global.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "frame/game_manager.h"
#include "frame/ip_layer_validion_checker.h"

namespace isle::frame {

// A host without behaviour of its own; routines run on it.
class CoroutineHolder : public engine::Component {};

// A running routine: its host and id. Empty when nothing was started.
struct CoroutineHandle {
    engine::Ref<engine::Component> host;
    engine::TaskId id = 0;
    explicit operator bool() const { return id != 0 && host; }
    void Stop() const {
        if (auto* h = host.get()) h->StopCoroutine(id);
    }
};

class ManagerContainer : public engine::Component, public IPLayerValidionChecker {
public:
    // The managers to register and initialise, in groups; set before the container starts.
    std::vector<ManagerGroup> managerGroups;

    // The first container created on the current runtime (empty when none, or once it is destroyed).
    static ManagerContainer* Instance();

    bool HasInit() const { return hasInit_; }
    bool IsValid() override { return hasInit_; }

    // The manager registered under T's type; nullptr when none is (or there is no container).
    template <class T>
    static T* GetManager() {
        ManagerContainer* c = Instance();
        if (!c) return nullptr;
        GameManager* m = c->Find(std::type_index(typeid(T)));
        if (!m) return nullptr;
        T* typed = dynamic_cast<T*>(m);
        if (!typed) engine::Log::Error("ManagerContainer", "the manager registered as " + TypeName(typeid(T)) +
                                                                " is a " + TypeName(typeid(*m)));
        return typed;
    }

    // Runs `routine` on a host: isCrossScene FALSE picks the persistent host, TRUE the scene-bound one
    // (every routine of which stops at each scene unload). The inverted flag is relied upon: callers pass
    // false for work that must survive scene changes.
    CoroutineHandle StartCoroutine(engine::Task routine, bool isCrossScene);
    // `action` after `delay` seconds (scaled when followTimeScale), on the host chosen as above;
    // 0 still waits for the next frame.
    CoroutineHandle DelayInvoke(std::function<void()> action, float delay, bool followTimeScale, bool isCrossScene);

    // Play control of the container's scene: loads "MAP_1" from the catalogue once initialised.
    void OnClickPlay();

    CoroutineHolder* coroutineHolder() const { return coroutineHolder_.get(); }
    CoroutineHolder* coroutineHolderCrossScene() const { return coroutineHolderCrossScene_.get(); }
    size_t registeredCount() const { return managerDictionary_.size(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static std::string TypeName(std::type_index t);

private:
    GameManager* Find(std::type_index type) const;
    engine::Task StartUp();

    std::unordered_map<std::type_index, std::shared_ptr<GameManager>> managerDictionary_;
    engine::Ref<CoroutineHolder> coroutineHolder_;
    engine::Ref<CoroutineHolder> coroutineHolderCrossScene_;
    engine::ScopedSubscription<std::string> sceneUnloaded_;
    bool hasInit_ = false;
};

}  // namespace isle::frame

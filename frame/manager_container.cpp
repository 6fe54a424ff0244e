// ManagerContainer: creation, the start-up task and the two routine hosts.
#include "frame/manager_container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "engine/runtime.h"
#include "frame/scene_controller.h"
#include "frame/screen_settings.h"

namespace isle::frame {

namespace {

constexpr const char* CLS = "ManagerContainer";

// The runtime's first container.
struct ContainerSlot {
    // Reads as empty once the container is destroyed, so the next container to wake can take the
    // slot.
    engine::Ref<ManagerContainer> instance;
};

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait; a reference to the caller's action could dangle by then. A negative delay counts as 0.
engine::Task Delayed(std::function<void()> action, float delay, bool followTimeScale) {
    if (delay <= 0)
        co_await engine::NextFrame{};
    else if (followTimeScale)
        co_await engine::WaitSeconds{delay};
    else
        co_await engine::WaitRealtime{delay};
    if (action) action();
}

}  // namespace

// __cxa_demangle returns a malloc'ed buffer, so the text is copied into a string before std::free.
// If demangling fails, the raw type name is used and free gets a null pointer, which it accepts.
std::string ManagerContainer::TypeName(std::type_index t) {
    int status = 0;
    char* readable = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : t.name();
    std::free(readable);
    return name;
}

ManagerContainer* ManagerContainer::Instance() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    ContainerSlot* slot = rt->Find<ContainerSlot>();
    return slot ? slot->instance.get() : nullptr;
}

// Matches the exact registered type: asking for a base class does not find a manager registered
// under a derived one. The pointer is borrowed; the dictionary shares ownership.
GameManager* ManagerContainer::Find(std::type_index type) const {
    auto it = managerDictionary_.find(type);
    return it == managerDictionary_.end() ? nullptr : it->second.get();
}

void ManagerContainer::Awake() {
    auto& rt = engine::Runtime::Current();
    auto& slot = rt.Get<ContainerSlot>();
    if (!slot.instance) slot.instance = this;  // a second container never replaces the first
    engine::GameObject::DontDestroyOnLoad(&gameObject());

    // The hosts exist from creation on, so a routine started before the start-up task has a home.
    auto* holder = engine::GameObject::Create("CoroutineHolder", &gameObject());
    coroutineHolder_ = holder->AddComponent<CoroutineHolder>();
    auto* crossScene = engine::GameObject::Create("CoroutineHolderCrossScene", &gameObject());
    coroutineHolderCrossScene_ = crossScene->AddComponent<CoroutineHolder>();

    // Fires for additive scenes too, not just for a change of the main scene. The handler captures
    // this, which is why OnDestroy resets the subscription.
    sceneUnloaded_ = engine::ScopedSubscription<std::string>(rt.scenes().sceneUnloaded, [this](const std::string&) {
        if (auto* h = coroutineHolder_.get()) h->StopAllCoroutines();
    });
    rt.Get<ScreenSettings>().sleepTimeout = ScreenSettings::NEVER_SLEEP;
}

// Runs on the container itself, not on a host: the class's own StartCoroutine hides the base one,
// and a scene unload stopping coroutineHolder_ must not cut start-up short.
void ManagerContainer::Start() { engine::Component::StartCoroutine(StartUp()); }

void ManagerContainer::OnDestroy() { sceneUnloaded_.Reset(); }

// With N groups, hasInit_ turns true N + 1 frames after the first group: three groups initialise
// in frames 0, 1 and 2, and the flag is set in frame 4. Every early co_return leaves it false, so
// IsValid keeps reporting false.
engine::Task ManagerContainer::StartUp() {
    hasInit_ = false;

    // Registration, all in this frame, so every manager can be looked up while any initialises.
    for (const auto& group : managerGroups) {
        for (const auto& manager : group.managers) {
            if (!manager) {
                engine::Log::Error(CLS, "a manager group holds an empty entry; start-up stopped");
                co_return;
            }
            std::type_index type = manager->GetManagerType();
            if (managerDictionary_.count(type)) {
                // Entries registered before the error stay in the dictionary and can still be
                // looked up, though no manager has been initialised.
                engine::Log::Error(CLS, "two managers are registered as " + TypeName(type) + "; start-up stopped");
                co_return;
            }
            managerDictionary_.emplace(type, manager);
        }
    }

    for (const auto& group : managerGroups) {
        for (const auto& manager : group.managers) {
            try {
                manager->Initialize();
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, "Initialize of " + TypeName(typeid(*manager)) + " failed: " + e.what() +
                                            "; start-up stopped");
                co_return;
            } catch (...) {
                // Covers thrown values that do not derive from std::exception. Managers
                // initialised earlier stay so; the rest are never reached.
                engine::Log::Error(CLS, "Initialize of " + TypeName(typeid(*manager)) +
                                            " failed with an unknown error; start-up stopped");
                co_return;
            }
        }
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    hasInit_ = true;
}

// The handle is empty when the task is invalid, the host is gone or the host returns id 0; only
// the missing host is logged here.
CoroutineHandle ManagerContainer::StartCoroutine(engine::Task routine, bool isCrossScene) {
    if (!routine.Valid()) return {};
    CoroutineHolder* host = isCrossScene ? coroutineHolder_.get() : coroutineHolderCrossScene_.get();
    if (!host) {
        engine::Log::Error(CLS, "StartCoroutine: the routine host is gone; routine dropped");
        return {};
    }
    engine::TaskId id = host->StartCoroutine(std::move(routine));
    return id ? CoroutineHandle{host, id} : CoroutineHandle{};
}

CoroutineHandle ManagerContainer::DelayInvoke(std::function<void()> action, float delay, bool followTimeScale,
                                              bool isCrossScene) {
    return StartCoroutine(Delayed(std::move(action), delay, followTimeScale), isCrossScene);
}

// A click during start-up is dropped, not queued, so the player has to click again.
void ManagerContainer::OnClickPlay() {
    if (!hasInit_) return;
    SceneController* scenes = SceneController::Instance();
    if (!scenes) {
        engine::Log::Warn(CLS, "OnClickPlay: there is no scene controller");
        return;
    }
    scenes->LoadScene("MAP_1", true, true);
}

}  // namespace isle::frame

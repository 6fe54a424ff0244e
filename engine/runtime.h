// One running game: the object tree and scenes, the frame loop, time, tasks and every process-wide
// service. Static facades of the game reach the current runtime; a test builds a fresh one.
//
// Frame order of Step(dt): time advances · main-thread queue drains · scene operations advance ·
// inputUpdate then earlyUpdate hooks · Start of new components · FixedUpdate steps · Update · tasks resume ·
// LateUpdate · lateUpdate hooks · destruction of objects destroyed this frame · scene loads and unloads
// asked synchronously during the frame (then what they destroyed).
//
// Lifecycle rules kept by the loop: Start runs before a component's first Update; late updates follow
// every update of the frame; the end-of-frame destruction runs until nothing is left to destroy; every
// hook and callback the loop calls is guarded: one that throws is logged and the loop goes on.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/device_info.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/main_thread_queue.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/task.h"
#include "engine/time.h"

namespace isle::engine {

class AnimatorClock;

struct RuntimeOptions {
    // Empty: a fresh temporary folder, removed with the runtime.
    std::filesystem::path dataFolder;
    // Empty: the source tree's content/ folder.
    std::filesystem::path contentFolder;
    uint64_t seed = 1;
    // Empty: a ManualClock at its default start, advanced by each frame's real delta.
    std::shared_ptr<UtcClock> clock;
    bool clockFollowsFrames = true;  // only for a ManualClock
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();       // throws when no runtime lives on this thread
    static Runtime* TryCurrent();

    // One frame of `dt` real seconds (scaled by the time scale for game time).
    void Step(float dt);
    // Steps `seconds` of real time in frames of `dt`.
    void StepFor(float seconds, float dt = 1.0f / 60);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    const UtcClock& clock() const { return *clock_; }
    std::shared_ptr<UtcClock> clockPtr() const { return clock_; }
    ManualClock* manualClock() const { return dynamic_cast<ManualClock*>(clock_.get()); }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    Preferences& prefs() { return *prefs_; }
    DataFolder& files() { return files_; }
    TextAssets& assets() { return assets_; }
    Random& random() { return random_; }
    DeviceInfo& device() { return device_; }
    ReachabilitySource& reachability() { return reachability_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    AnimatorClock& animators() { return *animators_; }

    // Per-runtime service of type T, made on first use and destroyed (in reverse order) with the runtime.
    template <class T>
    T& Get() {
        if (void* hit = Remembered(typeid(T))) return *static_cast<T*>(hit);
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return *static_cast<T*>(Remember(typeid(T), it->second->ptr()));
        auto holder = std::make_unique<Holder<T>>();
        T& ref = holder->value;
        serviceOrder_.push_back(std::type_index(typeid(T)));
        services_.emplace(std::type_index(typeid(T)), std::move(holder));
        Remember(typeid(T), &ref);
        return ref;
    }
    template <class T>
    T* Find() {
        if (void* hit = Remembered(typeid(T))) return static_cast<T*>(hit);
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(Remember(typeid(T), it->second->ptr()));
    }
    template <class T>
    bool Has() const { return services_.count(std::type_index(typeid(T))) > 0; }

    // Application events, dispatched to every active component and to the events below.
    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return paused_; }

    Event<bool> applicationPaused;
    Event<bool> applicationFocused;
    Event<> applicationQuitting;
    Event<> inputUpdate;  // once per frame, first of the hooks: the frame's pointer state
    Event<> earlyUpdate;  // once per frame, after inputUpdate, before Start and Update
    Event<> lateUpdate;   // once per frame, after LateUpdate

    // Lookups over the loaded scenes and the persistent set, in hierarchy order.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachRoot([&](GameObject& root) {
            auto found = root.GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* hit = nullptr;
        ForEachRoot([&](GameObject& root) {
            if (!hit) hit = root.GetComponentInChildren<T>(includeInactive);
        });
        return hit;
    }
    GameObject* FindGameObject(const std::string& nameOrPath);
    void ForEachRoot(const std::function<void(GameObject&)>& fn);

    size_t componentCount() const { return liveComponents_; }

    // While an engine call that runs hooks is on the stack (a frame, a scene load, an activation), the
    // runtime is busy: synchronous scene changes wait until the outermost one returns.
    class BusyScope {
    public:
        explicit BusyScope(Runtime& rt) : rt_(rt) { ++rt_.busy_; }
        ~BusyScope() { rt_.LeaveBusy(); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        Runtime& rt_;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class AnimatorClock;
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual void* ptr() = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        T value;
        void* ptr() override { return &value; }
    };

    void Register(Component* c);
    void Unregister(Component* c);
    void MarkForDestroy(GameObject* go);
    void MarkForDestroy(Component* c);
    void DestroyPending();
    void DestroyNow(GameObject* go);
    // OnDisable (when enabled) and no more tasks, on the way out; true when OnDisable ran.
    bool Disable(Component& c);
    void CallStart();
    template <class F>
    void ForEachLive(F&& f);
    // The frame's hook loops: only components that implement the phase, one guard for the whole loop.
    enum Phase { UPDATE, LATE_UPDATE, FIXED_UPDATE, PHASES };
    template <class F>
    void RunPhase(Phase phase, const char* hook, F&& call);
    static bool Implements(Component* c, Phase phase);
    static bool Live(const Component& c);
    void CompactPhases();
    void LeaveBusy();
    // Runs the scene changes asked while busy (and, at the end of a frame, what they destroyed).
    void Settle(bool endOfFrame);

    Runtime* previous_ = nullptr;
    std::filesystem::path tempRoot_;
    Time time_;
    std::shared_ptr<UtcClock> clock_;
    bool clockFollowsFrames_ = true;
    double fixedAccumulator_ = 0;
    int64_t clockMsApplied_ = 0;
    Scheduler scheduler_;
    DataFolder files_;
    TextAssets assets_;
    std::unique_ptr<Preferences> prefs_;
    Random random_;
    DeviceInfo device_;
    ReachabilitySource reachability_;
    MainThreadQueue mainThread_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<AnimatorClock> animators_;  // outlives every component the teardown destroys
    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> services_;
    std::vector<std::type_index> serviceOrder_;
    // Services reached before, by the address of their type's record: a hit skips hashing the type's
    // name, the start-up's most frequent look-up. A miss (another address for the same type, or a slot
    // taken by another type) goes to services_. Services only go with the runtime, whose tear-down
    // empties the slots first.
    struct ServiceSlot {
        const std::type_info* type = nullptr;
        void* service = nullptr;
    };
    static constexpr size_t SERVICE_SLOTS = 64;
    ServiceSlot serviceSlots_[SERVICE_SLOTS];
    static size_t SlotOf(const std::type_info& type) {
        const auto at = reinterpret_cast<std::uintptr_t>(&type);
        return ((at >> 4) ^ (at >> 10)) % SERVICE_SLOTS;
    }
    void* Remembered(const std::type_info& type) const {
        const ServiceSlot& slot = serviceSlots_[SlotOf(type)];
        return slot.type == &type ? slot.service : nullptr;
    }
    void* Remember(const std::type_info& type, void* service) {
        if (!tearingDown_) serviceSlots_[SlotOf(type)] = {&type, service};
        return service;
    }

    std::vector<Component*> components_;  // registry in creation order; null slots compacted per frame
    size_t liveComponents_ = 0;
    std::vector<Component*> phases_[PHASES];  // the implementers of each phase, in registry order
    size_t livePhases_[PHASES] = {};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    int busy_ = 0;
};

}  // namespace isle::engine

// The runtime: frame loop, component registry, destruction and application events.
#include "engine/runtime.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <span>
#include <stdexcept>
#include <typeinfo>
#include <unistd.h>
#include <utility>

#include "engine/animator.h"
#include "engine/guard.h"
#include "engine/log.h"
#include "isle/source_dir.h"

namespace isle::engine {
namespace {
// Runs the engine one frame per Step: time and queued work first, then Start, the fixed, normal
// and late updates, and last the destructions and deferred scene changes. Components sit in one
// registry and in a list per phase, and carry their own indices; leaving empties a slot, so
// running walks keep their positions until DestroyPending compacts. Destroying marks first and
// frees later. busy_ counts nested scopes, and deferred scene changes run when it returns to zero.
// g_current names the runtime that code on this thread reaches through Current.
thread_local Runtime* g_current = nullptr;

// The process id keeps processes apart and the counter keeps runtimes within one apart.
// create_directories gives false for a folder that already exists, so a leftover one is passed
// over and the next number tried.
std::filesystem::path MakeTempRoot() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / ("isle-rt-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (std::filesystem::create_directories(p, ec)) return p;
    }
    throw std::runtime_error("cannot create a temporary data folder");
}

template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    GuardedCall("Runtime", [&] { return c.gameObject().Path() + ": " + typeid(c).name() + "." + hook; }, f);
}

// Far beyond any real chain of destructions or scene changes asked from each other's hooks.
constexpr int SETTLE_ROUNDS = 10000;
}  // namespace

// tempRoot_ is set only when no data folder is given, and the destructor deletes the folder only
// when it is set, so a caller's own folder stays.
Runtime::Runtime(RuntimeOptions options)
    : files_(options.dataFolder.empty() ? (tempRoot_ = MakeTempRoot()) : options.dataFolder),
      assets_(options.contentFolder.empty() ? std::filesystem::path(ISLE_SOURCE_DIR) / "content" : options.contentFolder),
      random_(options.seed) {
    previous_ = g_current;
    // Set before the members below are made, so their constructors can already reach Current.
    g_current = this;
    clock_ = options.clock ? options.clock : std::make_shared<ManualClock>();
    clockFollowsFrames_ = options.clockFollowsFrames;
    prefs_ = std::make_unique<Preferences>(files_.root() / "prefs.json");
    scenes_ = std::make_unique<SceneManager>(*this);
    animators_ = std::make_unique<AnimatorClock>();
}

Runtime::~Runtime() {
    Runtime* saved = g_current;
    // Hooks and service destructors run below and must find this runtime, even when another one is
    // current on the thread.
    g_current = this;
    tearingDown_ = true;
    ++busy_;  // scene changes asked from here on are dropped
    scenes_->UnloadAll();
    DestroyPending();
    scheduler_.Clear();
    // Newest first; a service's destructor may still reach (and so make) another one.
    for (ServiceSlot& slot : serviceSlots_) slot = {};
    while (!serviceOrder_.empty()) {
        std::type_index type = serviceOrder_.back();
        serviceOrder_.pop_back();
        // The entry leaves the map before its service is destroyed, so the map is not in the
        // middle of an erase if the destructor makes another service. That one joins serviceOrder_
        // and is taken by a later turn.
        auto node = services_.extract(type);
        node = {};
    }
    // Service destructors may have scheduled more since the first clear.
    scheduler_.Clear();
    // Saved after the scenes and services are gone, so preferences set by their last hooks are
    // written too.
    prefs_->Save();
    scenes_.reset();
    components_.clear();
    for (auto& list : phases_) list.clear();
    if (!tempRoot_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempRoot_, ec);
    }
    g_current = (saved == this) ? previous_ : saved;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("no engine runtime on this thread");
    return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

// Whether the component's class overrides the phase's hook. GCC can read the final overrider from a
// bound member pointer; elsewhere every component counts as implementing every phase.
bool Runtime::Implements(Component* c, Phase phase) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Plain = void (*)();
    // The lookup goes through the object's virtual table, so the component must be fully
    // constructed; inside a base constructor the derived hooks would not be seen yet.
    switch (phase) {
        case UPDATE:
            return reinterpret_cast<Plain>(c->*(&Component::Update)) != reinterpret_cast<Plain>(&Component::Update);
        case LATE_UPDATE:
            return reinterpret_cast<Plain>(c->*(&Component::LateUpdate)) != reinterpret_cast<Plain>(&Component::LateUpdate);
        case FIXED_UPDATE:
            return reinterpret_cast<Plain>(c->*(&Component::FixedUpdate)) != reinterpret_cast<Plain>(&Component::FixedUpdate);
        case PHASES: break;
    }
#pragma GCC diagnostic pop
#else
    (void)c;
    (void)phase;
#endif
    return true;
}

void Runtime::Register(Component* c) {
    c->registryIndex_ = static_cast<int64_t>(components_.size());
    components_.push_back(c);
    ++liveComponents_;
    for (int p = 0; p < PHASES; ++p)
        if (Implements(c, static_cast<Phase>(p))) {
            c->phaseIndex_[p] = static_cast<int32_t>(phases_[p].size());
            phases_[p].push_back(c);
            ++livePhases_[p];
        }
}

void Runtime::Unregister(Component* c) {
    // The index doubles as the registered flag, which makes a second call harmless.
    if (c->registryIndex_ < 0) return;
    if (static_cast<size_t>(c->registryIndex_) < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        --liveComponents_;
    }
    c->registryIndex_ = -1;
    for (int p = 0; p < PHASES; ++p) {
        int32_t i = std::exchange(c->phaseIndex_[p], -1);
        if (i >= 0 && static_cast<size_t>(i) < phases_[p].size() && phases_[p][i] == c) {
            phases_[p][i] = nullptr;
            --livePhases_[p];
        }
    }
}

// Started, enabled (OnEnable ran and OnDisable has not) and not on its way out. The hook dispatch keeps
// enabledCalled_ in line with activation, so no walk up the tree is needed.
bool Runtime::Live(const Component& c) { return c.started_ && c.enabledCalled_ && !c.doomed_; }

template <class F>
void Runtime::ForEachLive(F&& f) {
    size_t n = components_.size();
    // Components registered by a hook lie past n and are not visited. The second bound covers a
    // registry that shrinks during the walk.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && Live(*c)) f(*c);
    }
}

namespace {
constexpr size_t PREFETCH_AHEAD = 8;
}  // namespace

template <class F>
void Runtime::RunPhase(Phase phase, const char* hook, F&& call) {
    auto& list = phases_[phase];
    const size_t n = list.size();  // what registers meanwhile has not started yet
    size_t i = 0;
    while (i < n) {
        Component* c = nullptr;
        // One try spans many calls instead of one per component. After a throw the outer loop
        // enters it again behind the component that threw.
        try {
            for (; i < n; ++i) {
                // The components lie all over the heap: ask for one a few calls ahead, the line of its
                // flags and table pointer and the next, where its own fields begin (a derived class's
                // first fields fill the tail of Component's last line).
                if (i + PREFETCH_AHEAD < n)
                    if (const char* ahead = reinterpret_cast<const char*>(list[i + PREFETCH_AHEAD])) {
                        __builtin_prefetch(ahead);
                        __builtin_prefetch(ahead + 64);
                    }
                c = list[i];
                if (c && Live(*c)) call(*c);
            }
        } catch (...) {
            // Rethrowing inside Guarded reports the active exception with the component's path and
            // hook, as for the other hooks.
            Guarded(*c, hook, [] { throw; });
            // Without this step the same component would be called again.
            ++i;
        }
    }
}

void Runtime::CompactPhases() {
    for (int p = 0; p < PHASES; ++p) {
        auto& list = phases_[p];
        // Of 100 entries, 50 live ones leave the list alone and 49 shrink it. RunPhase holds on to
        // the length it began with, so this must not run inside a phase.
        if (list.size() <= 64 || livePhases_[p] * 2 >= list.size()) continue;
        size_t w = 0;
        for (Component* c : list)
            if (c) {
                c->phaseIndex_[p] = static_cast<int32_t>(w);
                list[w++] = c;
            }
        list.resize(w);
    }
}

void Runtime::CallStart() {
    while (!pendingStart_.empty()) {
        // The batch is taken out because a Start may queue more components; those are started by
        // the next turn of the loop, still within this call.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            // A component that is inactive now leaves the queue unstarted and has to be queued
            // again to get its Start.
            if (!c || c->started_ || c->doomed_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that throws is not repeated and the component still
            // takes part in the phases.
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Runtime::LeaveBusy() {
    if (--busy_ == 0) Settle(false);
}

void Runtime::Settle(bool endOfFrame) {
    for (int round = 0; busy_ == 0; ++round) {
        if (round == SETTLE_ROUNDS) {
            Log::Error("Runtime", "scene changes keep asking for more scene changes; the rest are dropped");
            scenes_->deferred_.clear();
            return;
        }
        // Held while the changes run, so a scope that closes inside them cannot enter Settle
        // again.
        ++busy_;
        bool ran = scenes_->RunDeferred();
        // Scene changes at the end of a frame may mark objects; they go now rather than a frame
        // later.
        if (ran && endOfFrame) DestroyPending();
        --busy_;
        if (!ran) return;
    }
}

void Runtime::Step(float dt) {
    Runtime* saved = g_current;
    g_current = this;
    ++busy_;
    if (dt < 0) dt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    if (clockFollowsFrames_)
        if (auto* mc = manualClock()) {
            // Whole milliseconds that the real time has reached, so small frames never drift.
            int64_t target = static_cast<int64_t>(std::llround(time_.unscaledTime * 1000.0));
            static_assert(sizeof(int64_t) == 8);
            mc->AdvanceMs(target - clockMsApplied_);
            clockMsApplied_ = target;
        }

    mainThread_.Drain();
    scenes_->AdvanceOperations();
    inputUpdate.Invoke();
    earlyUpdate.Invoke();
    // Runs before the phases, so a component first queued during Update gets its Start, and its
    // first Update, in the next frame.
    CallStart();

    fixedAccumulator_ += time_.deltaTime;
    int fixedSteps = 0;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. A step of
    // zero or less turns the phase off.
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime && fixedSteps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++fixedSteps;
        float fdt = time_.fixedDeltaTime;
        RunPhase(FIXED_UPDATE, "FixedUpdate", [fdt](Component& c) { c.FixedUpdate(fdt); });
    }
    // With the same step, a frame of 0.3 runs 8 steps and drops the remaining 0.14.
    if (fixedSteps == 8) fixedAccumulator_ = 0;  // a long frame does not snowball

    RunPhase(UPDATE, "Update", [](Component& c) { c.Update(); });
    animators_->Step(time_.deltaTime);
    scheduler_.Tick({time_.frameCount, time_.time, time_.unscaledTime});
    RunPhase(LATE_UPDATE, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    lateUpdate.Invoke();
    // Comes after the late listeners, which can therefore still reach objects marked during this
    // frame.
    DestroyPending();
    if (--busy_ == 0) Settle(true);
    g_current = saved;
}

void Runtime::StepFor(float seconds, float dt) {
    if (dt <= 0) return;
    // A part of a frame counts as a whole one, but the slack absorbs rounding error: 50.5 gives 51
    // frames and 50.00001 gives 50.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Runtime::MarkForDestroy(GameObject* go) {
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    go->RefreshDoom(true);
    destroyObjects_.push_back(Ref<GameObject>(go));
}

void Runtime::MarkForDestroy(Component* c) {
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
    // Takes the component out of Live at once, so the phases skip it from here on although it is
    // freed only in DestroyPending.
    c->doomed_ = true;
    destroyComponents_.push_back(Ref<Component>(c));
}

namespace {
// The objects of the tree under `g`, depth-first, added to `all`.
void AddTree(GameObject& g, std::vector<GameObject*>& all) {
    all.push_back(&g);
    for (const auto& child : g.children()) AddTree(*child, all);
}
}  // namespace

bool Runtime::Disable(Component& c) {
    c.doomed_ = true;
    bool wasEnabled = c.enabledCalled_;
    if (wasEnabled) {
        // Cleared before the hook, so a Disable reached from within it does not call OnDisable
        // twice.
        c.enabledCalled_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // After the hook, so tasks that OnDisable itself starts are stopped as well.
    c.StopTasks();
    return wasEnabled;
}

void Runtime::DestroyNow(GameObject* go) {
    go->pendingDestroy_ = true;
    go->RefreshDoom(true);
    // The tree as it stands at the start of each round; a lone object (most of a scene's roots) needs
    // no list of its own.
    std::vector<GameObject*> tree;
    // The root comes by reference because the one-element span points at the caller's own
    // variable. A span into tree lasts only until the next call.
    auto TreeOf = [&tree](GameObject*& root) -> std::span<GameObject* const> {
        if (root->children().empty()) return {&root, 1};
        tree.clear();
        AddTree(*root, tree);
        return tree;
    };
    // Rounds until the tree stops changing: what a hook adds to the dying tree gets OnDisable and
    // OnDestroy like the rest, and what it moves out before its own turn is left alone.
    bool more = true;
    for (int round = 0; more && round < SETTLE_ROUNDS; ++round) {
        more = false;
        for (GameObject* g : TreeOf(go)) {
            if (!g->InTree(go)) continue;
            // Goes by index and reads the size anew because a hook may add components and move the
            // vector's storage. This pass covers the whole tree before the first OnDestroy, so
            // those hooks meet siblings and children already disabled.
            for (size_t i = 0; i < g->components_.size(); ++i) more |= Disable(*g->components_[i]);
        }
    }
    more = true;
    for (int round = 0; more && round < SETTLE_ROUNDS; ++round) {
        more = false;
        for (GameObject* g : TreeOf(go)) {
            if (!g->InTree(go)) continue;
            g->destroying_ = true;
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component& c = *g->components_[i];
                // Rounds walk the whole tree again; this flag keeps OnDestroy to one call per
                // component, and a round that finds none left ends the loop.
                if (c.destroyed_) continue;
                more = true;
                Disable(c);
                c.destroyed_ = true;
                // A component that never woke gets no OnDestroy.
                if (c.awakened_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
                Unregister(&c);
            }
        }
    }
    if (more) Log::Error("Runtime", go->Path() + ": its hooks keep adding to it while it is destroyed");
    // Ownership is taken from the parent or scene first, and the tree is freed only after its
    // hooks have run.
    auto owned = go->DetachSelf();
    owned.reset();
}

void Runtime::DestroyPending() {
    // Until nothing is left: an OnDestroy may destroy more, in a chain of any length.
    int rounds = 0;
    for (; rounds < SETTLE_ROUNDS && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++rounds) {
        // Hooks below may mark more components, so the walk uses its own list and the new marks
        // wait for the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->destroyed_) continue;
            Disable(*c);
            c->destroyed_ = true;
            if (c->awakened_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            Unregister(c);
            auto& list = c->owner_->components_;
            // Frees the component, so it must follow Unregister, or the registry would keep a
            // dangling pointer. It is found by address because OnDestroy may have changed the
            // list.
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* g = ref.get()) DestroyNow(g);
    }
    if (rounds == SETTLE_ROUNDS) {
        Log::Error("Runtime", "destructions keep asking for more destructions; the rest wait for the next frame");
    }
    // Compact the registry once it is mostly holes.
    if (components_.size() > 64 && liveComponents_ * 2 < components_.size()) {
        size_t w = 0;
        for (size_t r = 0; r < components_.size(); ++r)
            if (Component* c = components_[r]) {
                // Each survivor's index has to move with it, since Unregister finds its slot by
                // that index.
                c->registryIndex_ = static_cast<int64_t>(w);
                components_[w++] = c;
            }
        components_.resize(w);
    }
    CompactPhases();
}

void Runtime::Pause(bool paused) {
    // Scene changes asked for by the hooks or listeners wait until this scope closes.
    BusyScope busy(*this);
    paused_ = paused;
    ForEachLive([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    applicationPaused.Invoke(paused);
}

void Runtime::Focus(bool focused) {
    BusyScope busy(*this);
    ForEachLive([&](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
    applicationFocused.Invoke(focused);
}

void Runtime::Quit() {
    BusyScope busy(*this);
    ForEachLive([](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    applicationQuitting.Invoke();
    // Saved after the hooks and listeners, so what they store on quitting is kept. Nothing is torn
    // down here; the flag only records the request.
    prefs_->Save();
    quitRequested_ = true;
}

void Runtime::ForEachRoot(const std::function<void(GameObject&)>& fn) {
    // Gathered as weak handles first, because fn may add, move or destroy roots. Destroyed ones
    // are skipped, and roots added meanwhile are not visited.
    std::vector<Ref<GameObject>> roots;
    for (int i = 0; i < scenes_->sceneCount(); ++i)
        for (auto& r : scenes_->GetSceneAt(i)->roots()) roots.emplace_back(r.get());
    for (auto& r : scenes_->persistent().roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* g = r.get())
            if (!g->pendingDestroy_) fn(*g);
}

GameObject* Runtime::FindGameObject(const std::string& nameOrPath) {
    GameObject* hit = nullptr;
    if (nameOrPath.find('/') != std::string::npos) {
        for (int i = 0; i < scenes_->sceneCount() && !hit; ++i) hit = scenes_->GetSceneAt(i)->Find(nameOrPath);
        if (!hit) hit = scenes_->persistent().Find(nameOrPath);
        // The first match decides: if it is inactive the result is null, even if a later scene has
        // an active object at that path.
        return hit && hit->activeInHierarchy() ? hit : nullptr;
    }
    ForEachRoot([&](GameObject& root) {
        if (hit) return;
        root.Visit([&](GameObject& g) {
            // Visit carries on after a match, so the test on hit makes the first of several
            // objects with the same name win.
            if (!hit && g.name == nameOrPath && g.activeInHierarchy() && !g.pendingDestroy_) hit = &g;
        });
    });
    return hit;
}

}  // namespace isle::engine

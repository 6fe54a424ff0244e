// Pool state lives on the runtime; idle instances wait inactive under a persistent "InstancePool" root.
#include "engine/instance_pool.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "InstancePool";

struct PoolEntry {
    std::string name;
    // Reads empty once the template is destroyed. Such an entry is then passed over by name
    // lookups and dropped the next time Register adds a template.
    Ref<GameObject> tpl;
    // May still hold refs to destroyed objects: Take skips them and IdleCount clears them out.
    std::vector<Ref<GameObject>> idle;
    std::vector<Ref<GameObject>> made;  // every live instance, idle or taken
};

struct PoolState {
    Ref<GameObject> root;
    // Shared, so an entry outlives a copy's Awake that registers another template meanwhile.
    std::vector<std::shared_ptr<PoolEntry>> entries;
    TaskHost host;
};

PoolState& State() { return Runtime::Current().Get<PoolState>(); }

// Creates the root on first need, and again if the earlier one was destroyed, so callers fetch it
// anew instead of keeping the pointer.
GameObject* Root() {
    PoolState& s = State();
    if (!s.root) s.root = Runtime::Current().scenes().persistent().CreateRoot("InstancePool");
    return s.root.get();
}

std::shared_ptr<PoolEntry> FindEntry(const std::string& name) {
    for (auto& e : State().entries)
        if (e->name == name && e->tpl) return e;
    return nullptr;
}

// `tpl` must not be null: an entry whose template is gone also reads as null and would match.
std::shared_ptr<PoolEntry> FindEntry(const GameObject* tpl) {
    for (auto& e : State().entries)
        if (e->tpl.get() == tpl) return e;
    return nullptr;
}

std::shared_ptr<PoolEntry> Register(GameObject* tpl) {
    if (auto e = FindEntry(tpl)) return e;
    auto& entries = State().entries;
    std::erase_if(entries, [](const auto& e) { return !e->tpl; });
    entries.push_back(std::make_shared<PoolEntry>(PoolEntry{tpl->name, tpl, {}, {}}));
    return entries.back();
}

// Makes a copy marked as taken and lists it in `made` only. Take hands it out as it is, while
// AddTemplate parks it to make it idle.
GameObject* MakeInstance(PoolEntry& e, GameObject* parent) {
    GameObject* tpl = e.tpl.get();
    GameObject* go = tpl ? Runtime::Current().scenes().Instantiate(*tpl, parent) : nullptr;
    if (!go) {
        Log::Error(CLS, "cannot copy template '" + e.name + "'");
        return nullptr;
    }
    go->name = e.name;
    // The copy may already carry a mark if its template has one; reusing it keeps a single mark
    // per object.
    auto* mark = go->GetComponent<PooledInstance>();
    if (!mark) mark = go->AddComponent<PooledInstance>();
    mark->templateName = e.name;
    mark->idle = false;
    std::erase_if(e.made, [](const Ref<GameObject>& r) { return !r; });
    e.made.push_back(go);
    return go;
}

// Needs an instance that already has its PooledInstance mark, and adds a ref without checking for
// duplicates. Return keeps an instance from being listed twice by testing `idle` first.
void Park(PoolEntry& e, GameObject* go) {
    go->SetActive(false);
    go->SetParent(Root(), false);
    go->GetComponent<PooledInstance>()->idle = true;
    e.idle.push_back(go);
}
}  // namespace

void InstancePool::AddTemplate(GameObject* tpl, int preload) {
    if (!tpl) {
        Log::Error(CLS, "AddTemplate without a template");
        return;
    }
    auto e = Register(tpl);
    // Destroyed instances must leave the count before the top-up. With `preload` 24 and two of 24
    // gone, the size drops to 22 and two new ones are made.
    std::erase_if(e->made, [](const Ref<GameObject>& r) { return !r; });
    // Tops up to `preload` instances, so a panel that sets its pool up at every opening does not grow it.
    for (int i = static_cast<int>(e->made.size()); i < preload; ++i) {
        GameObject* go = MakeInstance(*e, Root());
        // MakeInstance has already logged the failure, so one bad template gives one error and not
        // one for each missing instance.
        if (!go) return;
        Park(*e, go);
    }
}

GameObject* InstancePool::FindTemplate(const std::string& name) {
    if (auto e = FindEntry(name)) return e->tpl.get();
    Runtime& rt = Runtime::Current();
    if (rt.scenes().HasTemplate(name) || rt.assets().Has("templates/" + name)) {
        GameObject* tpl = rt.scenes().Instantiate(name, Root());
        if (tpl) {
            tpl->SetActive(false);
            // Must come before Register, which takes the entry's name from the object. Under
            // another name, the next lookup would miss the entry and load a second copy.
            tpl->name = name;
            Register(tpl);
            return tpl;
        }
    }
    Log::Error(CLS, "no template named '" + name + "'");
    return nullptr;
}

GameObject* InstancePool::Take(GameObject* tpl, GameObject* parent) {
    if (!tpl) {
        Log::Error(CLS, "Take without a template");
        return nullptr;
    }
    auto e = Register(tpl);
    GameObject* go = nullptr;
    // Takes the most recently parked instance first and discards refs whose object has been
    // destroyed. If none is left, `go` stays null and a new copy is made below.
    while (!e->idle.empty() && !go) {
        go = e->idle.back().get();
        e->idle.pop_back();
    }
    if (go) {
        if (parent) go->SetParent(parent, false);
        else {
            go->SetParent(nullptr, false);
            Scene* active = Runtime::Current().scenes().GetActiveScene();
            if (active && go->scene() != active) {
                // Idle instances live in the persistent set; a taken one belongs to the active scene.
                go->SetParent(active->CreateRoot("__pool_move"), false);
                // Hanging the object under a temporary root brought it into the active scene, and
                // detaching it leaves it there as a root. The detach must precede Destroy, or the
                // instance would go down with its holder.
                GameObject* holder = go->parent();
                go->SetParent(nullptr, false);
                GameObject::Destroy(holder);
            }
        }
    } else {
        go = MakeInstance(*e, parent);
        if (!go) return nullptr;
    }
    auto* mark = go->GetComponent<PooledInstance>();
    mark->idle = false;
    // Raised on reused and new instances alike, and before activation, so code that runs on
    // activation already sees the mark of the new use.
    ++mark->generation;
    go->SetActive(true);
    return go;
}

GameObject* InstancePool::Take(const std::string& templateName, GameObject* parent) {
    GameObject* tpl = FindTemplate(templateName);
    return tpl ? Take(tpl, parent) : nullptr;
}

void InstancePool::Return(GameObject* instance) {
    if (!instance) return;
    auto* mark = instance->GetComponent<PooledInstance>();
    if (!mark) {
        Log::Warn(CLS, instance->name + " is not a pool instance; destroyed instead");
        GameObject::Destroy(instance);
        return;
    }
    if (mark->idle || instance->pendingDestroy_) return;  // returned twice, or on its way out
    auto e = FindEntry(mark->templateName);
    if (!e) {
        GameObject::Destroy(instance);  // its template is gone
        return;
    }
    instance->SetActive(false);
    // Must run before the refs below are stored: it empties the refs taken earlier, the pool's own
    // in `made` included. That is why the instance is added to `made` again here, and to `idle` by
    // Park.
    Recycle(*instance);
    std::erase_if(e->made, [](const Ref<GameObject>& r) { return !r; });
    e->made.push_back(instance);
    Park(*e, instance);
}

// Covers the whole subtree, since children and their components can have tweens, coroutines and
// outside handles of their own.
void InstancePool::Recycle(GameObject& instance) {
    TweenManager* tweens = Runtime::Current().Find<TweenManager>();
    instance.Visit([&](GameObject& g) {
        if (tweens) tweens->Kill(&g);
        for (auto& c : g.components_) {
            if (tweens) tweens->Kill(c.get());
            c->StopAllCoroutines();
            if (!c->destroyRequested_) c->RenewLiveness();
        }
        g.RenewLiveness();
    });
}

void InstancePool::Return(GameObject* instance, float seconds) {
    if (!instance) return;
    auto* mark = instance->GetComponent<PooledInstance>();
    uint64_t generation = mark ? mark->generation : 0;
    Ref<GameObject> ref(instance);
    // The timer runs on the pool's host, not on the instance, so stopping the instance's
    // coroutines does not cancel it. It has to find out for itself whether the use it was set for
    // is over.
    State().host.InvokeScaled(seconds, [ref, generation] {
        GameObject* go = ref.get();
        // Empty when the object was destroyed, or returned meanwhile, as Recycle renews its
        // liveness.
        if (!go) return;
        auto* m = go->GetComponent<PooledInstance>();
        if (m && m->generation != generation) return;  // taken again since: not ours to return
        Return(go);
    });
}

// Gives 0 for an unknown name and, unlike FindTemplate, neither loads a template nor logs an
// error.
int InstancePool::IdleCount(const std::string& templateName) {
    auto e = FindEntry(templateName);
    if (!e) return 0;
    std::erase_if(e->idle, [](const Ref<GameObject>& r) { return !r; });
    return static_cast<int>(e->idle.size());
}

}  // namespace isle::engine

// GameObject, Component and Transform.
#include "engine/game_object.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
// The label is handed over as a callable, so the path and type name are not built at this point.
// It captures by reference and is only valid while the call lasts.
template <class F>
void SafeHook(Component& c, const char* hook, F&& f) {
    GuardedCall("GameObject", [&] { return c.gameObject().Path() + ": " + typeid(c).name() + "." + hook; }, f);
}
}  // namespace

// ---- Transform ----------------------------------------------------------------------------------

Vec3 Transform::position() const {
    // Nothing is cached: each read climbs to the root, so moving a parent moves its children at
    // once, and the cost grows with depth.
    GameObject* p = owner_.parent();
    return p ? p->transform().TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    GameObject* p = owner_.parent();
    localPosition = p ? p->transform().InverseTransformPoint(world) : world;
}

// Scales multiply axis by axis up the chain and ignore rotation, so (2, 1, 1) above (3, 1, 1)
// gives (6, 1, 1) however the child is turned.
Vec3 Transform::lossyScale() const {
    GameObject* p = owner_.parent();
    return p ? p->transform().lossyScale().Scale(localScale) : localScale;
}

// Angles add up without wrapping: 270 under 180 reads as 450.
float Transform::rotationZ() const {
    GameObject* p = owner_.parent();
    return p ? p->transform().rotationZ() + localRotationZ : localRotationZ;
}

void Transform::SetRotationZ(float worldDegrees) {
    GameObject* p = owner_.parent();
    localRotationZ = p ? worldDegrees - p->transform().rotationZ() : worldDegrees;
}

// Scale, then rotate, then translate; InverseTransformPoint undoes these in reverse, so change
// both together. With position (10, 0, 0), scale 2 and no rotation, local (3, 0, 0) becomes (16,
// 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + RotateZ(local.Scale(lossyScale()), rotationZ());
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 d = RotateZ(world - position(), -rotationZ());
    Vec3 s = lossyScale();
    // An axis scaled to zero has no inverse. It yields 0, which keeps infinities and NaN out of
    // localPosition when SetPosition runs under a flattened parent.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

// ---- Component ----------------------------------------------------------------------------------

Component::~Component() {
    // The index stays -1 until the component is registered, so one that never joined a scene skips
    // the runtime. The runtime itself may be absent here.
    if (registryIndex_ >= 0)
        if (Runtime* rt = Runtime::TryCurrent()) rt->Unregister(this);
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return owner_ && owner_->scene_ && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a scene only the flag is stored; RefreshActive reads it once the object has joined
    // one.
    if (owner_ && owner_->scene_) owner_->RefreshActive();
}

TaskId Component::StartCoroutine(Task task) {
    if (!isActiveAndEnabled()) {
        Log::Warn("Component", (owner_ ? owner_->Path() : std::string("?")) +
                                   ": a task cannot start on an inactive component");
        return 0;
    }
    // The host is created on first use, so components without tasks carry only a null pointer.
    if (!tasks_) tasks_ = std::make_unique<TaskHost>();
    return tasks_->Start(std::move(task));
}

void Component::StopCoroutine(TaskId id) {
    if (tasks_) tasks_->Stop(id);
}

// Coroutines and timed calls share one TaskHost, so this ends both, and the name map is emptied to
// match.
void Component::StopAllCoroutines() {
    if (tasks_) tasks_->StopAll();
    invokes_.clear();
}

void Component::StopTasks() { StopAllCoroutines(); }

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn) {
    if (!isActiveAndEnabled()) {
        Log::Warn("Component", (owner_ ? owner_->Path() : std::string("?")) + ": Invoke(" + name +
                                   ") on an inactive component is ignored");
        return;
    }
    if (!tasks_) tasks_ = std::make_unique<TaskHost>();
    // Drops the entries of finished calls, or repeated Invokes would grow the map without end. The
    // predicate reads tasks_, so the host must exist by now.
    std::erase_if(invokes_, [this](const auto& p) { return !tasks_->IsRunning(p.second); });
    invokes_.emplace(name, tasks_->InvokeScaled(seconds, std::move(fn)));
}

void Component::CancelInvoke(const std::string& name) {
    auto [b, e] = invokes_.equal_range(name);
    // The ids are copied and the entries erased first, so no iterator into invokes_ is held while
    // StopCoroutine runs.
    std::vector<TaskId> ids;
    for (auto it = b; it != e; ++it) ids.push_back(it->second);
    invokes_.erase(b, e);
    for (TaskId id : ids) StopCoroutine(id);
}

void Component::CancelInvoke() {
    // Unlike StopAllCoroutines, this leaves tasks begun with StartCoroutine running. The clear is
    // needed because a moved-from map has unspecified contents.
    auto all = std::move(invokes_);
    invokes_.clear();
    for (auto& [n, id] : all) StopCoroutine(id);
}

bool Component::IsInvoking(const std::string& name) const {
    // An entry can outlive its call until the next Invoke prunes it, so a name found in the map
    // counts only if its task still runs.
    if (!tasks_) return false;
    auto [b, e] = invokes_.equal_range(name);
    for (auto it = b; it != e; ++it)
        if (tasks_->IsRunning(it->second)) return true;
    return false;
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
    MarkDestroyed();
    // Children go first, while this object's components still exist. Implicit member destruction
    // would run the other way round, as components_ is declared last.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag must change before the refresh, which reads it through activeInHierarchy. Under an
    // inactive ancestor the refresh therefore wakes and enables nothing.
    activeSelf_ = active;
    RefreshActive(true);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

// For "a/b/c" this matches a child "a" and searches it for "b/c". Siblings may share a name: if
// the first "a" lacks the rest, the next one is tried. A name containing a slash cannot be found.
GameObject* GameObject::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name != head || ch->pendingDestroy_) continue;
        if (slash == std::string::npos) return ch.get();
        if (auto* hit = ch->Find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor scene the list falls back to the object's own children, which never
    // hold the object itself, so the result is -1.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    // Ownership is taken out before the erase, which would otherwise delete the object. The index
    // counts positions after removal: moving A to 2 in [A, B, C, D] gives [B, C, A, D].
    auto self = std::move((*list)[cur]);
    list->erase(list->begin() + cur);
    list->insert(list->begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// The caller receives ownership and must store it, or the object dies with the pointer. parent_ is
// cleared but scene_ is kept, so callers update it themselves.
std::unique_ptr<GameObject> GameObject::DetachSelf() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return nullptr;
    // From the back: a scene unload takes its last root first, so it stays linear.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            // A reverse iterator's base lies one element further on, so next(it).base() points at
            // the element just emptied.
            list->erase(std::next(it).base());
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so parenting to oneself is refused too. A cycle would own itself
    // and make every climb to the root endless.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            Log::Error("GameObject", Path() + ": cannot become a child of its own descendant");
            return;
        }
    if (destroying_) {
        Log::Error("GameObject", Path() + ": is being destroyed and cannot move");
        return;
    }
    // Must be read before detaching, since it depends on the old parent. Only position is
    // preserved; local rotation and scale stay, so their world values may change.
    Vec3 world = transform_.position();
    Scene* oldScene = scene_;
    auto self = DetachSelf();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        if (newParent->scene_ != oldScene) SetSceneRecursive(newParent->scene_);
    } else if (oldScene) {
        oldScene->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) transform_.SetPosition(world);
    bool dyingAbove = false;
    for (GameObject* g = parent_; g && !dyingAbove; g = g->parent_) dyingAbove = g->pendingDestroy_;
    // Comes before RefreshActive, which reads doomed_. Leaving a dying tree clears the mark,
    // except where an object or component was itself marked for destruction.
    RefreshDoom(dyingAbove);
    RefreshActive(true);
}

void GameObject::RefreshDoom(bool inherited) {
    bool dying = inherited || pendingDestroy_;
    for (auto& c : components_) c->doomed_ = dying || c->destroyRequested_;
    for (auto& ch : children_) ch->RefreshDoom(dying);
}

bool GameObject::InTree(const GameObject* root) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == root) return true;
    return false;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    if (s) {
        Runtime& rt = Runtime::Current();
        // The index check keeps a component that moves between scenes from being registered twice.
        for (auto& c : components_)
            if (c->registryIndex_ < 0 && !c->destroyed_) rt.Register(c.get());
    }
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // On an object still being built the component is only stored; SetSceneRecursive registers it
    // later.
    if (scene_) {
        Runtime::Current().Register(raw);
        RefreshActive();
    }
    return raw;
}

void GameObject::Visit(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Indexing with a fresh size check lets fn add children: the vector may reallocate, and the
    // new ones are visited too.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

void GameObject::AwakeTree() {
    Visit([](GameObject& g) {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            // Read per component: an Awake may deactivate its own object.
            if (!g.activeInHierarchy()) return;
            Component& c = *g.components_[i];
            if (c.awakened_ || c.destroyed_ || c.doomed_) continue;
            // Set before the hook, so a refresh triggered from inside Awake does not call it
            // again.
            c.awakened_ = true;
            SafeHook(c, "Awake", [&] { c.Awake(); });
        }
    });
}

void GameObject::RefreshActive(bool awakenAllFirst) {
    if (!scene_ || pendingDestroy_) return;
    Runtime& rt = Runtime::Current();
    Runtime::BusyScope busy(rt);
    // With this pass, the tree's existing components get Awake before the walk below sends any
    // OnEnable, so an OnEnable can rely on its neighbours' Awake.
    if (awakenAllFirst) AwakeTree();
    Visit([&](GameObject& g) {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            if (c.destroyed_) continue;
            // Catches components that the first pass did not reach, such as one added by a hook,
            // and all of them when that pass was skipped.
            if (!c.awakened_ && !c.doomed_ && g.activeInHierarchy()) {
                c.awakened_ = true;
                SafeHook(c, "Awake", [&] { c.Awake(); });
            }
            // Read after the Awake above: it may have deactivated, disabled or destroyed this component.
            bool run = !c.doomed_ && c.enabled_ && c.awakened_ && g.activeInHierarchy();
            // Hooks fire only when run differs from enabledCalled_, so repeated refreshes are
            // harmless. The flag flips before the hook to keep nested refreshes from repeating it.
            if (run && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                SafeHook(c, "OnEnable", [&] { c.OnEnable(); });
                // Being queued does not prove the component still runs: its OnEnable may just have
                // disabled it.
                if (!c.started_) rt.pendingStart_.push_back(Ref<Component>(&c));
            } else if (!run && c.enabledCalled_) {
                c.enabledCalled_ = false;
                SafeHook(c, "OnDisable", [&] { c.OnDisable(); });
                // Follows the hook, so a task that OnDisable manages to start is stopped as well.
                c.StopTasks();
            }
        }
    });
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(go));
        // The scene must be set first, as RefreshActive returns at once without one. Under a
        // detached parent both leave the object dormant.
        raw->SetSceneRecursive(parent->scene_);
        raw->RefreshActive(true);
        return raw;
    }
    Runtime& rt = Runtime::Current();
    Scene* s = rt.scenes().GetActiveScene();
    if (!s) {
        Log::Warn("GameObject", name + ": created while no scene is active; it joins the persistent set");
        s = &rt.scenes().persistent();
    }
    return s->Add(std::move(go));
}

GameObject* GameObject::CreatePersistent(const std::string& name) {
    return Runtime::Current().scenes().persistent().Add(std::make_unique<GameObject>(name));
}

void GameObject::Destroy(GameObject* go) {
    if (go) Runtime::Current().MarkForDestroy(go);
}

void GameObject::Destroy(Component* c) {
    if (c) Runtime::Current().MarkForDestroy(c);
}

// Acts on the root above go, so passing a leaf keeps its whole tree. A root that no scene holds is
// left alone.
void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->parent_) go = go->parent_;
    Runtime& rt = Runtime::Current();
    Scene& p = rt.scenes().persistent();
    if (go->scene_ == &p) return;
    auto self = go->DetachSelf();
    if (!self) return;
    p.roots_.push_back(std::move(self));
    go->SetSceneRecursive(&p);
}

}  // namespace isle::engine

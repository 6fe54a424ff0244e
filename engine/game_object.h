// Scene objects: GameObject (name, tag, active flags, transform, children, components) and Component
// (the lifecycle hooks, tasks and timed calls bound to it).
//
// Index: Transform · Component · GameObject · lookups (templates at the end)
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/task.h"

namespace isle::engine {

class GameObject;
class Scene;
class Runtime;

// ---- Transform ----------------------------------------------------------------------------------

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    float localRotationZ = 0;  // degrees

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    GameObject& gameObject() const { return owner_; }

private:
    GameObject& owner_;
};

// ---- Component ----------------------------------------------------------------------------------

// Aligned to a cache line, so the flags the frame loop checks share the line of the call's table pointer.
class alignas(64) Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks: Awake (once, the first time its object is active), OnEnable, Start, Update /
    // LateUpdate every frame, FixedUpdate per fixed step, OnDisable, OnDestroy; the frame's order is
    // Runtime::Step's, destruction's is Destroy's below. Activation is read again after every hook, so
    // a hook that deactivates its object stops the hooks behind it. Once marked for destruction
    // (itself or its object) a component receives only OnDisable and OnDestroy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // A renderer on this object came into / went out of every camera's view (engine/renderer.h).
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Fields from a scene or template document; throw FieldError on a malformed value.
    virtual void ReadFields(const nlohmann::json& /*fields*/) {}
    // Copy for instantiating a clone; components that cannot be copied return nullptr.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // What the frame's draw list (engine/draw_list.h) looks for: one call per component rather than a
    // cast per kind, as it visits every object each frame.
    enum class DrawRole : uint8_t { None, Sprite, SortingGroup, Canvas, TileLayer };
    virtual DrawRole drawRole() const { return DrawRole::None; }

    // Tasks on this component stop when it is disabled, deactivated or destroyed.
    TaskId StartCoroutine(Task task);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();
    // Timed call by name (scaled time); CancelInvoke(name) drops every pending call of that name.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    bool started() const { return started_; }
    bool awakened() const { return awakened_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    friend class InstancePool;
    void StopTasks();
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool destroyRequested_ = false;  // Destroy(component) was called
    bool doomed_ = false;            // it or an object above it is marked for destruction
    int64_t registryIndex_ = -1;
    int32_t phaseIndex_[3] = {-1, -1, -1};  // slots in the runtime's per-phase lists
    std::unique_ptr<TaskHost> tasks_;
    std::multimap<std::string, TaskId> invokes_;
};

// Helper for plain copyable components: `class Foo : public Clonable<Foo> {...}`.
template <class T, class Base = Component>
class Clonable : public Base {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// ---- GameObject ---------------------------------------------------------------------------------

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Reparents; keeps the world position unless asked not to. nullptr moves it to its scene's roots.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by path of names, "a/b/c".
    GameObject* Find(const std::string& path) const;
    std::string Path() const;
    Scene* scene() const { return scene_; }

    // Creates an object under `parent`, or at the root of the active scene (the persistent set, with
    // a warning, when no scene is active).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Creates an object at the root of the persistent set, which survives every scene load.
    static GameObject* CreatePersistent(const std::string& name);
    // Destruction at the end of the frame; the object still answers until then. A tree is destroyed
    // whole: an object added to it while it dies gets its full lifecycle and goes with it, one moved
    // out before its own turn lives on whole, and one whose turn has come cannot leave.
    static void Destroy(GameObject* go);
    static void Destroy(Component* c);
    static void DontDestroyOnLoad(GameObject* go);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return AttachComponent(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (includeInactive || g->activeInHierarchy())
                if (auto* p = g->GetComponent<T>()) return p;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* p = GetComponent<T>()) return p;
        for (auto& ch : children_)
            if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first, in child order.
    void Visit(const std::function<void(GameObject&)>& fn);

private:
    friend class Component;
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;
    friend class InstancePool;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    std::unique_ptr<GameObject> DetachSelf();
    void SetSceneRecursive(Scene* s);
    // Brings components in line with activeInHierarchy: Awake/OnEnable or OnDisable.
    void RefreshActive(bool awakenAllFirst = false);
    // Awake for every component of the active part of the tree that has not had it.
    void AwakeTree();
    // Marks (or clears, for a tree that left a dying one) components as doomed.
    void RefreshDoom(bool inherited);
    bool InTree(const GameObject* root) const;

    Transform transform_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool destroying_ = false;  // its components' OnDestroy has begun
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // null while detached (being built)
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace isle::engine

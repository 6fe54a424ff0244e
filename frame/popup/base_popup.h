// The single-instance popup base, and the parts of the UI root and the HUD that the frame's popups use.
// The HUD subsystem fills UIHolder and UIPlay when its root and HUD come up, and assigns each popup
// its template; until then (and in tests) whoever builds the UI does.
#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/manager_container.h"

namespace isle::frame {

// The UI root: parent of every popup, and the canvases reward fly-outs travel on.
struct UIHolder {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> itemPropCanvasOverlay;
    engine::Ref<engine::GameObject> itemPropCanvasMain;
    static UIHolder& Get() { return engine::Runtime::Current().Get<UIHolder>(); }
};

// The HUD, as far as the frame's popups use it.
struct UIPlay {
    engine::Ref<engine::GameObject> cardCollectionIcon;  // may be absent
    static UIPlay& Get() { return engine::Runtime::Current().Get<UIPlay>(); }
};

// A popup's template: builds the popup's object under `parent` and returns it.
using PopupTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

struct PopupRegistry {
    std::unordered_map<std::type_index, PopupTemplate> templates;
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> instances;
    static PopupRegistry& Get() { return engine::Runtime::Current().Get<PopupRegistry>(); }
};

// What the UI root finds on the root of a listed template: the popup type that takes it as its template,
// and the type that can make its one instance in advance.
class ITemplateAssign {
public:
    virtual ~ITemplateAssign() = default;
    virtual void AssignTemplate(const std::string& templateKey) = 0;
};
class ISelfInstantiate {
public:
    virtual ~ISelfInstantiate() = default;
    virtual void SelfInstantiate() = 0;
};

// A popup is open while its object is active; it opens and closes by showing and hiding that object.
template <class T>
class BasePopup : public engine::Component, public ITemplateAssign, public ISelfInstantiate {
public:
    // The one instance: made on first use from T's template, under the UI root, hidden, initialised
    // once. nullptr (logged) while there is no template or no UI root.
    static T* Instance() {
        auto& reg = PopupRegistry::Get();
        const std::type_index type(typeid(T));
        if (auto it = reg.instances.find(type); it != reg.instances.end())
            if (auto* live = dynamic_cast<T*>(it->second.get())) return live;
        auto tpl = reg.templates.find(type);
        std::string name = ManagerContainer::TypeName(type);
        if (tpl == reg.templates.end() || !tpl->second) {
            engine::Log::Error("BasePopup", "no template is assigned to " + name);
            return nullptr;
        }
        engine::GameObject* root = UIHolder::Get().root.get();
        if (!root) {
            engine::Log::Error("BasePopup", "there is no UI root to hold " + name);
            return nullptr;
        }
        engine::GameObject* go = tpl->second(root);
        T* popup = go ? go->GetComponent<T>() : nullptr;
        if (!popup) {
            engine::Log::Error("BasePopup", "the template of " + name + " holds no such popup");
            if (go) engine::GameObject::Destroy(go);
            return nullptr;
        }
        go->SetActive(false);
        reg.instances[type] = engine::Ref<engine::Component>(popup);
        popup->Initialize();
        return popup;
    }
    static void AssignPrefab(PopupTemplate prefab) { PopupRegistry::Get().templates[typeid(T)] = std::move(prefab); }
    // T's template becomes the content template of that key; a copy of it is made per instance.
    void AssignTemplate(const std::string& templateKey) final {
        AssignPrefab([templateKey](engine::GameObject* parent) {
            return engine::Runtime::Current().scenes().Instantiate(templateKey, parent);
        });
    }
    // Works on T's statics: the object it is called on does not matter.
    void SelfInstantiate() final { Instance(); }

    virtual void Initialize() {}
    bool IsOpen() const { return gameObject().activeSelf(); }
};

}  // namespace isle::frame

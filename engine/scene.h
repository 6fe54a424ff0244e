// Scenes and templates. A scene is data (content/scenes/<name>.json) or a registered C++ builder; a
// template (content/templates/<key>.json) is instantiated by key. Component types register a name and
// read their own fields. A document that fails anywhere loads nothing.
//
// Document shape:
//   { "objects": [ { "name": "Hud", "active": true, "tag": "UI", "position": [0, 0, 0],
//                    "scale": [1, 1, 1], "rotation": 0,
//                    "components": [ { "type": "Counter", "fields": { "step": 2 } } ],
//                    "children": [ ... ] },
//                  { "template": "tree_small", "name": "Tree1", "position": [3, 1] } ] }
// A template file holds one object of the same shape.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event.h"
#include "engine/game_object.h"

namespace isle::engine {

// A malformed field in a document; the loader adds the file and object path.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Out of line so that the sources reading fields need not compile the JSON writer.
[[noreturn]] void ThrowMalformedField(const char* key, const nlohmann::json& value);

// Reads fields[key] into out when present; a present value of the wrong kind is a FieldError.
template <class T>
void ReadField(const nlohmann::json& fields, const char* key, T& out) {
    if (!fields.is_object()) throw FieldError("fields must be an object");
    auto it = fields.find(key);
    if (it == fields.end()) return;
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) throw FieldError("");
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!it->is_number()) throw FieldError("");
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) throw FieldError("");
        }
        out = it->template get<T>();
    } catch (const std::exception&) {
        ThrowMalformedField(key, *it);
    }
}
// The kinds most components read, compiled once in scene.cpp.
extern template void ReadField<bool>(const nlohmann::json&, const char*, bool&);
extern template void ReadField<int>(const nlohmann::json&, const char*, int&);
extern template void ReadField<float>(const nlohmann::json&, const char*, float&);
extern template void ReadField<std::string>(const nlohmann::json&, const char*, std::string&);
void ReadField(const nlohmann::json& fields, const char* key, Vec3& out);
void ReadField(const nlohmann::json& fields, const char* key, Vec2& out);
void ReadField(const nlohmann::json& fields, const char* key, Color& out);

// Component types by name, per runtime (two runtimes on two threads share nothing): register after
// the runtime is made.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <class T>
    static void Register(const std::string& typeName) {
        Add(typeName, [] { return std::make_unique<T>(); });
    }
    static void Add(const std::string& typeName, Factory f);
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);
};

// A scene document without the objects (and their subtrees) that carry a type not registered here.
// Each layer's checks of the shipped scenes load what that layer knows; the game loads them whole.
std::string WithoutUnregisteredObjects(const std::string& sceneText);

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Adds a root object, awake and enabled when active.
    GameObject* Add(std::unique_ptr<GameObject> go);
    GameObject* CreateRoot(const std::string& name);
    GameObject* Find(const std::string& path) const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Runtime;
    std::string name_;
    bool loaded_ = false;
    uint64_t serial_ = 0;  // which load made it: a later scene may reuse its address
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string error;
    Event<> completed;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& rt);
    ~SceneManager();

    using Builder = std::function<void(Scene&)>;
    void RegisterBuilder(const std::string& name, Builder b);
    bool Exists(const std::string& name) const;

    // Every object of a loaded scene is created and awake before any of them is enabled, and long before
    // any starts.
    // Loads at once. nullptr (and a log line naming the file and object) when the scene is unknown or broken.
    // Asked during a frame or from inside a hook, it completes at the next safe point (the end of the
    // frame, or the end of the outermost engine call), so no object is freed while its own hook runs;
    // it returns nullptr then and sceneLoaded tells when it is in. The same holds for UnloadScene.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over frames; progress rises to 1 when the scene is in and awake.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    bool UnloadScene(const std::string& name);  // false when the scene is not loaded

    int sceneCount() const;  // loaded scenes, the persistent set not counted
    Scene* GetSceneAt(int i) const;
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* s);
    Scene& persistent() { return *persistent_; }

    Event<std::string> sceneLoaded;
    Event<std::string> sceneUnloaded;
    Event<std::string> activeSceneChanged;

    // Templates by key. The object is placed under `parent` (or the active scene's roots).
    GameObject* Instantiate(const std::string& templateKey, GameObject* parent = nullptr);
    // The callback runs on a later frame with the object, or nullptr when the template failed.
    // `templateDeliveries` scripts a key's arrival, as a slow or broken catalogue would deliver it.
    std::shared_ptr<AsyncOperation> InstantiateAsync(const std::string& templateKey, GameObject* parent,
                                                     std::function<void(GameObject*)> done);
    struct TemplateDelivery {
        float delaySeconds = 0;  // real time before it arrives
        bool fails = false;      // arrives as nullptr
        bool neverArrives = false;
    };
    std::map<std::string, TemplateDelivery> templateDeliveries;
    bool HasTemplate(const std::string& templateKey) const;
    void RegisterTemplate(const std::string& key, nlohmann::json doc);
    // Copies a live object with its clonable components.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Builds a detached object tree from one object description; throws FieldError with context.
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& desc, const std::string& file, const std::string& path);

    void AdvanceOperations();  // the runtime calls this once per frame
    void UnloadAll();          // runtime tear-down

private:
    friend class Runtime;
    struct Pending;
    struct Deferred {
        bool load;
        std::string name;
        LoadSceneMode mode;
    };
    Scene* LoadNow(const std::string& name, LoadSceneMode mode);
    // Runs the loads and unloads asked while the runtime was busy; false when there were none.
    bool RunDeferred();
    std::optional<nlohmann::json> ReadDocument(const std::string& dir, const std::string& name, std::string& file,
                                               std::string& error) const;
    std::optional<nlohmann::json> ParseDocument(const std::string& key, const std::string& text, const std::string& file,
                                                std::string& error) const;
    // The parsed document of a template; throws FieldError when it is missing or not JSON.
    std::shared_ptr<const nlohmann::json> TemplateDocument(const std::string& key, const std::string& file);
    struct ObjectPlace;
    std::unique_ptr<GameObject> Build(const nlohmann::json& desc, const std::string& file, const ObjectPlace* parent,
                                      int depth);
    bool BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& out, std::string& error);
    Scene* Activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> objects);
    void Unload(Scene* s);
    GameObject* Place(std::unique_ptr<GameObject> go, GameObject* parent);

    Runtime& rt_;
    std::map<std::string, Builder> builders_;
    std::map<std::string, nlohmann::json> templates_;
    // Template files parsed while the loaded scenes use them, each with the text it was parsed from: a
    // text read since that differs is parsed again.
    struct ParsedTemplate {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };
    std::map<std::string, ParsedTemplate, std::less<>> parsedTemplates_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    // The root list of a scene gone, emptied with its room kept: the next scene's list takes it, so
    // unloading a large scene frees no large block (which makes the allocator sweep every small block
    // freed just before) and loading the next one does not grow its list again.
    std::vector<std::unique_ptr<GameObject>> spareRoots_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<Deferred> deferred_;
    uint64_t loads_ = 0;
};

}  // namespace isle::engine

// Scene registry, documents, templates and the asynchronous load and unload operations.
#include "engine/bounded_json.h"
#include "engine/scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/document_prefetch.h"
#include "engine/guard.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "SceneManager";

// An error that already names its file and object.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hashed: a scene load looks up a type name for each component it builds.
struct ComponentFactories {
    std::unordered_map<std::string, ComponentRegistry::Factory> byName;
};

std::unordered_map<std::string, ComponentRegistry::Factory>& factories() {
    return Runtime::Current().Get<ComponentFactories>().byName;
}

// Reads into `out`, which must have room for maxN floats. Only as many slots as the array has
// entries are written, so a caller's preset values survive in the rest. A failure part way leaves
// earlier slots changed, which is why the callers pass a local array and not the target itself.
bool ReadFloats(const nlohmann::json& v, float* out, size_t minN, size_t maxN) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

void ThrowMalformedField(const char* key, const nlohmann::json& value) {
    throw FieldError(std::string("field '") + key + "' has a malformed value " + value.dump());
}
// These pair with the extern template declarations in the header: a kind declared there without
// its line here would fail to link.
template void ReadField<bool>(const nlohmann::json&, const char*, bool&);
template void ReadField<int>(const nlohmann::json&, const char*, int&);
template void ReadField<float>(const nlohmann::json&, const char*, float&);
template void ReadField<std::string>(const nlohmann::json&, const char*, std::string&);

// An absent key leaves `out` untouched, so a component keeps its default. A present null is not an
// array and counts as malformed.
void ReadField(const nlohmann::json& fields, const char* key, Vec3& out) {
    if (!fields.is_object()) throw FieldError("fields must be an object");
    auto it = fields.find(key);
    if (it == fields.end()) return;
    float f[3] = {out.x, out.y, out.z};
    if (!ReadFloats(*it, f, 2, 3)) throw FieldError(std::string("field '") + key + "' must be [x, y] or [x, y, z], got " + it->dump());
    // A two-element position keeps the depth it had: [3, 1] read over (0, 0, 5) gives (3, 1, 5).
    out = {f[0], f[1], it->size() == 3 ? f[2] : out.z};
}

void ReadField(const nlohmann::json& fields, const char* key, Vec2& out) {
    if (!fields.is_object()) throw FieldError("fields must be an object");
    auto it = fields.find(key);
    if (it == fields.end()) return;
    float f[2] = {};
    if (!ReadFloats(*it, f, 2, 2)) throw FieldError(std::string("field '") + key + "' must be [x, y], got " + it->dump());
    out = {f[0], f[1]};
}

void ReadField(const nlohmann::json& fields, const char* key, Color& out) {
    if (!fields.is_object()) throw FieldError("fields must be an object");
    auto it = fields.find(key);
    if (it == fields.end()) return;
    // Alpha starts from 1 and not from the target's present alpha, so [0.2, 0.4, 0.6] over a half
    // transparent colour gives an opaque one.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(*it, f, 3, 4)) throw FieldError(std::string("field '") + key + "' must be [r, g, b] or [r, g, b, a], got " + it->dump());
    out = {f[0], f[1], f[2], f[3]};
}

// A name added twice keeps the later factory.
void ComponentRegistry::Add(const std::string& typeName, Factory f) { factories()[typeName] = std::move(f); }

// Returns nullptr for an unknown name instead of throwing; Build turns that into an error that
// names the object.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto& byName = factories();
    auto it = byName.find(typeName);
    return it == byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) { return factories().count(typeName) > 0; }

// ---- Scene --------------------------------------------------------------------------------------

GameObject* Scene::Add(std::unique_ptr<GameObject> go) {
    // The raw pointer is taken first because the move into roots_ empties `go`. The object is in
    // the list and knows its scene before RefreshActive, so a hook that runs there can already
    // find it by path.
    GameObject* raw = go.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(go));
    raw->SetSceneRecursive(this);
    raw->RefreshActive(true);
    return raw;
}

GameObject* Scene::CreateRoot(const std::string& name) { return Add(std::make_unique<GameObject>(name)); }

// Matches the first path segment against the roots and hands the rest to the object:
// "Hud/Panel/Icon" looks for a root "Hud", then asks it for "Panel/Icon". When several roots share
// a name, one without the rest of the path does not end the search. Roots waiting to be destroyed
// are skipped.
GameObject* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != head || r->pendingDestroy_) continue;
        if (slash == std::string::npos) return r.get();
        if (auto* hit = r->Find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

// ---- SceneManager -------------------------------------------------------------------------------

struct SceneManager::Pending {
    enum Kind { Load, Unload, Instantiate } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
    // 0 while the objects are still to be built, 1 once they are built and wait in `objects` for a
    // later pass to place them. Unloads finish in one pass and leave it at 0.
    int stage = 0;
    std::vector<std::unique_ptr<GameObject>> objects;
    Ref<GameObject> parent;
    // Tells "no parent was asked for" from "the parent has been destroyed since", which both show
    // as an empty `parent`.
    bool hadParent = false;
    std::function<void(GameObject*)> done;
    double readyAt = 0;  // real time, for a scripted delivery
    TemplateDelivery delivery;
};

// The persistent scene is kept out of scenes_, so the counts, lookups by name and single-mode
// unloads below never reach it. It does not pass through Activate either, hence the loaded flag
// set by hand.
SceneManager::SceneManager(Runtime& rt) : rt_(rt), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    persistent_->loaded_ = true;
}

// Defined here because destroying pending_ needs the full Pending type, which the header only
// declares.
SceneManager::~SceneManager() = default;

void SceneManager::RegisterBuilder(const std::string& name, Builder b) { builders_[name] = std::move(b); }

// Tells only that a builder or a document is there. A document that exists may still fail to parse
// or build.
bool SceneManager::Exists(const std::string& name) const {
    return builders_.count(name) > 0 || rt_.assets().Has("scenes/" + name);
}

std::optional<nlohmann::json> SceneManager::ReadDocument(const std::string& dir, const std::string& name,
                                                         std::string& file, std::string& error) const {
    // The path serves error messages only; the asset is fetched by the key. For dir "scenes" and
    // name "harbor" they are "content/scenes/harbor.json" and "scenes/harbor".
    file = "content/" + dir + "/" + name + ".json";
    const std::string key = dir + "/" + name;
    auto text = rt_.assets().Get(key);
    if (!text) {
        error = file + ": not found";
        return std::nullopt;
    }
    return ParseDocument(key, *text, file, error);
}

std::optional<nlohmann::json> SceneManager::ParseDocument(const std::string& key, const std::string& text,
                                                          const std::string& file, std::string& error) const {
    // The prefetch is optional. When it has no document to give for this key and text, the text is
    // parsed here, so the result does not depend on it.
    if (auto* prefetch = rt_.Find<DocumentPrefetch>())
        if (auto doc = prefetch->Take(key, text)) return doc;
    try {
        return engine::ParseJsonText(text);
    } catch (const std::exception& e) {
        error = file + ": malformed JSON: " + e.what();
        return std::nullopt;
    }
}

// Registered documents win over asset files of the same key. Failures are thrown as FieldError so
// that Build adds the file and place of the object that named the template.
std::shared_ptr<const nlohmann::json> SceneManager::TemplateDocument(const std::string& key, const std::string& file) {
    // A registered template lives as long as the manager: no owner is shared.
    if (auto it = templates_.find(key); it != templates_.end()) return {std::shared_ptr<const nlohmann::json>(), &it->second};
    const std::string assetKey = "templates/" + key;
    // The text is fetched even when a parsed copy exists, since comparing it is how a changed file
    // is noticed.
    auto text = rt_.assets().Get(assetKey);
    if (!text) throw FieldError("template '" + key + "': " + file + ": not found");
    // This may leave an entry without a document when parsing fails below; the test of `doc` makes
    // the next call try again.
    ParsedTemplate& parsed = parsedTemplates_[key];
    if (parsed.doc && parsed.text == *text) return parsed.doc;
    std::string error;
    auto doc = ParseDocument(assetKey, *text, file, error);
    if (!doc) throw FieldError("template '" + key + "': " + error);
    // Text and document are replaced together and only after a successful parse, so the stored
    // text always belongs to the stored document.
    parsed.text = std::move(*text);
    parsed.doc = std::make_shared<const nlohmann::json>(std::move(*doc));
    return parsed.doc;
}

// Where an object being built sits, spelled only when an error names it.
struct SceneManager::ObjectPlace {
    // The places form a chain through the stack frames of nested Build calls. `name` refers to a
    // local of such a call, so a place must not outlive the call that made it.
    const ObjectPlace* up;
    const std::string& name;
    std::string Spell() const { return up ? up->Spell() + "/" + name : name; }
};

// An empty path means there is no enclosing object: an error raised before the object's name is
// read then gives its place as "<root>".
std::unique_ptr<GameObject> SceneManager::BuildObject(const nlohmann::json& desc, const std::string& file,
                                                      const std::string& path) {
    if (path.empty()) return Build(desc, file, nullptr, 1);
    const ObjectPlace place{nullptr, path};
    return Build(desc, file, &place, 1);
}

// Builds one object and, by recursion, its template and children. The tree stays detached: no
// scene is set and nothing is woken here, so an error at any depth simply drops what was built.
// Activate or Place brings the tree to life afterwards.
std::unique_ptr<GameObject> SceneManager::Build(const nlohmann::json& desc, const std::string& file,
                                                const ObjectPlace* parent, int depth) {
    auto fail = [&](const std::string& where, const std::string& msg) -> DocumentError {
        return DocumentError(file + ": object '" + where + "': " + msg);
    };
    auto unnamed = [&] { return parent ? parent->Spell() : std::string("<root>"); };
    // Both a child and a template reference add one level: an object at depth 1 gets its
    // template's document at 2 and that document's children at 3. A template that names itself,
    // directly or through others, ends here instead of recursing without end.
    if (depth > 32) throw fail(unnamed(), "objects or templates nest too deep");
    if (!desc.is_object()) throw fail(unnamed(), "an object description must be a JSON object");

    std::unique_ptr<GameObject> go;
    std::string name = "GameObject";
    bool named = false;
    try {
        // The template goes first and the object's own fields are laid over it. {"template":
        // "tree_small", "position": [3, 1]} keeps the template's name, scale and z and changes
        // only x and y. Components and children are added to the template's, not put in their
        // place.
        auto tpl = desc.find("template");
        if (tpl != desc.end()) {
            if (!tpl->is_string()) throw FieldError("'template' must be a string");
            const std::string& key = tpl->get_ref<const std::string&>();
            const std::string tfile = "content/templates/" + key + ".json";
            // Holding the pointer for the whole nested Build keeps a parsed file alive even if its
            // cache entry is replaced or cleared meanwhile.
            const std::shared_ptr<const nlohmann::json> tdoc = TemplateDocument(key, tfile);
            // No parent place is passed: an error inside the template is spelled from the template
            // file's own root, together with that file's path.
            go = Build(*tdoc, tfile, nullptr, depth + 1);
            name = go->name;
        }
        ReadField(desc, "name", name);
        // Set only after the name was read, so a malformed name is reported at the parent's place
        // and not under the default name.
        named = true;
        const ObjectPlace here{parent, name};
        if (!go) go = std::make_unique<GameObject>(name);
        else go->name = name;
        ReadField(desc, "tag", go->tag);
        ReadField(desc, "layer", go->layer);
        // Written straight to the field, since a detached object has no enable or disable to run
        // yet.
        ReadField(desc, "active", go->activeSelf_);
        ReadField(desc, "position", go->transform_.localPosition);
        ReadField(desc, "scale", go->transform_.localScale);
        ReadField(desc, "rotation", go->transform_.localRotationZ);
        if (auto comps = desc.find("components"); comps != desc.end()) {
            if (!comps->is_array()) throw FieldError("'components' must be an array");
            for (auto& cd : *comps) {
                // The type is checked before anything is created, and the component joins the
                // object only after its fields were read in full.
                auto typeField = cd.find("type");  // none in what is not an object
                if (typeField == cd.end() || !typeField->is_string()) throw FieldError("a component needs a string 'type'");
                const std::string& type = typeField->get_ref<const std::string&>();
                auto c = ComponentRegistry::Create(type);
                if (!c) throw FieldError("unknown component type '" + type + "'");
                auto fields = cd.find("fields");
                try {
                    // The fields are read where they lie: a copy per component would cost the start-up.
                    if (fields == cd.end()) c->ReadFields(nlohmann::json::object());
                    else c->ReadFields(*fields);
                } catch (const FieldError& e) {
                    throw FieldError("component " + type + ": " + e.what());
                } catch (const nlohmann::json::exception& e) {
                    // JSON library errors become FieldErrors as well; otherwise they would pass
                    // the handler below and reach the caller without file or object.
                    throw FieldError("component " + type + ": " + e.what());
                }
                go->AddComponent(std::move(c));
            }
        }
        if (auto kids = desc.find("children"); kids != desc.end()) {
            if (!kids->is_array()) throw FieldError("'children' must be an array");
            go->children_.reserve(kids->size());
            for (auto& kd : *kids) {
                auto child = Build(kd, file, &here, depth + 1);
                child->parent_ = go.get();
                go->children_.push_back(std::move(child));
            }
        }
    } catch (const FieldError& e) {
        // Catches FieldError only. A nested Build has already turned its own into a DocumentError,
        // which is no FieldError and so passes through the outer levels unchanged. The message
        // thus names one place, the innermost: a bad field of Icon under Hud reads "object
        // 'Hud/Icon'".
        throw fail(named ? (parent ? parent->Spell() + "/" + name : name) : unnamed(), e.what());
    }
    return go;
}

// Fills `out` with detached trees and touches no loaded scene, which lets the callers build first
// and unload afterwards. On failure `out` is empty and `error` is set.
bool SceneManager::BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& out,
                              std::string& error) {
    std::string file;
    auto doc = ReadDocument("scenes", name, file, error);
    if (!doc) return false;
    try {
        if (!doc->is_object()) throw DocumentError(file + ": a scene document must be a JSON object");
        auto objs = doc->find("objects");
        // A document without "objects" is a valid, empty scene.
        if (objs == doc->end()) return true;
        if (!objs->is_array()) throw DocumentError(file + ": 'objects' must be an array");
        out.reserve(objs->size());
        for (auto& od : *objs) out.push_back(BuildObject(od, file, ""));
        // The documents of a start-up that parses ahead are freed beside it too.
        if (auto* prefetch = rt_.Find<DocumentPrefetch>()) prefetch->Release(std::move(*doc));
        return true;
    } catch (const std::exception& e) {
        out.clear();
        error = e.what();
        return false;
    }
}

// Makes a scene of prebuilt trees in a fixed order: the scene is listed, all roots join it, all
// wake, all are enabled, the builder runs, and sceneLoaded comes last. For a scene with a builder
// `objects` is empty, and what the builder adds goes through Scene::Add.
Scene* SceneManager::Activate(const std::string& name, std::vector<std::unique_ptr<GameObject>> objects) {
    auto scene = std::make_unique<Scene>(name);
    Scene* s = scene.get();
    // Takes over the spare list's room. The spare is empty at this point, so no object comes with
    // it.
    s->roots_.swap(spareRoots_);
    s->loaded_ = true;
    // Counted up before use, so the first load gets 1 and 0 never marks a scene made here.
    s->serial_ = ++loads_;
    scenes_.push_back(std::move(scene));
    // Set before the hooks run, so that with no other scene active they already see this one as
    // active.
    if (!active_) active_ = s;
    for (auto& go : objects) {
        GameObject* raw = go.get();
        s->roots_.push_back(std::move(go));
        raw->SetSceneRecursive(s);
    }
    // Every object of the scene is awake before any of them is enabled (and long before any starts).
    std::vector<Ref<GameObject>> roots;
    for (auto& r : s->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* g = r.get()) g->AwakeTree();
    for (auto& r : roots)
        if (GameObject* g = r.get()) g->RefreshActive();
    auto it = builders_.find(name);
    if (it != builders_.end()) GuardedCall(CLS, [&] { return "scene " + name + ": the builder"; }, [&] { it->second(*s); });
    sceneLoaded.Invoke(name);
    return s;
}

// Runs at once only when the runtime is idle. While it is busy the request is queued, and nullptr
// then means "later", not "failed".
Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (rt_.busy_ > 0) {
        deferred_.push_back({true, name, mode});
        return nullptr;
    }
    Scene* s = nullptr;
    uint64_t serial = 0;
    {
        Runtime::BusyScope busy(rt_);
        s = LoadNow(name, mode);
        // Copied inside the block because the scene may be freed when the busy scope ends. After
        // that `s` is compared but not followed, and the serial rules out a new scene at the same
        // address.
        if (s) serial = s->serial_;
    }
    // What its hooks asked for has run since: the scene may be gone again.
    bool live = std::any_of(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == s && p->serial_ == serial; });
    return live ? s : nullptr;
}

bool SceneManager::RunDeferred() {
    if (deferred_.empty()) return false;
    // The batch is moved out first, so requests made by the hooks of these loads and unloads land
    // in a fresh list and not in the one being walked. True means a batch ran; newer requests may
    // be waiting.
    auto batch = std::move(deferred_);
    deferred_.clear();
    for (auto& d : batch) {
        if (d.load)
            LoadNow(d.name, d.mode);
        else if (Scene* s = GetSceneByName(d.name))
            Unload(s);
    }
    return true;
}

// The document is read and built before any scene is unloaded, so a missing or broken one leaves
// the present scenes as they were. A registered builder takes precedence over a document of the
// same name, which is then not read.
Scene* SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    std::vector<std::unique_ptr<GameObject>> objects;
    if (builders_.count(name) == 0) {
        std::string error;
        if (!BuildScene(name, objects, error)) {
            Log::Error(CLS, "cannot load scene " + name + ": " + error);
            return nullptr;
        }
    }
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(scenes_.front().get());
    }
    Scene* s = Activate(name, std::move(objects));
    if (mode == LoadSceneMode::Single) SetActiveScene(s);
    return s;
}

// Only queues the load. One AdvanceOperations pass builds the objects and sets progress to 0.9; a
// later one swaps the scenes and sets it to 1. An unknown name is therefore reported through the
// operation, not here.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Load;
    p->name = name;
    p->mode = mode;
    p->op = std::make_shared<AsyncOperation>();
    auto op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

// The name is looked up when the operation runs, so a scene that is not loaded yet may be named
// here.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Unload;
    p->name = name;
    p->op = std::make_shared<AsyncOperation>();
    auto op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

// True means the scene was found, not that it is gone already: while the runtime is busy the
// unload is only queued. The mode in the queued entry has no effect on an unload.
bool SceneManager::UnloadScene(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) return false;
    if (rt_.busy_ > 0) {
        deferred_.push_back({false, name, LoadSceneMode::Single});
        return true;
    }
    Runtime::BusyScope busy(rt_);
    Unload(s);
    return true;
}

void SceneManager::Unload(Scene* s) {
    std::string name = s->name_;
    // Cleared before the objects are destroyed, so SetActiveScene refuses this scene if a hook
    // asks for it meanwhile.
    s->loaded_ = false;
    parsedTemplates_.clear();  // the next scene reads the templates it uses afresh
    while (!s->roots_.empty()) rt_.DestroyNow(s->roots_.back().get());
    // The larger of the two emptied lists is kept: a scene list with room for 500 replaces a spare
    // with room for 20, but not the other way round.
    if (s->roots_.capacity() > spareRoots_.capacity()) s->roots_.swap(spareRoots_);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](auto& p) { return p.get() == s; });
    // Keeps the scene object alive to the end of this method, past the events below, although it
    // has left scenes_ by then.
    std::unique_ptr<Scene> keep;
    if (it != scenes_.end()) {
        keep = std::move(*it);
        scenes_.erase(it);
    }
    // The earliest loaded of the remaining scenes becomes active. With none left the event carries
    // an empty name.
    if (active_ == s) {
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        activeSceneChanged.Invoke(active_ ? active_->name_ : std::string());
    }
    sceneUnloaded.Invoke(name);
}

// The queues are emptied first so that nothing requested earlier is carried out during tear-down;
// their operations do not complete. Scenes then go newest first, and the persistent objects last.
void SceneManager::UnloadAll() {
    pending_.clear();
    deferred_.clear();
    while (!scenes_.empty()) Unload(scenes_.back().get());
    while (!persistent_->roots_.empty()) rt_.DestroyNow(persistent_->roots_.back().get());
}

int SceneManager::sceneCount() const { return static_cast<int>(scenes_.size()); }

Scene* SceneManager::GetSceneAt(int i) const {
    return i >= 0 && i < static_cast<int>(scenes_.size()) ? scenes_[i].get() : nullptr;
}

// With several scenes of one name loaded, the one loaded first is returned, so unloading by name
// also takes that one. The persistent scene is not found here.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() const { return active_; }

// Refuses null, a scene being unloaded and the persistent one. Choosing the scene that is already
// active succeeds without an event.
bool SceneManager::SetActiveScene(Scene* s) {
    if (!s || !s->loaded_ || s == persistent_.get()) return false;
    if (active_ != s) {
        active_ = s;
        activeSceneChanged.Invoke(s->name_);
    }
    return true;
}

bool SceneManager::HasTemplate(const std::string& key) const {
    return templates_.count(key) > 0 || rt_.assets().Has("templates/" + key);
}

// Registering a key again replaces its document; objects already built from the old one are not
// changed.
void SceneManager::RegisterTemplate(const std::string& key, nlohmann::json doc) { templates_[key] = std::move(doc); }

// Attaches a finished detached tree and wakes it. The links to parent and scene are set before
// RefreshActive, so hooks that run there find the object in its final place.
GameObject* SceneManager::Place(std::unique_ptr<GameObject> go, GameObject* parent) {
    if (parent) {
        GameObject* raw = go.get();
        raw->parent_ = parent;
        parent->children_.push_back(std::move(go));
        raw->SetSceneRecursive(parent->scene_);
        raw->RefreshActive(true);
        return raw;
    }
    if (!active_) Log::Warn(CLS, go->name + ": placed while no scene is active; it joins the persistent set");
    Scene* s = active_ ? active_ : persistent_.get();
    return s->Add(std::move(go));
}

// Wraps the key in a one-field description, so templates placed from code take the same path and
// give the same errors as those named in a scene.
GameObject* SceneManager::Instantiate(const std::string& key, GameObject* parent) {
    try {
        return Place(BuildObject(nlohmann::json{{"template", key}}, "content/templates/" + key + ".json", ""), parent);
    } catch (const std::exception& e) {
        Log::Error(CLS, std::string("cannot instantiate ") + key + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<AsyncOperation> SceneManager::InstantiateAsync(const std::string& key, GameObject* parent,
                                                               std::function<void(GameObject*)> done) {
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Instantiate;
    p->name = key;
    p->parent = Ref<GameObject>(parent);
    p->hadParent = parent != nullptr;
    p->done = std::move(done);
    if (auto it = templateDeliveries.find(key); it != templateDeliveries.end()) {
        // Copied, so a later change to templateDeliveries does not affect a request already
        // queued.
        p->delivery = it->second;
        // Measured in unscaled time: a request made at 12.0 with a delay of 1.5 is held until
        // 13.5, whatever the time scale.
        p->readyAt = rt_.time().unscaledTime + it->second.delaySeconds;
    }
    p->op = std::make_shared<AsyncOperation>();
    auto op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

GameObject* SceneManager::Instantiate(const GameObject& original, GameObject* parent) {
    // Built detached, so nothing wakes up before the whole copy exists.
    std::function<std::unique_ptr<GameObject>(const GameObject&)> copy = [&](const GameObject& src) {
        auto go = std::make_unique<GameObject>(src.name);
        go->tag = src.tag;
        go->layer = src.layer;
        // Copies the object's own flag, so a clone of an active object under an inactive parent
        // can be active in its new place.
        go->activeSelf_ = src.activeSelf();
        go->transform_.localPosition = src.transform().localPosition;
        go->transform_.localScale = src.transform().localScale;
        go->transform_.localRotationZ = src.transform().localRotationZ;
        for (auto& c : src.components()) {
            if (c->destroyed_) continue;
            auto dup = c->Clone();
            if (!dup) {
                Log::Warn(CLS, src.Path() + ": a component cannot be copied and is left out of the clone");
                continue;
            }
            go->AddComponent(std::move(dup));
        }
        for (auto& ch : src.children()) {
            if (ch->pendingDestroy_) continue;
            auto child = copy(*ch);
            child->parent_ = go.get();
            go->children_.push_back(std::move(child));
        }
        return go;
    };
    // Without a parent the copy joins the active scene's roots, not the original's parent or
    // scene.
    return Place(copy(original), parent);
}

// Gives each queued operation one step per call, in the order of request. Loads and instantiations
// take at least two calls to succeed, since building and placing are separate stages; unloads take
// one.
void SceneManager::AdvanceOperations() {
    if (pending_.empty()) return;
    // Hooks, callbacks and events below may queue new operations. These go into the emptied
    // pending_ and are not stepped in this pass.
    auto batch = std::move(pending_);
    pending_.clear();
    std::vector<std::unique_ptr<Pending>> keep;
    for (auto& p : batch) {
        bool finished = false;
        switch (p->kind) {
            case Pending::Load:
                if (p->stage == 0) {
                    std::string error;
                    if (builders_.count(p->name) == 0 && !BuildScene(p->name, p->objects, error)) {
                        Log::Error(CLS, "cannot load scene " + p->name + ": " + error);
                        p->op->failed = true;
                        p->op->error = error;
                        finished = true;
                    } else {
                        p->op->progress = 0.9f;
                        p->stage = 1;
                    }
                } else {
                    // The old scenes stay until this second stage, so a load that fails to build
                    // costs none of them.
                    if (p->mode == LoadSceneMode::Single)
                        while (!scenes_.empty()) Unload(scenes_.front().get());
                    Scene* s = Activate(p->name, std::move(p->objects));
                    if (p->mode == LoadSceneMode::Single) SetActiveScene(s);
                    p->op->progress = 1;
                    finished = true;
                }
                break;
            case Pending::Unload:
                if (Scene* s = GetSceneByName(p->name)) {
                    Unload(s);
                } else {
                    p->op->failed = true;
                    p->op->error = "scene " + p->name + " is not loaded";
                    Log::Warn(CLS, "cannot unload scene " + p->name + ": not loaded");
                }
                // Progress reaches 1 for a failed unload too; `failed` is what tells the two
                // apart.
                p->op->progress = 1;
                finished = true;
                break;
            case Pending::Instantiate:
                // Leaves `finished` false, so the request is kept and tested again on the next
                // pass. One that never arrives stays queued until UnloadAll clears the list.
                if (p->delivery.neverArrives || rt_.time().unscaledTime < p->readyAt) break;
                if (p->stage == 0 && p->delivery.fails) {
                    p->op->failed = true;
                    p->op->error = "the delivery of " + p->name + " failed";
                    finished = true;
                    if (p->done) p->done(nullptr);
                } else if (p->stage == 0) {
                    try {
                        p->objects.push_back(BuildObject(nlohmann::json{{"template", p->name}},
                                                         "content/templates/" + p->name + ".json", ""));
                        p->op->progress = 0.9f;
                        p->stage = 1;
                    } catch (const std::exception& e) {
                        Log::Error(CLS, std::string("cannot instantiate ") + p->name + ": " + e.what());
                        p->op->failed = true;
                        p->op->error = e.what();
                        finished = true;
                        if (p->done) GuardedCall(CLS, [&] { return "the callback of instantiating " + p->name; }, [&] { p->done(nullptr); });
                    }
                } else {
                    GameObject* parent = p->parent.get();
                    GameObject* go = nullptr;
                    // The parent is looked up only now because it may have been destroyed since
                    // the request. The built tree is then not placed and is freed with the
                    // request, and the callback gets nullptr.
                    if (p->hadParent && !parent) {
                        p->op->failed = true;
                        p->op->error = "the parent was destroyed";
                    } else {
                        go = Place(std::move(p->objects.front()), parent);
                        p->op->progress = 1;
                    }
                    finished = true;
                    if (p->done) GuardedCall(CLS, [&] { return "the callback of instantiating " + p->name; }, [&] { p->done(go); });
                }
                break;
        }
        if (finished) {
            // Set before the event so that its listeners already see the operation as done, with
            // its error and progress final.
            p->op->isDone = true;
            p->op->completed.Invoke();
        } else {
            keep.push_back(std::move(p));
        }
    }
    // Unfinished operations keep their place ahead of those queued during this pass.
    for (auto& p : pending_) keep.push_back(std::move(p));
    pending_ = std::move(keep);
}

// Works on the JSON alone and builds no objects. An object with an unregistered component goes
// with its whole subtree; if only a child has one, the parent stays and loses that child. Only
// component lists written in this text are checked, so an object that names a template is kept
// whatever the template holds.
std::string WithoutUnregisteredObjects(const std::string& sceneText) {
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& objects) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& o : objects) {
            bool known = true;
            for (const auto& c : o.value("components", nlohmann::json::array()))
                known = known && ComponentRegistry::Has(c.value("type", ""));
            if (!known) continue;
            if (o.contains("children")) strip(o["children"]);
            // Kept objects are moved, not copied, after their children were stripped, and stay in
            // document order.
            kept.push_back(std::move(o));
        }
        objects = std::move(kept);
    };
    nlohmann::json doc = engine::ParseJsonText(sceneText);
    if (doc.contains("objects")) strip(doc["objects"]);
    return doc.dump();
}

}  // namespace isle::engine

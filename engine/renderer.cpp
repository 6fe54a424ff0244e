// Renderer bounds and the per-frame visibility check.
#include "engine/renderer.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {
namespace {
bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Whether the object's tree is active and, if so, the bounds: one look at a root's own fields, the
// transform's walks up only below a root.
bool ActiveBounds(const Renderer& r, Rect& out) {
    const GameObject& go = r.gameObject();
    if (!go.activeSelf()) return false;
    const Transform& t = go.transform();
    if (!go.parent()) {
        out = r.BoundsAt(t.localPosition, t.localScale);
        return true;
    }
    if (!go.parent()->activeInHierarchy()) return false;
    out = r.BoundsAt(t.position(), t.lossyScale());
    return true;
}
}  // namespace

Rect Renderer::bounds() const {
    return BoundsAt(transform().position(), transform().lossyScale());
}

Rect Renderer::BoundsAt(Vec3 p, Vec3 s) const {
    Rect r{p.x + localBounds.x * s.x, p.y + localBounds.y * s.y, localBounds.width * s.x, localBounds.height * s.y};
    // A mirrored object turns its rectangle over.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    return r;
}

void Renderer::Awake() {
    visible_ = false;
    RendererVisibility::Get().Add(this);
}

// Found, not made: a renderer may go after the runtime's services during teardown.
void Renderer::OnDestroy() {
    Runtime* rt = Runtime::TryCurrent();
    if (auto* v = rt ? rt->Find<RendererVisibility>() : nullptr) v->Remove(this);
}

void Renderer::ReadRendererFields(const nlohmann::json& f) {
    ReadField(f, "sortingLayer", sortingLayerName);
    ReadField(f, "sortingOrder", sortingOrder);
    if (auto it = f.find("bounds"); it != f.end()) {
        if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); }))
            throw FieldError("bounds: expected [x, y, width, height]");
        localBounds = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    }
}

RendererVisibility& RendererVisibility::Get() { return Runtime::Current().Get<RendererVisibility>(); }

void RendererVisibility::Add(Renderer* r) {
    if (!subscribed_) {
        subscribed_ = true;
        Runtime::Current().lateUpdate.Subscribe([this] { Refresh(); });
    }
    if (!refreshing_ && removed_ > renderers_.size() / 2) Compact();
    r->visibilitySlot_ = renderers_.size();
    renderers_.emplace_back(r);
}

void RendererVisibility::Remove(Renderer* r) {
    const size_t slot = r->visibilitySlot_;
    if (slot >= renderers_.size() || renderers_[slot].get() != r) return;
    renderers_[slot].reset();
    r->visibilitySlot_ = SIZE_MAX;
    ++removed_;
}

void RendererVisibility::Compact() {
    std::erase_if(renderers_, [](const Ref<Renderer>& ref) { return !ref; });
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->visibilitySlot_ = i;
    removed_ = 0;
}

void RendererVisibility::Refresh() {
    // A hook that refreshes again would renumber the entries under the walk.
    if (refreshing_) return;
    struct Walking {
        bool& flag;
        explicit Walking(bool& f) : flag(f) { flag = true; }
        ~Walking() { flag = false; }
    } walking(refreshing_);
    // Holes are skipped by the walk; closing them pays once many have gathered (a scene unload).
    if (removed_ > renderers_.size() / 8) Compact();
    // The cameras' views as they stand after the late updates, taken once.
    struct View {
        const Camera* camera;
        Rect rect;
    };
    std::vector<View> views;
    for (const Camera* c : Camera::allCameras()) views.push_back({c, c->ViewRect()});
    // Hooks may add renderers (heard from the next refresh) or destroy them (their entries empty, in
    // place), so the walk goes by index over the entries there were.
    const size_t count = renderers_.size();
    for (size_t i = 0; i < count; ++i) {
        Renderer* r = renderers_[i].get();
        if (!r) continue;
        GameObject& go = r->gameObject();
        bool seen = false;
        if (Rect b; ActiveBounds(*r, b)) {
            for (const View& v : views)
                if (v.camera->DrawsLayer(go.layer) && Overlap(b, v.rect)) {
                    seen = true;
                    break;
                }
        }
        if (seen == r->visible_) continue;
        r->visible_ = seen;
        for (Component* c : go.GetComponents<Component>()) {
            try {
                if (seen)
                    c->OnBecameVisible();
                else
                    c->OnBecameInvisible();
            } catch (const std::exception& e) {
                Log::Error("RendererVisibility", go.Path() + ": " + e.what());
            }
            if (!renderers_[i]) break;
        }
    }
}

void SortingGroup::ReadFields(const nlohmann::json& f) {
    ReadField(f, "sortingLayer", sortingLayerName);
    ReadField(f, "sortingOrder", sortingOrder);
}

}  // namespace isle::engine

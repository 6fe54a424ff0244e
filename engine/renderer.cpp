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
    renderers_.emplace_back(r);
}

void RendererVisibility::Remove(Renderer* r) {
    std::erase_if(renderers_, [r](const Ref<Renderer>& ref) { return !ref || ref.get() == r; });
}

void RendererVisibility::Refresh() {
    std::erase_if(renderers_, [](const Ref<Renderer>& ref) { return !ref; });
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Hooks may add or destroy renderers: walk a copy.
    const auto renderers = renderers_;
    for (const auto& ref : renderers) {
        Renderer* r = ref.get();
        if (!r) continue;
        GameObject& go = r->gameObject();
        bool seen = false;
        if (go.activeInHierarchy()) {
            const Rect b = r->bounds();
            for (Camera* c : cameras)
                if (c->DrawsLayer(go.layer) && Overlap(b, c->ViewRect())) {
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
            if (!ref) break;
        }
    }
}

void SortingGroup::ReadFields(const nlohmann::json& f) {
    ReadField(f, "sortingLayer", sortingLayerName);
    ReadField(f, "sortingOrder", sortingOrder);
}

}  // namespace isle::engine

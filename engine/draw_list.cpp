#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/grid_layout.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/tile_layer.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

SortingLayers& SortingLayers::Current() {
    return Runtime::Current().Get<SortingLayers>();
}

int SortingLayers::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "Default") return static_cast<int>(i);
    return 0;
}

namespace {

// Where a world sprite stands among the others. A sorting group sorts its whole tree as one object at
// the group's place; inside it the members sort by their own keys.
struct SpriteKey {
    int layer = 0, order = 0;
    float renderOrder = 0;
    int unit = 0;  // the group's (or the lone sprite's) sequence number keeps units apart
    int innerLayer = 0, innerOrder = 0;
    float innerRenderOrder = 0;
    int seq = 0;
};

bool DrawnBefore(const SpriteKey& a, const SpriteKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // Farther up the screen is farther away: drawn first.
    if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
    if (a.unit != b.unit) return a.unit < b.unit;
    if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
    if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
    if (a.innerRenderOrder != b.innerRenderOrder) return a.innerRenderOrder > b.innerRenderOrder;
    return a.seq < b.seq;
}

Rect ScreenBox(const Camera& cam, const Rect& world) {
    Vec3 a = cam.WorldToScreenPoint({world.x, world.y, 0});
    Vec3 b = cam.WorldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect BoundingBox(const std::array<Vec2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Color Multiply(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

class Collector {
public:
    Collector(Runtime& rt) : layers_(rt.Get<SortingLayers>()), cam_(Camera::main()) {}

    void Walk(GameObject& root) { Visit(root, nullptr, std::nullopt); }

    std::vector<DrawItem> Finish() {
        std::vector<DrawItem> out;
        out.reserve(tiles_.size() + sprites_.size() + ui_.size());
        out.insert(out.end(), std::make_move_iterator(tiles_.begin()), std::make_move_iterator(tiles_.end()));

        std::vector<uint32_t> order(sprites_.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return DrawnBefore(spriteKeys_[a], spriteKeys_[b]); });
        for (uint32_t i : order) out.push_back(std::move(sprites_[i]));

        std::stable_sort(canvases_.begin(), canvases_.end(),
                         [](const CanvasRun& a, const CanvasRun& b) { return a.sortingOrder < b.sortingOrder; });
        for (const CanvasRun& c : canvases_)
            for (size_t i = c.begin; i < c.end; ++i) out.push_back(std::move(ui_[i]));
        return out;
    }

private:
    struct Group {
        int layer, order;
        float renderOrder;
        int unit;
    };
    struct CanvasRun {
        int sortingOrder;
        size_t begin, end;
    };

    void Visit(GameObject& go, const Group* group, std::optional<Rect> clip) {
        if (!go.activeSelf()) return;
        Group own{};
        if (auto* sg = go.GetComponent<SortingGroup>(); sg && sg->enabled()) {
            own = {layers_.IndexOf(sg->sortingLayerName), sg->sortingOrder, RenderOrder(go.transform().position()),
                   nextSeq_++};
            group = &own;
        }
        bool opensCanvas = false;
        if (!inCanvas_) {
            if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->enabled()) {
                opensCanvas = true;
                inCanvas_ = true;
                canvases_.push_back({canvas->sortingOrder, ui_.size(), ui_.size()});
            }
        }
        if (inCanvas_) {
            CollectUi(go, clip);
            if (go.GetComponent<RectMask2D>())
                if (auto* rt = go.GetComponent<RectTransform>()) {
                    Rect r = BoundingBox(rt->GetWorldCorners());
                    clip = clip ? Intersect(*clip, r) : r;
                }
        } else if (cam_) {
            CollectWorld(go, group);
        }
        for (auto& child : go.children()) Visit(*child, group, clip);
        if (opensCanvas) {
            canvases_.back().end = ui_.size();
            inCanvas_ = false;
        }
    }

    void CollectWorld(GameObject& go, const Group* group) {
        if (auto* layer = go.GetComponent<TileLayer>(); layer && layer->enabled()) CollectTiles(*layer);
        for (auto* r : go.GetComponents<SpriteRenderer>()) {
            if (!r->enabled() || !r->sprite) continue;
            Rect world = r->bounds();
            if (world.width <= 0 || world.height <= 0) {
                // Pictures are 100 pixels to a world unit, anchored at their centre.
                Vec3 p = go.transform().position();
                Vec3 s = go.transform().lossyScale();
                float w = (r->sprite->size.x > 0 ? r->sprite->size.x / 100 : 1) * std::fabs(s.x);
                float h = (r->sprite->size.y > 0 ? r->sprite->size.y / 100 : 1) * std::fabs(s.y);
                world = {p.x - w / 2, p.y - h / 2, w, h};
            }
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.key = r->sprite->key;
            item.screen = ScreenBox(*cam_, world);
            item.color = r->color;
            item.flipX = r->flipX;
            item.object = &go;
            SpriteKey key;
            key.innerLayer = layers_.IndexOf(r->sortingLayerName);
            key.innerOrder = r->sortingOrder;
            key.innerRenderOrder = RenderOrder(go.transform().position());
            key.seq = nextSeq_++;
            if (group) {
                key.layer = group->layer, key.order = group->order, key.renderOrder = group->renderOrder;
                key.unit = group->unit;
            } else {
                key.layer = key.innerLayer, key.order = key.innerOrder, key.renderOrder = key.innerRenderOrder;
                key.unit = key.seq;
            }
            sprites_.push_back(std::move(item));
            spriteKeys_.push_back(key);
        }
    }

    void CollectTiles(const TileLayer& layer) {
        const GridLayout* grid = layer.layoutGrid();
        Vec2 cell = grid ? Vec2{grid->cellSize.x, grid->cellSize.y} : Vec2{1, 1};
        size_t first = tiles_.size();
        std::vector<float> depth;
        layer.ForEachTile([&](Vec3Int c, const TileBase& tile) {
            if (tile.sprite.empty()) return;
            Vec3 corner = layer.CellToWorld(c);
            bool iso = grid && grid->cellLayout == CellLayout::Isometric;
            // An isometric cell's origin is the diamond's bottom corner.
            Rect world = iso ? Rect{corner.x - cell.x / 2, corner.y, cell.x, cell.y}
                             : Rect{corner.x, corner.y, cell.x, cell.y};
            DrawItem item;
            item.kind = DrawItem::Kind::Tile;
            item.key = tile.sprite;
            item.screen = ScreenBox(*cam_, world);
            item.object = &layer.gameObject();
            tiles_.push_back(std::move(item));
            depth.push_back(corner.y);
        });
        // Back rows first, so a front diamond's edge covers the one behind it.
        std::vector<size_t> idx(depth.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return depth[a] > depth[b]; });
        std::vector<DrawItem> sorted;
        sorted.reserve(idx.size());
        for (size_t i : idx) sorted.push_back(std::move(tiles_[first + i]));
        std::move(sorted.begin(), sorted.end(), tiles_.begin() + static_cast<std::ptrdiff_t>(first));
    }

    void CollectUi(GameObject& go, const std::optional<Rect>& clip) {
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) return;
        for (auto* g : go.GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            float alpha = GroupAlpha(go);
            Color color = Multiply(g->color, g->tint, alpha);
            if (color.a <= 0) continue;
            DrawItem item;
            item.screen = BoundingBox(rt->GetWorldCorners());
            item.color = color;
            item.clip = clip;
            item.object = &go;
            if (auto* image = dynamic_cast<Image*>(g)) {
                item.kind = DrawItem::Kind::Image;
                item.key = image->spriteKey();
                item.fill = image->fillAmount;
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                if (text->text.empty()) continue;
                item.kind = DrawItem::Kind::Text;
                item.text = text->text;
                item.fontSize = text->fontSize;
            } else {
                continue;
            }
            ui_.push_back(std::move(item));
        }
    }

    SortingLayers& layers_;
    Camera* cam_;
    bool inCanvas_ = false;
    int nextSeq_ = 0;
    std::vector<DrawItem> tiles_;
    std::vector<DrawItem> sprites_;
    std::vector<SpriteKey> spriteKeys_;
    std::vector<DrawItem> ui_;
    std::vector<CanvasRun> canvases_;
};

}  // namespace

std::vector<DrawItem> DrawList::Collect(Runtime& rt) {
    Collector collector(rt);
    rt.ForEachRoot([&](GameObject& root) { collector.Walk(root); });
    return collector.Finish();
}

}  // namespace isle::engine

/*
 * Turns the active objects of a runtime into one flat list of items in drawing order: tiles, world
 * sprites, world labels, then canvases. Each Collect clears the frame's buffers, walks every root
 * depth first with placement, sorting group and clip handed down, and then sorts and writes the
 * result. The walk must be complete before the list is written, since sprites and canvases are
 * ordered only then. The buffers live on between frames, which saves allocations and lets last
 * frame's sprite order be tried again.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/camera.h"
#include "engine/grid_layout.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/tile_layer.h"
#include "engine/ui_skin.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

SortingLayers& SortingLayers::Current() {
    return Runtime::Current().Get<SortingLayers>();
}

// The position in `names` is the layer's rank. An unknown name takes the rank of "Default", or 0
// when that is absent too, so the result does not prove that the name exists.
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
    // Outer key: the group's values, or the sprite's own when it is in no group.
    int layer = 0, order = 0;
    float renderOrder = 0;
    int unit = 0;  // the group's (or the lone sprite's) sequence number keeps units apart
    // Inner key: the sprite's own values, which decide only between members of the same unit.
    int innerLayer = 0, innerOrder = 0;
    float innerRenderOrder = 0;
    int seq = 0;
    uint32_t item = 0;  // index of the collected sprite
};

// Sequence numbers differ between sprites, so two sprites never tie, and an unstable sort still
// gives one definite order.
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

// The orthographic camera's world-to-screen mapping, taken once per frame rather than per sprite.
struct ScreenMap {
    Vec3 origin, perX, perY;
    // An orthographic mapping is linear, so three mapped points describe it. With origin
    // (400,300), perX (50,0) and perY (0,50), the world point (2,1) lands on (500,350). Without a
    // camera the members keep their defaults, and the walk collects nothing from the world.
    explicit ScreenMap(const Camera* cam) {
        if (!cam) return;
        origin = cam->WorldToScreenPoint({0, 0, 0});
        perX = cam->WorldToScreenPoint({1, 0, 0}) - origin;
        perY = cam->WorldToScreenPoint({0, 1, 0}) - origin;
    }
    Vec2 operator()(float x, float y) const {
        return {origin.x + perX.x * x + perY.x * y, origin.y + perX.y * x + perY.y * y};
    }
    Rect Box(const Rect& world) const {
        Vec2 a = (*this)(world.x, world.y);
        Vec2 b = (*this)(world.x + world.width, world.y + world.height);
        // Minimum and absolute difference keep the size positive where the screen's y runs against
        // the world's.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
};

// The upright box around four corners. For a turned rectangle it is larger than the rectangle: a
// unit square at 45 degrees gives sides of about 1.41.
Rect BoundingBox(const std::array<Vec2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The outer sort key in one integer: layer, then order, then depth (far first). Monotonic, so ties
// in it (and only they) fall back to the full comparison.
uint64_t PackedKey(const SpriteKey& k) {
    // Shifts the range to start at 0, so that negative orders pack as unsigned: order -5 becomes
    // 32763. Values beyond an end share that end's key, and the full comparison separates them.
    auto clampTo = [](int v, int lo, int hi) { return static_cast<uint64_t>(std::clamp(v, lo, hi) - lo); };
    uint32_t bits;
    std::memcpy(&bits, &k.renderOrder, sizeof bits);
    // Makes float bits sort as unsigned integers: negatives are inverted, the others get the top
    // bit. 1.0 (0x3F800000) becomes 0xBF800000 and -1.0 becomes 0x407FFFFF, which is smaller, as
    // it should be.
    uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    // Layer takes the top 8 bits, order the next 16 and depth the 32 below. Depth is inverted
    // because the larger renderOrder is drawn first.
    return clampTo(k.layer, 0, 255) << 56 | clampTo(k.order, -32768, 32767) << 40 | uint64_t(~ascending) << 8;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of 0 rather than a negative one, so a clip outside
    // its parent's clip shows nothing.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Color Multiply(Color a, Color b, float alpha) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha};
}

}  // namespace

// A world sprite seen this frame, copied out while the walk has its renderer at hand: the sorted pass
// then reads this array, not renderers all over the heap. Entries outlive the frame so their keys keep
// their room.
struct SpriteHit {
    std::string key;
    Rect screen;
    Color color;
    bool flipX = false;
    const GameObject* object = nullptr;
};

struct DrawList::Buffers {
    std::vector<DrawItem> tiles, ui;
    std::vector<DrawItem> labels;  // interface graphics placed in the world: over the sprites
    std::vector<SpriteHit> sprites;  // the first spriteCount are this frame's
    size_t spriteCount = 0;
    std::vector<SpriteKey> spriteKeys;
    // Packed key and index into spriteKeys, in drawing order. Kept from frame to frame as the
    // first guess at the next order.
    std::vector<std::pair<uint64_t, uint32_t>> packed;
    // The half-open range [begin, end) of `ui` that one canvas filled.
    struct CanvasRun {
        int sortingOrder;
        size_t begin, end;
    };
    std::vector<CanvasRun> canvases;
    // Scratch space for sorting one tile layer's rows.
    std::vector<float> tileDepth;
    std::vector<size_t> tileIndex;
    std::vector<DrawItem> tileSorted;
    // Leaves `sprites` and `packed` alone: the one keeps its strings' room, the other last frame's
    // order.
    void Clear() {
        tiles.clear(), ui.clear(), labels.clear(), spriteKeys.clear(), canvases.clear();
        spriteCount = 0;
    }
};

namespace {

class Collector {
public:
    using Buffers = DrawList::Buffers;
    Collector(Runtime& rt, Buffers& b)
        : layers_(rt.Get<SortingLayers>()), skin_(rt.Get<UiSkin>()), cam_(Camera::main()), toScreen_(cam_), tiles_(b.tiles),
          sprites_(b.sprites), spriteKeys_(b.spriteKeys), ui_(b.ui), canvases_(b.canvases), b_(b) {
        // Fills the one-entry cache to match its starting name, so that LayerIndex is right from
        // the first lookup.
        lastLayer_ = layers_.IndexOf(lastLayerName_);
        if (cam_) screen_ = {0, 0, static_cast<float>(cam_->pixelWidth()), static_cast<float>(cam_->pixelHeight())};
    }

    void Walk(GameObject& root) {
        const Transform& t = root.transform();
        // A root's local values are its world placement. No group and no clip apply yet.
        Visit(root, {t.localPosition, t.localScale, t.localRotationZ}, nullptr, std::nullopt);
    }

    // The list's items of the last frame are written over in place, so their strings keep their room.
    void Finish(std::vector<DrawItem>& out) {
        // The exact total: each sprite hit has one key, and each interface item lies in one canvas
        // run, since they are collected only while a canvas is open.
        out.resize(tiles_.size() + b_.spriteCount + b_.labels.size() + ui_.size());
        size_t at = 0;
        for (DrawItem& tile : tiles_) out[at++] = std::move(tile);

        auto& packed = b_.packed;
        // The integer decides nearly alone; only equal keys cost a look at the full ones.
        auto before = [&](const std::pair<uint64_t, uint32_t>& a, const std::pair<uint64_t, uint32_t>& b) {
            if (a.first != b.first) return a.first < b.first;
            return DrawnBefore(spriteKeys_[a.second], spriteKeys_[b.second]);
        };
        // A still scene keeps last frame's order: try it first, and sort only when it no longer holds.
        bool ordered = packed.size() == spriteKeys_.size();
        if (ordered) {
            // An index may stand for another sprite than last frame, so the keys are computed
            // afresh. `packed` still holds each index once, so whatever order passes the check is
            // a correct one.
            for (auto& entry : packed) entry.first = PackedKey(spriteKeys_[entry.second]);
            for (size_t i = 1; ordered && i < packed.size(); ++i) ordered = !before(packed[i], packed[i - 1]);
        }
        if (!ordered) {
            packed.clear();
            for (uint32_t i = 0; i < spriteKeys_.size(); ++i) packed.push_back({PackedKey(spriteKeys_[i]), i});
            std::sort(packed.begin(), packed.end(), before);
        }
        // Two steps: `index` picks the sort key, and the key's `item` picks the copied sprite.
        for (const auto& [_, index] : packed) WriteSprite(out[at++], sprites_[spriteKeys_[index].item]);
        for (DrawItem& label : b_.labels) out[at++] = std::move(label);

        // Only whole runs are reordered. Canvases of equal order keep the order of the walk, and
        // inside a run parents stay before their children.
        std::stable_sort(canvases_.begin(), canvases_.end(),
                         [](const CanvasRun& a, const CanvasRun& b) { return a.sortingOrder < b.sortingOrder; });
        for (const CanvasRun& c : canvases_)
            for (size_t i = c.begin; i < c.end; ++i) out[at++] = std::move(ui_[i]);
    }

private:
    struct Group {
        int layer, order;
        float renderOrder;
        int unit;
    };
    using CanvasRun = Buffers::CanvasRun;

    // An object's world placement, carried down the walk: the same sums Transform makes bottom-up.
    struct Frame {
        Vec3 position, scale;
        float rotationZ;
        // The child's offset is scaled and turned by the parent before it is added. Under an
        // unrotated parent at (5,5) with scale 2, a child at (1,3) stands at (7,11).
        Frame Child(const Transform& t) const {
            return {position + RotateZ(t.localPosition.Scale(scale), rotationZ), scale.Scale(t.localScale),
                    rotationZ + t.localRotationZ};
        }
    };

    void Visit(GameObject& go, const Frame& at, const Group* group, std::optional<Rect> clip) {
        // An inactive object hides its whole subtree, since the walk turns back here.
        if (!go.activeSelf()) return;
        SortingGroup* sg = nullptr;
        Canvas* canvas = nullptr;
        TileLayer* tiles = nullptr;
        // Most objects carry one sprite and nothing else that draws: test for it first, once.
        SpriteRenderer* spriteSlots[4];
        size_t spriteCount = 0;
        bool moreSprites = false;
        for (auto& c : go.components()) {
            Component* comp = c.get();
            if (!comp->enabled()) continue;
            switch (comp->drawRole()) {
                case Component::DrawRole::None: break;
                case Component::DrawRole::Sprite:
                    if (spriteCount < std::size(spriteSlots)) spriteSlots[spriteCount++] = static_cast<SpriteRenderer*>(comp);
                    else moreSprites = true;
                    break;
                case Component::DrawRole::SortingGroup: sg = static_cast<SortingGroup*>(comp); break;
                case Component::DrawRole::Canvas: canvas = static_cast<Canvas*>(comp); break;
                case Component::DrawRole::TileLayer: tiles = static_cast<TileLayer*>(comp); break;
            }
        }
        // Lives in this call's frame, so the pointer handed to the children stays valid for the
        // whole descent.
        Group own{};
        if (sg) {
            // An inner group replaces the outer one for its subtree: members sort by the nearest
            // group above them or on their own object.
            own = {LayerIndex(sg->sortingLayerName), sg->sortingOrder, RenderOrder(at.position),
                   nextSeq_++};
            group = &own;
        }
        bool opensCanvas = false;
        // A canvas inside another opens no run of its own. Its graphics join the outer run and its
        // sortingOrder has no effect.
        if (!inCanvas_) {
            if (canvas) {
                opensCanvas = true;
                inCanvas_ = true;
                // The end is provisional until the subtree has been walked.
                canvases_.push_back({canvas->sortingOrder, ui_.size(), ui_.size()});
            }
        }
        // Below a canvas only interface graphics are collected; sprites and tile layers there are
        // passed over.
        if (inCanvas_) {
            // Comes before the mask is applied, so a mask clips its children but not the graphics
            // on its own object. Nested masks narrow the clip to what they share.
            CollectUi(go, clip);
            if (go.GetComponent<RectMask2D>())
                if (auto* rt = go.GetComponent<RectTransform>()) {
                    Rect r = BoundingBox(rt->GetWorldCorners());
                    clip = clip ? Intersect(*clip, r) : r;
                }
        } else if (cam_) {
            if (tiles) CollectTiles(*tiles);
            // A rectangle outside any canvas, on an object without an enabled sprite, is taken for
            // a label in the world.
            if (!spriteCount)
                if (auto* rt = go.GetComponent<RectTransform>()) CollectWorldUi(go, *rt);
            if (spriteCount) {
                for (size_t i = 0; i < spriteCount; ++i) CollectSprite(go, *spriteSlots[i], at, group);
                if (moreSprites)
                    for (size_t i = std::size(spriteSlots); i < go.components().size(); ++i)
                        if (Component* c = go.components()[i].get();
                            c->drawRole() == Component::DrawRole::Sprite && c->enabled())
                            CollectSprite(go, *static_cast<SpriteRenderer*>(c), at, group);
            }
        }
        for (auto& child : go.children()) Visit(*child, at.Child(child->transform()), group, clip);
        if (opensCanvas) {
            // back() is still the run opened above, because nested canvases add none.
            canvases_.back().end = ui_.size();
            inCanvas_ = false;
        }
    }

    void CollectSprite(GameObject& go, const SpriteRenderer& renderer, const Frame& at, const Group* group) {
        const Vec3 p = at.position;
        {
            const SpriteRenderer* r = &renderer;
            if (!r->sprite) return;
            Rect world = r->localBounds;
            // Without usable local bounds the size comes from the picture: 200 pixels at scale 1.5
            // give 3 world units, and an unknown size counts as 1 unit before scaling.
            if (world.width > 0 && world.height > 0) {
                world = r->BoundsAt(p, at.scale);
            } else {
                // Pictures are 100 pixels to a world unit, anchored at their centre.
                Vec3 s = at.scale;
                float w = (r->sprite->size.x > 0 ? r->sprite->size.x / 100 : 1) * std::fabs(s.x);
                float h = (r->sprite->size.y > 0 ? r->sprite->size.y / 100 : 1) * std::fabs(s.y);
                world = {p.x - w / 2, p.y - h / 2, w, h};
            }
            const Rect screen = toScreen_.Box(world);
            // Off screen: not drawn, so not sorted either.
            if (!Overlap(screen, screen_)) return;
            SpriteKey key;
            key.innerLayer = LayerIndex(r->sortingLayerName);
            key.innerOrder = r->sortingOrder;
            key.innerRenderOrder = RenderOrder(p);
            key.seq = nextSeq_++;
            key.item = static_cast<uint32_t>(b_.spriteCount);
            // In a group the outer key is the group's, which holds its members together and lets
            // nothing sort in between. A lone sprite is a unit by itself, numbered by its own
            // sequence.
            if (group) {
                key.layer = group->layer, key.order = group->order, key.renderOrder = group->renderOrder;
                key.unit = group->unit;
            } else {
                key.layer = key.innerLayer, key.order = key.innerOrder, key.renderOrder = key.innerRenderOrder;
                key.unit = key.seq;
            }
            // Grows only when no old entry is left to reuse. A reused entry still holds an earlier
            // frame's sprite, so every field has to be written below.
            if (sprites_.size() == b_.spriteCount) sprites_.emplace_back();
            SpriteHit& hit = sprites_[b_.spriteCount++];
            hit.key.assign(r->sprite->key);
            hit.screen = screen;
            hit.color = r->color;
            hit.flipX = r->flipX;
            hit.object = &go;
            spriteKeys_.push_back(key);
        }
    }

    void CollectTiles(const TileLayer& layer) {
        const GridLayout* grid = layer.layoutGrid();
        // A layer without a grid counts as having cells of one world unit.
        Vec2 cell = grid ? Vec2{grid->cellSize.x, grid->cellSize.y} : Vec2{1, 1};
        // Only the tiles from here on are sorted below, so whole layers keep the order in which
        // the walk met them.
        size_t first = tiles_.size();
        std::vector<float>& depth = b_.tileDepth;
        depth.clear();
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
            item.screen = toScreen_.Box(world);
            item.object = &layer.gameObject();
            tiles_.push_back(std::move(item));
            depth.push_back(corner.y);
        });
        // Back rows first, so a front diamond's edge covers the one behind it.
        std::vector<size_t>& idx = b_.tileIndex;
        idx.resize(depth.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        // Sorts indices by falling depth: depths {0, 2, 1} give {1, 2, 0}. Tiles of one row keep
        // the order in which the layer lists them.
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return depth[a] > depth[b]; });
        std::vector<DrawItem>& sorted = b_.tileSorted;
        sorted.clear();
        // Moved out in sorted order and then back, since permuting in place would overwrite tiles
        // not yet read.
        for (size_t i : idx) sorted.push_back(std::move(tiles_[first + i]));
        std::move(sorted.begin(), sorted.end(), tiles_.begin() + static_cast<std::ptrdiff_t>(first));
    }

    void CollectUi(GameObject& go, const std::optional<Rect>& clip) {
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) return;
        std::optional<float> alpha;  // the groups above, once per object that draws
        for (size_t i = 0; i < go.components().size(); ++i) {
            auto* g = dynamic_cast<Graphic*>(go.components()[i].get());
            if (!g || !g->enabled()) continue;
            // Worked out at the first enabled graphic, so objects that draw nothing do not pay for
            // it.
            if (!alpha) alpha = GroupAlpha(go);
            Color color = Multiply(g->color, g->tint, *alpha);
            if (color.a <= 0) continue;
            DrawItem item;
            item.screen = BoundingBox(rt->GetWorldCorners());
            item.color = color;
            item.clip = clip;
            item.object = &go;
            // A picture turned half round (an arrow that points the other way) is drawn mirrored.
            const float turned = std::fabs(std::remainder(go.transform().rotationZ(), 360.f));
            // The remainder lies between -180 and 180: 200 degrees becomes -160 and is mirrored,
            // while 270 becomes -90 and is not.
            item.flipX = turned > 90;
            // In screen pixels: the canvas scales its texts with everything else.
            if (!Shows(item, *g, go, 1)) continue;
            // Must come before the item is added, because Dress looks at what already lies beneath
            // it.
            if (skin_.enabled) Dress(item, *g, go, *alpha);
            ui_.push_back(std::move(item));
        }
    }

    // What an image or a text shows; false for a graphic that shows nothing. A text's size is scaled
    // by its object's and by `pixelsPerUnit`.
    static bool Shows(DrawItem& item, const Graphic& g, const GameObject& go, float pixelsPerUnit) {
        // An image counts even without a picture key; it is then a plain coloured rectangle.
        if (auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = DrawItem::Kind::Image;
            item.key = image->spriteKey();
            item.fill = image->fillAmount;
            return true;
        }
        auto* text = dynamic_cast<const Text*>(&g);
        if (!text || text->text.empty()) return false;
        item.kind = DrawItem::Kind::Text;
        item.text = text->text;
        // A size of 0.5 at scale 1 and 50 pixels per unit gives 25 pixels. Canvas texts pass 1 for
        // the last factor.
        item.fontSize = text->fontSize * std::fabs(go.transform().lossyScale().y) * pixelsPerUnit;
        return true;
    }

    // A bubble's picture or its timer over a map object: its rectangle is in world units, and so is
    // a text's size.
    void CollectWorldUi(GameObject& go, const RectTransform& rt) {
        for (auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            // Group transparency is not consulted here, hence the plain 1.
            Color color = Multiply(g->color, g->tint, 1);
            if (color.a <= 0) continue;
            DrawItem item;
            item.screen = toScreen_.Box(BoundingBox(rt.GetWorldCorners()));
            // Leaves altogether rather than trying the next graphic: they all share this one
            // rectangle.
            if (!Overlap(item.screen, screen_)) return;
            item.color = color;
            item.object = &go;
            if (!Shows(item, *g, go, std::fabs(toScreen_.perY.y))) continue;
            // Over the island's pictures a label reads only on a band of its own.
            if (skin_.enabled && item.kind == DrawItem::Kind::Text)
                item.backing = Color{skin_.backing.r, skin_.backing.g, skin_.backing.b, skin_.backing.a * color.a};
            b_.labels.push_back(std::move(item));
        }
    }

    // `item` may have held a tile, label or interface graphic last frame, so the fields a sprite
    // does not use are reset too. Assigning the key reuses the string's room.
    static void WriteSprite(DrawItem& item, const SpriteHit& hit) {
        item.kind = DrawItem::Kind::Sprite;
        item.key.assign(hit.key);
        item.text.clear();
        item.fontSize = 0;
        item.screen = hit.screen;
        item.color = hit.color;
        item.fill = 1;
        item.flipX = hit.flipX;
        item.clip.reset();
        item.backing.reset();
        item.object = hit.object;
    }

    // ---- the skin: plates and label colours for graphics that name none of their own ----

    static bool Unstyled(Color c) { return c.r >= 0.99f && c.g >= 0.99f && c.b >= 0.99f; }
    // Only the name is lowered, so `word` must be given in lower case: "CloseButton" has "close".
    // A word longer than the name never matches.
    static bool NameHas(const std::string& name, const char* word) {
        const size_t n = std::strlen(word);
        for (size_t i = 0; i + n <= name.size(); ++i) {
            size_t k = 0;
            while (k < n && std::tolower(static_cast<unsigned char>(name[i + k])) == word[k]) ++k;
            if (k == n) return true;
        }
        return false;
    }
    // Compares the colour channels within 0.02 and ignores alpha.
    static bool Near(Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
    }

    // The opaque colour this canvas shows at `p` so far; nullopt where that is a picture or the world
    // behind the canvas.
    std::optional<Color> Under(Vec2 p) const {
        // Starts at the current canvas's run, so colours of canvases walked earlier are not taken
        // for its background.
        const size_t begin = canvases_.empty() ? 0 : canvases_.back().begin;
        Color layers[16];
        size_t count = 0;
        // Goes from the newest item down, which is from the topmost to the one farthest back.
        // Translucent colours are set aside until an opaque one is found.
        for (size_t i = ui_.size(); i-- > begin;) {
            const DrawItem& d = ui_[i];
            if (d.kind != DrawItem::Kind::Image) continue;
            Rect r = d.screen;
            // A partly filled image covers only the left part of its rectangle: 200 pixels at fill
            // 0.25 cover 50.
            r.width *= std::clamp(d.fill, 0.f, 1.f);
            if (!r.Contains(p) || (d.clip && !d.clip->Contains(p))) continue;
            // A picture's colour at a point is not known here, so nothing can be said of the
            // background.
            if (!d.key.empty()) return std::nullopt;
            if (d.color.a >= 0.99f) {
                Color base = d.color;
                while (count > 0) base = Over(layers[--count], base);
                return base;
            }
            // More than 16 translucent layers are given up on rather than blended incompletely.
            if (count == std::size(layers)) return std::nullopt;
            layers[count++] = d.color;
        }
        return std::nullopt;
    }

    void Dress(DrawItem& item, const Graphic& g, GameObject& go, float alpha) {
        const Vec2 middle{item.screen.x + item.screen.width / 2, item.screen.y + item.screen.height / 2};
        if (item.kind == DrawItem::Kind::Image) {
            // An image with a picture or a colour of its own is left as it is; only near-white
            // blanks get a role.
            if (!item.key.empty() || !Unstyled(g.color)) return;
            Color role = skin_.plate;
            const Screen& screen = Screen::Current();
            // The first matching role wins, so a button named "title" is still a button. Filling
            // the screen means at least 95% both ways: 1824 by 1026 on a screen of 1920 by 1080.
            if (item.screen.width >= 0.95f * float(screen.width) && item.screen.height >= 0.95f * float(screen.height)) {
                role = skin_.dim;
            } else if (go.GetComponent<Button>()) {
                role = skin_.button;
                if (NameHas(go.name, "close")) {
                    if (!skin_.closePicture.empty()) {
                        item.key = skin_.closePicture;
                        // White leaves the picture's own colours unchanged when multiplied.
                        role = Color::White();
                    } else {
                        role = skin_.close;
                    }
                }
            } else if (NameHas(go.name, "fill") || NameHas(go.name, "progress")) {
                role = skin_.fill;
            } else if (NameHas(go.name, "header") || NameHas(go.name, "title")) {
                role = skin_.header;
            } else if (auto under = Under(middle); under && Near(*under, skin_.plate)) {
                // A plate on a plate gets the inner colour to stand out. This works because
                // parents are dressed and added before their children.
                role = skin_.innerPlate;
            }
            // The near-white colour gives way to the role; only its alpha is kept, along with the
            // tint and the groups' alpha.
            item.color = Multiply(role, g.tint, g.color.a * alpha);
            return;
        }
        const Color own = item.color;
        // Keeps the text's own colour when the contrast suffices, else takes the skin's light or
        // dark text, whichever contrasts more. Alpha is kept, so fading texts still fade.
        auto readable = [&](Color under) {
            if (Contrast(own, under) >= skin_.minContrast) return own;
            Color pick = Contrast(skin_.lightText, under) >= Contrast(skin_.darkText, under) ? skin_.lightText : skin_.darkText;
            pick.a = own.a;
            return pick;
        };
        if (auto under = Under(middle)) {
            item.color = readable(*under);
            return;
        }
        // The background is a picture or the world, so the text gets a band that fades with it.
        // What shines through the band is unknown, so contrast is judged with the band laid over
        // white.
        item.backing = Color{skin_.backing.r, skin_.backing.g, skin_.backing.b, skin_.backing.a * own.a};
        item.color = readable(Over(skin_.backing, Color::White()));
    }

    // Remembers the last name, so a run of sprites on one layer costs one search through the
    // names.
    int LayerIndex(const std::string& name) {
        if (name != lastLayerName_) {
            lastLayerName_ = name;
            lastLayer_ = layers_.IndexOf(name);
        }
        return lastLayer_;
    }

    SortingLayers& layers_;
    const UiSkin& skin_;
    // Declared before toScreen_, which is initialised from it.
    Camera* cam_;
    ScreenMap toScreen_;
    Rect screen_;
    std::string lastLayerName_;
    int lastLayer_ = -1;
    bool inCanvas_ = false;
    // Shared by groups and sprites, so a lone sprite's unit number never equals a group's.
    int nextSeq_ = 0;
    std::vector<DrawItem>& tiles_;
    std::vector<SpriteHit>& sprites_;
    std::vector<SpriteKey>& spriteKeys_;
    std::vector<DrawItem>& ui_;
    std::vector<CanvasRun>& canvases_;
    Buffers& b_;
};

}  // namespace

DrawList::DrawList() : buffers_(std::make_unique<Buffers>()) {}
// Defined here because destroying the buffers needs their complete type.
DrawList::~DrawList() = default;

// The returned list belongs to this object and is overwritten by the next call. A new Collector
// each time starts the sequence numbers at 0 again.
const std::vector<DrawItem>& DrawList::Collect(Runtime& rt) {
    buffers_->Clear();
    Collector collector(rt, *buffers_);
    rt.ForEachRoot([&](GameObject& root) { collector.Walk(root); });
    collector.Finish(items_);
    return items_;
}

}  // namespace isle::engine

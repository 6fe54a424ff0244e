/*
 * Paints one frame's draw list through SDL: the sea and the leading tiles first, then the
 * remaining items in list order, each under its own clip. A sprite or image is drawn from its art
 * file if there is one, else from the picture table as an emoji glyph on a drawn shape, else as a
 * placeholder in a colour made from its key. Rendered texts, glyphs and shapes stay cached as
 * textures stamped with the frame counter that Paint raises, which decides what a full cache may
 * drop. Tiles are gathered as spans by colour and must be flushed before anything is drawn over
 * them.
 */
#include "window/draw_list_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/log.h"
#include "window/placeholder_art.h"

namespace isle::window {

using engine::DrawItem;
using engine::Rect;

namespace {
// Counts for the texts, glyphs and shapes separately. It is a soft limit: when everything cached
// was used in this frame, nothing is dropped and the cache grows past it.
constexpr size_t MAX_CACHED_TEXTS = 1024;

// A full cache lets go of what this frame has not drawn (a timer's earlier readings, sizes of a zoom
// that has ended); what the screen still shows stays rendered.
template <class Map>
void DropUnused(Map& cache, uint64_t frame) {
    // Entries stamped with the current frame stay, so a TextTexture pointer handed out earlier in
    // this frame is still good after a clean-up.
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.usedInFrame == frame) {
            ++it;
            continue;
        }
        // The entry holds a bare pointer, so the texture has to go before the entry that names it.
        SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
    }
}
constexpr Rgba SEA{38, 92, 140, 255};

// Clamps first, so a tint above 1 gives 255 instead of wrapping, then rounds to the nearest step:
// 0.5 becomes 127.5 + 0.5 = 128.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
// The placeholder colour under the engine's tint.
SDL_Color Tinted(Rgba base, engine::Color tint) {
    // Colours multiply, but the opacity comes from the tint alone: a base red of 200 under a tint
    // of 0.5 gives 100, whatever the base's alpha is.
    return {Channel(base.r / 255.f * tint.r), Channel(base.g / 255.f * tint.g), Channel(base.b / 255.f * tint.b),
            Channel(tint.a)};
}
SDL_Color Plain(engine::Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
SDL_Vertex Vertex(float x, float y, SDL_Color c) {
    return {{x, y}, c, {0, 0}};
}
}  // namespace

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, std::filesystem::path artRoot, PictureTable pictures,
                                 std::filesystem::path emojiFile, std::filesystem::path fontFile)
    : renderer_(renderer), artRoot_(std::move(artRoot)), pictures_(std::move(pictures)) {
    // A failed start of the text library is logged and not fatal: both fonts stay unset, and
    // painting goes on without words and glyphs.
    if (TTF_Init() != 0) {
        engine::Log::Warn("DrawListPainter", std::string("text is off: ") + TTF_GetError());
    } else {
        if (std::error_code ec; std::filesystem::exists(fontFile, ec)) fontFile_ = std::move(fontFile);
        else engine::Log::Warn("DrawListPainter", "text is off: no font at " + fontFile.string());
        if (!pictures_.empty()) {
            std::error_code ec;
            // Opened at one fixed size; Glyph scales its pictures from there to the size each item
            // needs.
            if (std::filesystem::exists(emojiFile, ec)) emoji_ = TTF_OpenFont(emojiFile.c_str(), EMOJI_SIZE);
            if (!emoji_)
                engine::Log::Warn("DrawListPainter", "pictures are off: no colour emoji font at " + emojiFile.string() +
                                                         " (scripts/setup.sh installs fonts-noto-color-emoji); "
                                                         "drawing placeholders");
        }
    }
    IMG_Init(IMG_INIT_PNG);
    // Fills and lines blend by default. FlushSpans switches this off for opaque colours and has to
    // put it back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Textures and fonts go before the libraries that made them are shut down. The renderer is not
// destroyed here, so its owner must keep it alive until this has run.
DrawListPainter::~DrawListPainter() {
    for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [_, t] : glyphs_) SDL_DestroyTexture(t.texture);
    for (auto& [_, t] : shapes_) SDL_DestroyTexture(t.texture);
    // Null stands for a glyph that could not be rendered; the art cache below marks missing files
    // the same way.
    for (auto& [_, s] : glyphSources_)
        if (s) SDL_FreeSurface(s);
    for (auto& [_, t] : art_)
        if (t) SDL_DestroyTexture(t);
    if (ground_) SDL_DestroyTexture(ground_);
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    if (emoji_) TTF_CloseFont(emoji_);
    IMG_Quit();
    TTF_Quit();
}

// A rectangle that merely touches an edge is off: at a width of 800, one starting at x = 800 is
// skipped, and so is one 10 wide at x = -10.
bool DrawListPainter::OnOutput(const Rect& s) const {
    return s.x < float(width_) && s.y < float(height_) && s.x + s.width > 0 && s.y + s.height > 0;
}

void DrawListPainter::Paint(const std::vector<DrawItem>& items, int width, int height) {
    width_ = width, height_ = height;
    // Raised before anything is drawn, so that whatever this frame uses carries the new stamp.
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    size_t i = 0;
    while (i < items.size() && items[i].kind == DrawItem::Kind::Tile) ++i;
    // The first i items are the unbroken run of tiles at the head of the list; they alone can come
    // from the kept ground picture.
    PaintGround(items, i);
    for (; i < items.size();) {
        const DrawItem& d = items[i];
        if (d.kind == DrawItem::Kind::Tile) {
            // Tiles that come after other items are painted as a run of their own at their place
            // in the list, so they still cover what was drawn before them.
            size_t end = i;
            while (end < items.size() && items[end].kind == DrawItem::Kind::Tile) ++end;
            PaintTiles(items, i, end);
            i = end;
            continue;
        }
        ++i;
        if (!OnOutput(d.screen)) continue;
        SetClip(d);
        switch (d.kind) {
            case DrawItem::Kind::Tile: break;
            case DrawItem::Kind::Sprite: PaintSprite(d); break;
            case DrawItem::Kind::Image: PaintImage(d); break;
            case DrawItem::Kind::Text: PaintText(StripRichText(d.text), d.fontSize, d.screen, d.color, d.backing); break;
        }
    }
    // The last item's clip would otherwise stay set on the renderer and cut whatever is drawn
    // next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {
// What the ground's picture depends on: every tile's key, place and tint, and the output's size.
uint64_t GroundHash(const std::vector<DrawItem>& items, size_t end, int width, int height) {
    uint64_t h = 1469598103934665603ull;
    // Each byte is mixed into the running value, so the order counts as well: the same tiles
    // listed in another order give another hash.
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&width, sizeof width);
    mix(&height, sizeof height);
    for (size_t i = 0; i < end; ++i) {
        const DrawItem& d = items[i];
        mix(d.key.data(), d.key.size());
        // Copied into one array of floats so that their bytes can be hashed in one go. The exact
        // values count, so a camera move of a fraction of a pixel already makes a new ground.
        const float values[] = {d.screen.x, d.screen.y, d.screen.width, d.screen.height,
                                d.color.r,  d.color.g,  d.color.b,     d.color.a};
        mix(values, sizeof values);
    }
    return h;
}
}  // namespace

// The sea and the ground under everything else. A ground that stays as it was (the camera still, as it
// mostly is) is kept as one picture after its second frame and copied whole, instead of being filled
// again span by span.
void DrawListPainter::PaintGround(const std::vector<DrawItem>& items, size_t tiles) {
    const uint64_t hash = GroundHash(items, tiles, width_, height_);
    // Asks for the same hash in two frames running. A moving camera gives a new one each time and
    // so does not pay for filling a picture that would be used once.
    const bool steady = hash == lastGroundHash_;
    lastGroundHash_ = hash;
        if (ground_ && groundHash_ == hash) {
        SDL_RenderCopy(renderer_, ground_, nullptr, nullptr);
        return;
    }
    if (steady && tiles > 0) {
        // A render target has a fixed size, so one made for another output size is replaced.
        if (ground_ && (groundW_ != width_ || groundH_ != height_)) {
            SDL_DestroyTexture(ground_);
            ground_ = nullptr;
        }
        if (!ground_) {
            // In the output's own format its copy is a plain copy of rows, not a conversion per pixel.
            SDL_Window* window = SDL_RenderGetWindow(renderer_);
            Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
            if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
            ground_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
            // The picture is opaque sea and ground and replaces what is below, so no blending is
            // needed.
            if (ground_) SDL_SetTextureBlendMode(ground_, SDL_BLENDMODE_NONE);
            groundW_ = width_, groundH_ = height_;
        }
        // If the texture cannot be made or drawn into, control falls through to painting straight
        // onto the output.
        if (ground_ && SDL_SetRenderTarget(renderer_, ground_) == 0) {
            SDL_SetRenderDrawColor(renderer_, SEA.r, SEA.g, SEA.b, SEA.a);
            SDL_RenderClear(renderer_);
            PaintTiles(items, 0, tiles);
            // Drawing has to go back to the output before the copy, since the picture cannot be
            // the source and the target at once.
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetClipRect(renderer_, nullptr);
            // Set after the tiles are in, so a picture that was not filled is not taken for this
            // ground.
            groundHash_ = hash;
            SDL_RenderCopy(renderer_, ground_, nullptr, nullptr);
            return;
        }
    }
    // Marks the kept picture as out of date. With grounds A, A, B, A the second A fills it, B
    // resets the mark, and the last A is painted directly until it has stood for two frames.
    groundHash_ = 0;
    SDL_SetRenderDrawColor(renderer_, SEA.r, SEA.g, SEA.b, SEA.a);
    SDL_RenderClear(renderer_);
    if (tiles > 0) PaintTiles(items, 0, tiles);
}

void DrawListPainter::SetClip(const DrawItem& d) {
    // SDL keeps a clip until it is changed, so an item without one has to clear that of the item
    // before it.
    if (!d.clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect clip{static_cast<int>(std::floor(d.clip->x)), static_cast<int>(std::floor(FlipY(d.clip->y, d.clip->height))),
                  static_cast<int>(std::ceil(d.clip->width)), static_cast<int>(std::ceil(d.clip->height))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

// The answer is kept per key, null included, so the table is searched once for each key however
// many items and frames use it.
const Picture* DrawListPainter::PictureOf(const std::string& key) {
    if (!hasPictures() || key.empty()) return nullptr;
    auto it = pictureOf_.find(key);
    if (it == pictureOf_.end()) it = pictureOf_.emplace(key, pictures_.Find(key)).first;
    return it->second;
}

// Gives the picture for the state of the animator's layer 0, for sprites whose own picture is of
// the kind "character". In other cases the result is null and PaintSprite draws no badge.
const Picture* DrawListPainter::PoseOf(const DrawItem& d) {
    if (d.kind != DrawItem::Kind::Sprite || !d.object) return nullptr;
    const Picture* own = PictureOf(d.key);
    if (!own || own->kind != "character") return nullptr;
    const auto* animator = d.object->GetComponentInParent<engine::Animator>(true);
    return animator ? pictures_.Pose(animator->currentState(0)) : nullptr;
}

// Rim colours apply to keys that the table gives a shore; other tiles keep their own colour even
// at the edge. A key without a ground colour falls back to the placeholder's.
Rgba DrawListPainter::GroundColor(const std::string& key, Rim rim) const {
    if (!hasPictures()) return PlaceholderColor(key);
    if (rim != Rim::Inland && pictures_.ShoreOf(key)) return rim == Rim::Shore ? pictures_.shore() : pictures_.beach();
    if (auto c = pictures_.Ground(key)) return *c;
    return PlaceholderColor(key);
}

// The island's rim reads as its shore: a cell with a side that no tile of any layer borders. Cells are
// found on the diamonds' lattice, half a cell apart, so the camera's pan and zoom do not matter.
void DrawListPainter::PaintTiles(const std::vector<DrawItem>& items, size_t begin, size_t end) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool pictures = hasPictures();
    // The first tile is the lattice's origin and its size the measure for all, so the range must
    // not be empty; both callers see to that.
    const Rect& first = items[begin].screen;
    // The lower bound keeps the divisions below finite for a tile of no size.
    const float halfW = std::max(first.width / 2, 1e-3f), halfH = std::max(first.height / 2, 1e-3f);
    const float x0 = first.x + first.width / 2, y0 = first.y + first.height / 2;
    auto cellOf = [&](const Rect& r) {
        // With tiles of 64 by 32, a centre 32 right and 16 up from the first one's is cell (1, 1),
        // and one 64 right is (2, 0). Rounding absorbs small errors in the positions.
        long i = std::lround((r.x + r.width / 2 - x0) / halfW), j = std::lround((r.y + r.height / 2 - y0) / halfH);
        return std::pair<long, long>{i, j};
    };
    // The second number goes through 32 unsigned bits, so a negative one does not spill into the
    // half that holds the first.
    auto packed = [](long i, long j) { return int64_t(i) << 32 ^ int64_t(uint32_t(j)); };
    if (pictures) {
        lattice_.clear();
        for (size_t k = begin; k < end; ++k) {
            auto [i, j] = cellOf(items[k].screen);
            lattice_.push_back(packed(i, j));
        }
        // The lookups are binary searches, up to twelve for a tile, and need the cells in order.
        std::sort(lattice_.begin(), lattice_.end());
    }
    auto has = [&](long i, long j) { return std::binary_search(lattice_.begin(), lattice_.end(), packed(i, j)); };
    for (size_t k = begin; k < end; ++k) {
        const DrawItem& d = items[k];
        // Skipped after the lattice is built: tiles beyond the output still count as neighbours,
        // or the screen's edge would look like a shore.
        if (!OnOutput(d.screen)) continue;
        if (!pictures) {
            PaintTile(d, PlaceholderColor(d.key));
            continue;
        }
        auto [i, j] = cellOf(d.screen);
        // The water's edge on the outermost cells, a beach on the ring inside it.
        const bool shore = !has(i - 1, j - 1) || !has(i + 1, j - 1) || !has(i - 1, j + 1) || !has(i + 1, j + 1);
        // Tests the eight cells two steps out, four across the corners and four straight. One of
        // them missing means that the open water is one ring away.
        const bool beach = !shore && (!has(i - 2, j - 2) || !has(i + 2, j - 2) || !has(i - 2, j + 2) ||
                                      !has(i + 2, j + 2) || !has(i - 2, j) || !has(i + 2, j) || !has(i, j - 2) ||
                                      !has(i, j + 2));
        Rgba c = GroundColor(d.key, shore ? Rim::Shore : beach ? Rim::Beach : Rim::Inland);
        // Every other row a shade darker, so the cells still read as a grid.
        if (j % 2 != 0) c = {uint8_t(c.r * 15 / 16), uint8_t(c.g * 15 / 16), uint8_t(c.b * 15 / 16), c.a};
        PaintTile(d, c);
    }
    // The tiles so far are merely collected; without this, items drawn next would end up under the
    // ground.
    FlushSpans();
}

// A diamond is its rows: one span each, the rim's pixel at both ends. Spans of one colour are filled
// in one call after the whole ground is laid out, opaque where the tint is, which the software
// renderer fills as fast as it clears.
void DrawListPainter::PaintTile(const DrawItem& d, Rgba base) {
    const Rect& s = d.screen;
    const SDL_Color c = Tinted(base, d.color);
    // The rim is the fill at three quarters of its brightness, with the same opacity.
    const SDL_Color rim{uint8_t(c.r * 3 / 4), uint8_t(c.g * 3 / 4), uint8_t(c.b * 3 / 4), c.a};
    // Both buckets first: a new one may move the others.
    const size_t fillAt = SpanBucket(c), edgeAt = s.width >= 12 ? SpanBucket(rim) : spans_.size();
    std::vector<SDL_Rect>& fill = spans_[fillAt].second;
    // Tiles narrower than 12 pixels get no rim; the index one past the end stands for that.
    std::vector<SDL_Rect>* edge = edgeAt < spans_.size() ? &spans_[edgeAt].second : nullptr;
    const float top = FlipY(s.y, s.height), cx = s.x + s.width / 2;
    const int y0 = int(std::lround(top)), rows = std::max(1, int(std::lround(s.height)));
    for (int r = 0; r < rows; ++r) {
        const int y = y0 + r;
        if (y < 0 || y >= height_) continue;
        // How far the middle of the row lies from the diamond's middle, from -1 to 1. For a tile
        // 16 wide and 4 rows high, row 0 gives -0.75 and a span of 4 pixels, row 1 gives -0.25 and
        // a span of 12.
        const float along = (float(r) + 0.5f) / float(rows) * 2 - 1;
        const float half = (1 - std::fabs(along)) * s.width / 2;
        const int x0 = int(std::lround(cx - half)), x1 = int(std::lround(cx + half));
        if (x1 <= x0) continue;
        if (!edge) {
            fill.push_back({x0, y, x1 - x0, 1});
            continue;
        }
        edge->push_back({x0, y, 1, 1});
        // The fill leaves out both end pixels, and a span of one pixel gets a single edge, so a
        // see-through tile does not darken where two rectangles would overlap.
        if (x1 - x0 > 2) fill.push_back({x0 + 1, y, x1 - x0 - 2, 1});
        if (x1 - x0 > 1) edge->push_back({x1 - 1, y, 1, 1});
    }
}

// Returns an index, not a reference, because adding a bucket may move the vector's storage. A
// plain search is enough while the colours are few.
size_t DrawListPainter::SpanBucket(SDL_Color c) {
    const uint32_t key = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
    for (size_t i = 0; i < spans_.size(); ++i)
        if (spans_[i].first == key) return i;
    spans_.emplace_back(key, std::vector<SDL_Rect>{});
    return spans_.size() - 1;
}

void DrawListPainter::FlushSpans() {
    for (auto& [colour, rects] : spans_) {
        if (rects.empty()) continue;
        // The key's lowest byte is the alpha, as SpanBucket packed it.
        const uint8_t a = uint8_t(colour);
        SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), a);
        SDL_RenderFillRects(renderer_, rects.data(), int(rects.size()));
        // Empties the bucket but keeps its memory for the next ground.
        rects.clear();
    }
    // Fading tiles bring colours of their own: keep the buckets few.
    if (spans_.size() > 64) spans_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void DrawListPainter::PaintSprite(const DrawItem& d) {
    const Rect& s = d.screen;
    SDL_FRect box{s.x, FlipY(s.y, s.height), s.width, s.height};
    if (SDL_Texture* art = Art(d.key)) {
        // These settings stay on the shared texture, so they are set before each copy; otherwise
        // the last item's tint would show here.
        SDL_SetTextureColorMod(art, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
        SDL_SetTextureAlphaMod(art, Channel(d.color.a));
        SDL_RenderCopyExF(renderer_, art, nullptr, &box, 0, nullptr, d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    if (const Picture* p = PictureOf(d.key)) {
        PaintPicture(d, *p, box, false);
        // What the character is doing, held up at its shoulder on a plate of its own.
        if (const Picture* pose = PoseOf(d)) {
            // For a box of 100 by 200 at x = 0 the badge is 50 wide and starts at x = 55, or at -5
            // when the character is flipped, so it sticks out by a tenth of its size on the side
            // it is held.
            const float side = std::min(box.w, box.h) * 0.5f;
            const SDL_FRect badge{d.flipX ? box.x - side * 0.1f : box.x + box.w - side * 0.9f, box.y + box.h * 0.2f, side, side};
            PaintPicture(d, *pose, badge, true);
        }
        return;
    }
    SDL_Color c = Tinted(PlaceholderColor(d.key), d.color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &box);
    SDL_SetRenderDrawColor(renderer_, c.r / 2, c.g / 2, c.b / 2, c.a);
    SDL_RenderDrawRectF(renderer_, &box);
    // Smaller boxes have no room for readable words and stay plain.
    if (s.height >= 20 && s.width >= 24) PaintText(PlaceholderLabel(d.key), 12, s, {1, 1, 1, d.color.a});
}

void DrawListPainter::PaintImage(const DrawItem& d) {
    Rect s = d.screen;
    // A filled picture (bars, clocks) shows the filled share, from the left.
    s.width *= std::clamp(d.fill, 0.f, 1.f);
    // An empty bar has nothing to draw: 200 wide at a fill of 0.25 leaves 50, at 0 nothing.
    if (s.width <= 0 || s.height <= 0) return;
    SDL_FRect box{s.x, FlipY(s.y, s.height), s.width, s.height};
    // An image without a key is a plain rectangle in the item's own colour, not a missing picture.
    if (d.key.empty()) {
        SDL_Color c = Plain(d.color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &box);
        return;
    }
    if (SDL_Texture* art = Art(d.key)) {
        SDL_SetTextureColorMod(art, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
        SDL_SetTextureAlphaMod(art, Channel(d.color.a));
        SDL_RenderCopyF(renderer_, art, nullptr, &box);
        return;
    }
    if (const Picture* p = PictureOf(d.key)) {
        PaintPicture(d, *p, box, true);
        return;
    }
    // A round icon inside the rectangle.
    SDL_Color c = Tinted(PlaceholderColor(d.key), d.color);
    constexpr int SEGMENTS = 20;
    float cx = box.x + box.w / 2, cy = box.y + box.h / 2, rx = box.w / 2, ry = box.h / 2;
    SDL_Vertex v[SEGMENTS + 1];
    int idx[SEGMENTS * 3];
    v[0] = Vertex(cx, cy, c);
    for (int i = 0; i < SEGMENTS; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / SEGMENTS;
        v[i + 1] = Vertex(cx + rx * std::cos(a), cy + ry * std::sin(a), c);
        // A fan around vertex 0 with the rim on 1 to 20. The remainder closes the circle: the last
        // triangle, i = 19, joins vertex 20 to vertex 1.
        idx[i * 3] = 0, idx[i * 3 + 1] = i + 1, idx[i * 3 + 2] = (i + 1) % SEGMENTS + 1;
    }
    SDL_RenderGeometry(renderer_, nullptr, v, SEGMENTS + 1, idx, SEGMENTS * 3);
}

void DrawListPainter::PaintPicture(const DrawItem& d, const Picture& p, const SDL_FRect& box, bool ui) {
    // Takes null, so a glyph the font lacks leaves its plate or shadow standing alone. Position is
    // rounded to whole pixels and the texture is drawn at its own size, which keeps it sharp.
    auto copy = [&](const TextTexture* t, float x, float y, SDL_Color c, bool flip) {
        if (!t) return;
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
        SDL_Rect at{int(std::lround(x)), int(std::lround(y)), t->w, t->h};
        if (flip) SDL_RenderCopyEx(renderer_, t->texture, nullptr, &at, 0, nullptr, SDL_FLIP_HORIZONTAL);
        else SDL_RenderCopy(renderer_, t->texture, nullptr, &at);
    };
    // The plate takes the picture's tint and the item's, the glyph the item's alone, so the emoji
    // keeps its own colours.
    const SDL_Color tint = Tinted(p.tint, d.color), glyphTint = Plain(d.color);
    const float side = std::min(box.w, box.h);
    // Places the glyph by the middle of its width and its lower edge, so each style below merely
    // says where it stands.
    auto glyph = [&](float height, float centreX, float bottom) {
        const TextTexture* g = Glyph(p.glyph, std::max(4, int(std::lround(height))));
        if (g) copy(g, centreX - float(g->w) / 2, bottom - float(g->h), glyphTint, d.flipX);
    };
    const float cx = box.x + box.w / 2, bottom = box.y + box.h;
    PictureStyle style = p.style;
    // A picture the table does not know that is larger than an icon is a panel: a plain plate.
    if (ui && !p.listed && box.w > 160 && box.h > 160) {
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &box);
        return;
    }
    // In the interface blocks and stands become icons on a disc, while flat pictures stay without
    // one. The pose badge comes this way too and so gets its plate.
    if (ui && style != PictureStyle::Flat) style = PictureStyle::Icon;
    switch (style) {
        case PictureStyle::Block: {
            // The block fills the footprint's lower part; the glyph stands on it.
            const float blockH = box.h * 0.42f;
            SDL_FRect block{box.x + box.w * 0.06f, bottom - blockH, box.w * 0.88f, blockH};
            SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(renderer_, &block);
            SDL_FRect roof{block.x, block.y, block.w, std::max(2.f, blockH * 0.18f)};
            SDL_SetRenderDrawColor(renderer_, tint.r * 3 / 4, tint.g * 3 / 4, tint.b * 3 / 4, tint.a);
            SDL_RenderFillRectF(renderer_, &roof);
            SDL_RenderDrawRectF(renderer_, &block);
            // The glyph's foot lies 0.3 of the block's height above the bottom, inside the block:
            // for a box 100 high the block is 42 high and the glyph starts 12.6 up.
            glyph(std::min(box.w * 0.9f, box.h * 0.7f) * p.scale, cx, bottom - blockH * 0.3f);
            break;
        }
        case PictureStyle::Stand: {
            const int sw = std::max(2, int(box.w * 0.8f)), sh = std::max(2, int(box.h * 0.16f));
            copy(Shape(SHAPE_SHADOW, sw, sh), cx - float(sw) / 2, bottom - float(sh), {0, 0, 0, Channel(d.color.a * 0.5f)}, false);
            glyph(side * p.scale, cx, bottom - float(sh) * 0.4f);
            break;
        }
        case PictureStyle::Icon: {
            const int plate = std::max(2, int(std::lround(side)));
            copy(Shape(SHAPE_DISC, plate, plate), cx - float(plate) / 2, box.y + (box.h - float(plate)) / 2, tint, false);
            // Centres the glyph upright: with a box 40 high and a glyph 32 high, the lower edge is
            // at (40 + 32) / 2 = 36, which leaves 4 above and below.
            glyph(side * p.scale, cx, box.y + (box.h + side * p.scale) / 2);
            break;
        }
        case PictureStyle::Flat: glyph(side * p.scale, cx, box.y + (box.h + side * p.scale) / 2); break;
    }
}

void DrawListPainter::PaintText(const std::string& text, float fontSize, const Rect& s, engine::Color color,
                                std::optional<engine::Color> backing) {
    if (text.empty() || !hasFont()) return;
    int px = std::clamp(static_cast<int>(std::lround(fontSize)), 6, 200);
    // Colour and opacity are rendered into the text and belong to its cache key, so a fading label
    // makes a texture for each step of its alpha.
    uint32_t rgba = uint32_t(Channel(color.r)) << 24 | uint32_t(Channel(color.g)) << 16 |
                    uint32_t(Channel(color.b)) << 8 | Channel(color.a);
    const TextTexture* t = Text(text, px, rgba, std::max(1, static_cast<int>(s.width)));
    if (!t) return;
    // Centred in its rectangle, as the HUD's labels are.
    SDL_FRect box{s.x + (s.width - t->w) / 2, FlipY(s.y, s.height) + (s.height - t->h) / 2, float(t->w), float(t->h)};
    if (backing) {
        // The band hugs the words, a little wider than they are.
        const float pad = std::max(2.f, float(px) * 0.25f);
        const SDL_FRect band{box.x - pad, box.y, box.w + 2 * pad, box.h};
        const SDL_Color c = Plain(*backing);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &band);
    }
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &box);
}

void DrawListPainter::PaintOverlay(const std::string& text) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    const TextTexture* t = hasFont() ? Text(text, 14, 0xffffffffu, 4000) : nullptr;
    // Leaves 6 pixels at the sides and 4 above and below the words. Without a font the band is
    // still drawn, at a fixed size.
    SDL_FRect band{0, 0, t ? float(t->w + 12) : 200.f, t ? float(t->h + 8) : 24.f};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
    SDL_RenderFillRectF(renderer_, &band);
    if (t) {
        SDL_FRect box{6, 4, float(t->w), float(t->h)};
        SDL_RenderCopyF(renderer_, t->texture, nullptr, &box);
    }
}

TTF_Font* DrawListPainter::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!f) engine::Log::Warn("DrawListPainter", std::string("font failed: ") + TTF_GetError());
    // A failure is stored as null, so a size that cannot be opened is logged once and not tried
    // again.
    return fonts_[pixelSize] = f;
}

// Returns a pointer into the cache, to be used within the frame: a later frame's clean-up may free
// the texture. Null means that nothing could be rendered; this is not stored, so the next draw
// tries again.
const DrawListPainter::TextTexture* DrawListPainter::Text(const std::string& text, int px, uint32_t rgba, int wrap) {
    auto key = std::make_tuple(text, px, rgba, wrap);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.usedInFrame = frame_;
        return &it->second;
    }
    if (texts_.size() >= MAX_CACHED_TEXTS) DropUnused(texts_, frame_);
    TTF_Font* font = Font(px);
    if (!font) return nullptr;
    SDL_Color c{uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    TextTexture t{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, frame_};
    // Freed before the texture is checked, so the early return below leaves nothing behind.
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    // Counts real renderings; the cache hits above return before it.
    ++textsRendered_;
    return &texts_.emplace(std::move(key), t).first->second;
}

SDL_Texture* DrawListPainter::Art(const std::string& key) {
    auto it = art_.find(key);
    if (it != art_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    std::string file = ArtFileFor(key);
    if (std::error_code ec; !file.empty() && !artRoot_.empty() && std::filesystem::is_regular_file(artRoot_ / file, ec)) {
        texture = IMG_LoadTexture(renderer_, (artRoot_ / file).c_str());
        if (!texture) engine::Log::Warn("DrawListPainter", "unreadable picture " + file + ": " + IMG_GetError());
    }
    // Missing and unreadable files are kept as null too: the disk is asked once for each key, and
    // a file added later is not noticed while this painter lives.
    return art_[key] = texture;
}

namespace {
// The first code point of a UTF-8 text; 0 when it is not well formed.
uint32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    // The lead byte's top bits tell the length: 0 for one byte, 110 for two, 1110 for three, 11110
    // for four. Anything else, such as a continuation byte, gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    // The shift leaves the lead byte's payload bits. For the bytes E2 98 80 it keeps 2, and the
    // loop adds six bits from each of the others: 0x98, then 0x2600.
    uint32_t cp = n == 1 ? c : c & (0x7f >> n);
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) >> 6) != 2) return 0;
        cp = cp << 6 | (b(i) & 0x3f);
    }
    return cp;
}

// Smooth downscaling: halve while the picture is more than twice the wanted size, then stretch.
SDL_Surface* Scaled(SDL_Surface* source, int w, int h) {
    SDL_Surface* from = source;
    // From 136 to 30 it halves to 68 and then 34, and stretches the last bit. One linear stretch
    // over the whole way would skip source pixels and look rough.
    while (from->w >= 2 * w && from->h >= 2 * h) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, from->w / 2, from->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
        // With no memory for a half, the final stretch starts from the size reached so far.
        if (!half) break;
        SDL_SoftStretchLinear(from, nullptr, half, nullptr);
        if (from != source) SDL_FreeSurface(from);
        from = half;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_SoftStretchLinear(from, nullptr, out, nullptr);
    if (from != source) SDL_FreeSurface(from);
    return out;
}
}  // namespace

// Works in two stages: one full-size surface per glyph, rendered once and kept, and from it one
// scaled texture per size, which a full cache may drop and make again.
const DrawListPainter::TextTexture* DrawListPainter::Glyph(const std::string& glyph, int side) {
    auto key = std::make_tuple(glyph, side);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        it->second.usedInFrame = frame_;
        return &it->second;
    }
    auto src = glyphSources_.find(glyph);
    if (src == glyphSources_.end()) {
        SDL_Surface* surface = nullptr;
        const uint32_t cp = FirstCodePoint(glyph);
        if (emoji_ && cp && TTF_GlyphIsProvided32(emoji_, cp)) {
            if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(emoji_, glyph.c_str(), SDL_Color{255, 255, 255, 255})) {
                // Brought to the format that Scaled uses for its own surfaces, since the stretch
                // needs both sides alike.
                surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(rendered);
            }
        }
        if (!surface) engine::Log::Warn("DrawListPainter", "the emoji font has no picture \"" + glyph + "\"");
        // Null is stored as well, so a glyph the font lacks is logged once and then skipped.
        src = glyphSources_.emplace(glyph, surface).first;
    }
    if (!src->second) return nullptr;
    if (glyphs_.size() >= MAX_CACHED_TEXTS) DropUnused(glyphs_, frame_);
    SDL_Surface* source = src->second;
    // The height is given and the width follows the picture's proportions: a source of 136 by 128
    // at a height of 32 becomes 34 wide.
    const int h = std::clamp(side, 1, 1024), w = std::max(1, int(std::lround(double(source->w) * h / source->h)));
    SDL_Surface* scaled = Scaled(source, w, h);
    if (!scaled) return nullptr;
    TextTexture t{SDL_CreateTextureFromSurface(renderer_, scaled), w, h, frame_};
    SDL_FreeSurface(scaled);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &glyphs_.emplace(std::move(key), t).first->second;
}

// Draws the shape in white and grey with its outline in the alpha, so one texture serves every
// tint through the colour set at the copy.
const DrawListPainter::TextTexture* DrawListPainter::Shape(int shape, int w, int h) {
    // Clamped before the key is made, so sizes beyond the limits share one texture.
    w = std::clamp(w, 1, 4096), h = std::clamp(h, 1, 4096);
    auto key = std::make_tuple(shape, w, h);
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        it->second.usedInFrame = frame_;
        return &it->second;
    }
    if (shapes_.size() >= MAX_CACHED_TEXTS) DropUnused(shapes_, frame_);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const float rx = float(w) / 2, ry = float(h) / 2;
    // Distance from the middle in the shape's own measure: 1 on its outline.
    const float edge = 1.5f / std::max(1.f, std::min(rx, ry));
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may be more than four times the width, so rows are stepped in
        // bytes before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const float dx = (float(x) + 0.5f - rx) / rx, dy = (float(y) + 0.5f - ry) / ry;
            uint8_t value = 255;
            float alpha = 1;
            switch (shape) {
                case SHAPE_DISC: {
                    const float r = std::sqrt(dx * dx + dy * dy);
                    alpha = std::clamp((1 - r) / edge, 0.f, 1.f);
                    if (r > 1 - 2 * edge) value = 190;
                    break;
                }
                default: {  // the soft shadow
                    // The square of the distance is used as it is, which keeps the middle dark and
                    // fades towards the rim: halfway out the alpha is still 0.75.
                    const float r = dx * dx + dy * dy;
                    alpha = std::clamp(1 - r, 0.f, 1.f);
                    break;
                }
            }
            row[x] = uint32_t(Channel(alpha)) << 24 | uint32_t(value) << 16 | uint32_t(value) << 8 | value;
        }
    }
    TextTexture t{SDL_CreateTextureFromSurface(renderer_, surface), w, h, frame_};
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &shapes_.emplace(key, t).first->second;
}

}  // namespace isle::window

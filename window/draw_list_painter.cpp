#include "window/draw_list_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "window/placeholder_art.h"

namespace isle::window {

using engine::DrawItem;
using engine::Rect;

namespace {
constexpr size_t MAX_CACHED_TEXTS = 1024;
constexpr Rgba SEA{38, 92, 140, 255};

uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
// The placeholder colour under the engine's tint.
SDL_Color Tinted(Rgba base, engine::Color tint) {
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

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, std::filesystem::path artRoot, std::filesystem::path fontFile)
    : renderer_(renderer), artRoot_(std::move(artRoot)) {
    if (TTF_Init() != 0) {
        engine::Log::Warn("DrawListPainter", std::string("text is off: ") + TTF_GetError());
    } else if (std::error_code ec; std::filesystem::exists(fontFile, ec)) {
        fontFile_ = std::move(fontFile);
    } else {
        engine::Log::Warn("DrawListPainter", "text is off: no font at " + fontFile.string());
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DrawListPainter::~DrawListPainter() {
    for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [_, t] : art_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    IMG_Quit();
    TTF_Quit();
}

void DrawListPainter::Paint(const std::vector<DrawItem>& items, int width, int height) {
    width_ = width, height_ = height;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, SEA.r, SEA.g, SEA.b, SEA.a);
    SDL_RenderClear(renderer_);
    for (const DrawItem& d : items) {
        SetClip(d);
        switch (d.kind) {
            case DrawItem::Kind::Tile: PaintTile(d); break;
            case DrawItem::Kind::Sprite: PaintSprite(d); break;
            case DrawItem::Kind::Image: PaintImage(d); break;
            case DrawItem::Kind::Text: PaintText(StripRichText(d.text), d.fontSize, d.screen, d.color); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawListPainter::SetClip(const DrawItem& d) {
    if (!d.clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect clip{static_cast<int>(std::floor(d.clip->x)), static_cast<int>(std::floor(FlipY(d.clip->y, d.clip->height))),
                  static_cast<int>(std::ceil(d.clip->width)), static_cast<int>(std::ceil(d.clip->height))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void DrawListPainter::PaintTile(const DrawItem& d) {
    const Rect& s = d.screen;
    float top = FlipY(s.y, s.height);
    SDL_Color c = Tinted(PlaceholderColor(d.key), d.color);
    SDL_Vertex v[4] = {Vertex(s.x + s.width / 2, top, c), Vertex(s.x + s.width, top + s.height / 2, c),
                       Vertex(s.x + s.width / 2, top + s.height, c), Vertex(s.x, top + s.height / 2, c)};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
    // A darker rim, so cells of one kind still read as a grid.
    if (s.width >= 12) {
        SDL_FPoint rim[5] = {{v[0].position}, {v[1].position}, {v[2].position}, {v[3].position}, {v[0].position}};
        SDL_SetRenderDrawColor(renderer_, c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4, c.a);
        SDL_RenderDrawLinesF(renderer_, rim, 5);
    }
}

void DrawListPainter::PaintSprite(const DrawItem& d) {
    const Rect& s = d.screen;
    SDL_FRect box{s.x, FlipY(s.y, s.height), s.width, s.height};
    if (SDL_Texture* art = Art(d.key)) {
        SDL_SetTextureColorMod(art, Channel(d.color.r), Channel(d.color.g), Channel(d.color.b));
        SDL_SetTextureAlphaMod(art, Channel(d.color.a));
        SDL_RenderCopyExF(renderer_, art, nullptr, &box, 0, nullptr, d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    SDL_Color c = Tinted(PlaceholderColor(d.key), d.color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &box);
    SDL_SetRenderDrawColor(renderer_, c.r / 2, c.g / 2, c.b / 2, c.a);
    SDL_RenderDrawRectF(renderer_, &box);
    if (s.height >= 20 && s.width >= 24) PaintText(PlaceholderLabel(d.key), 12, s, {1, 1, 1, d.color.a});
}

void DrawListPainter::PaintImage(const DrawItem& d) {
    Rect s = d.screen;
    // A filled picture (bars, clocks) shows the filled share, from the left.
    s.width *= std::clamp(d.fill, 0.f, 1.f);
    if (s.width <= 0 || s.height <= 0) return;
    SDL_FRect box{s.x, FlipY(s.y, s.height), s.width, s.height};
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
        idx[i * 3] = 0, idx[i * 3 + 1] = i + 1, idx[i * 3 + 2] = (i + 1) % SEGMENTS + 1;
    }
    SDL_RenderGeometry(renderer_, nullptr, v, SEGMENTS + 1, idx, SEGMENTS * 3);
}

void DrawListPainter::PaintText(const std::string& text, float fontSize, const Rect& s, engine::Color color) {
    if (text.empty() || !hasFont()) return;
    int px = std::clamp(static_cast<int>(std::lround(fontSize)), 6, 200);
    uint32_t rgba = uint32_t(Channel(color.r)) << 24 | uint32_t(Channel(color.g)) << 16 |
                    uint32_t(Channel(color.b)) << 8 | Channel(color.a);
    const TextTexture* t = Text(text, px, rgba, std::max(1, static_cast<int>(s.width)));
    if (!t) return;
    // Centred in its rectangle, as the HUD's labels are.
    SDL_FRect box{s.x + (s.width - t->w) / 2, FlipY(s.y, s.height) + (s.height - t->h) / 2, float(t->w), float(t->h)};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &box);
}

void DrawListPainter::PaintOverlay(const std::string& text) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    const TextTexture* t = hasFont() ? Text(text, 14, 0xffffffffu, 4000) : nullptr;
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
    return fonts_[pixelSize] = f;
}

const DrawListPainter::TextTexture* DrawListPainter::Text(const std::string& text, int px, uint32_t rgba, int wrap) {
    auto key = std::make_tuple(text, px, rgba, wrap);
    if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
    if (texts_.size() >= MAX_CACHED_TEXTS) {
        for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
        texts_.clear();
    }
    TTF_Font* font = Font(px);
    if (!font) return nullptr;
    SDL_Color c{uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, static_cast<Uint32>(wrap));
    if (!surface) return nullptr;
    TextTexture t{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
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
    return art_[key] = texture;
}

}  // namespace isle::window

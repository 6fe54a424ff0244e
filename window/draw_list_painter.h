// Paints a frame's draw list with an SDL renderer: diamonds for tiles, boxes for world sprites, round
// icons for UI pictures, PNG art where the content folder has it, and text with DejaVu Sans.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace isle::window {

class DrawListPainter {
public:
    // `artRoot` holds optional "<key>.png" pictures; `fontFile` the text face.
    DrawListPainter(SDL_Renderer* renderer, std::filesystem::path artRoot,
                    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Clears to the sea colour and paints the items back to front on a `width` x `height` output.
    void Paint(const std::vector<engine::DrawItem>& items, int width, int height);
    // A line of text on a dark band at the top-left corner (the frame-time overlay).
    void PaintOverlay(const std::string& text);

    bool hasFont() const { return !fontFile_.empty(); }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    void PaintTile(const engine::DrawItem& d);
    void PaintSprite(const engine::DrawItem& d);
    void PaintImage(const engine::DrawItem& d);
    void PaintText(const std::string& text, float fontSize, const engine::Rect& box, engine::Color color);
    SDL_Texture* Art(const std::string& key);
    TTF_Font* Font(int pixelSize);
    const TextTexture* Text(const std::string& text, int pixelSize, uint32_t rgba, int wrapWidth);
    void SetClip(const engine::DrawItem& d);
    // Screen rectangles from the lower-left, as the engine has them, to SDL's top-left pixels.
    float FlipY(float y, float h) const { return static_cast<float>(height_) - y - h; }

    SDL_Renderer* renderer_;
    std::filesystem::path artRoot_;
    std::filesystem::path fontFile_;
    int width_ = 0, height_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, uint32_t, int>, TextTexture> texts_;
    std::map<std::string, SDL_Texture*> art_;  // null: no picture for the key
};

}  // namespace isle::window

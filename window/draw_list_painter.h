// Paints a frame's draw list with an SDL renderer: ground diamonds coloured by what they are, and for
// every sprite and UI picture the glyph its picture table names, from the colour emoji font. PNG art
// where the content folder has it wins; without the emoji font (or a table) each key is a placeholder
// box or disc. Text is DejaVu Sans. Glyphs, plates and labels are rendered once per size and reused,
// the ground is filled row by row in one call per colour, and only what lies on the output is drawn.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw_list.h"
#include "window/picture_table.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace isle::window {

class DrawListPainter {
public:
    static constexpr const char* TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr int EMOJI_SIZE = 109;  // the font's one bitmap size

    // `artRoot` holds optional "<key>.png" pictures; `pictures` the glyph of each key, drawn from
    // `emojiFile`; `fontFile` the text face.
    DrawListPainter(SDL_Renderer* renderer, std::filesystem::path artRoot, PictureTable pictures = {},
                    std::filesystem::path emojiFile = EMOJI_FONT, std::filesystem::path fontFile = TEXT_FONT);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Clears to the sea colour and paints the items back to front on a `width` x `height` output.
    void Paint(const std::vector<engine::DrawItem>& items, int width, int height);
    // A line of text on a dark band at the top-left corner (the frame-time overlay).
    void PaintOverlay(const std::string& text);

    bool hasFont() const { return !fontFile_.empty(); }
    // Texts rendered into textures so far; a label that stays the same is rendered once.
    size_t textsRendered() const { return textsRendered_; }
    // Pictures are drawn from the table (else placeholders).
    bool hasPictures() const { return emoji_ != nullptr && !pictures_.empty(); }
    // The picture a key is drawn with; null when placeholders stand in.
    const Picture* PictureOf(const std::string& key);
    // The pose picture a character's sprite is drawn with beside its own: its animator's state's; null
    // for any other sprite, or a state without one.
    const Picture* PoseOf(const engine::DrawItem& d);
    // Where a ground cell lies: on the island's outermost ring, the one inside it, or further in.
    enum class Rim { Shore, Beach, Inland };
    // The colour a ground tile of `key` is drawn in.
    Rgba GroundColor(const std::string& key, Rim rim) const;

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t usedInFrame = 0;
    };
    void PaintGround(const std::vector<engine::DrawItem>& items, size_t tiles);
    void PaintTiles(const std::vector<engine::DrawItem>& items, size_t begin, size_t end);
    void PaintTile(const engine::DrawItem& d, Rgba color);
    size_t SpanBucket(SDL_Color colour);
    void FlushSpans();
    void PaintPicture(const engine::DrawItem& d, const Picture& p, const SDL_FRect& box, bool ui);
    // The glyph rendered `side` pixels high (its own shape kept); null when the font lacks it.
    const TextTexture* Glyph(const std::string& glyph, int side);
    // White shapes, tinted per use, one texture per size.
    const TextTexture* Shape(int shape, int w, int h);
    void PaintSprite(const engine::DrawItem& d);
    void PaintImage(const engine::DrawItem& d);
    void PaintText(const std::string& text, float fontSize, const engine::Rect& box, engine::Color color,
                   std::optional<engine::Color> backing = std::nullopt);
    SDL_Texture* Art(const std::string& key);
    TTF_Font* Font(int pixelSize);
    const TextTexture* Text(const std::string& text, int pixelSize, uint32_t rgba, int wrapWidth);
    void SetClip(const engine::DrawItem& d);
    bool OnOutput(const engine::Rect& screen) const;
    static constexpr int SHAPE_DISC = 1, SHAPE_SHADOW = 2;
    // Screen rectangles from the lower-left, as the engine has them, to SDL's top-left pixels.
    float FlipY(float y, float h) const { return static_cast<float>(height_) - y - h; }

    SDL_Renderer* renderer_;
    std::filesystem::path artRoot_;
    std::filesystem::path fontFile_;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;  // paints so far: what a cache entry was last drawn in
    // The sea and ground of a still camera, and what they were drawn from (0: not kept).
    SDL_Texture* ground_ = nullptr;
    int groundW_ = 0, groundH_ = 0;
    uint64_t groundHash_ = 0, lastGroundHash_ = 0;
    size_t textsRendered_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, uint32_t, int>, TextTexture> texts_;
    std::map<std::string, SDL_Texture*> art_;  // null: no picture for the key
    PictureTable pictures_;
    TTF_Font* emoji_ = nullptr;
    std::map<std::string, const Picture*, std::less<>> pictureOf_;
    std::map<std::tuple<std::string, int>, TextTexture> glyphs_;
    std::map<std::tuple<int, int, int>, TextTexture> shapes_;
    std::map<std::string, SDL_Surface*, std::less<>> glyphSources_;  // null: not in the font
    // Per frame: the ground cells on the diamonds' lattice, sorted.
    std::vector<int64_t> lattice_;
    std::vector<std::pair<uint32_t, std::vector<SDL_Rect>>> spans_;  // by colour, reused
};

}  // namespace isle::window

// What one frame shows, back to front: the tile layers' diamonds, the world sprites in sorting order,
// then the UI canvases. The window front-end draws it; tests read it without a window.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace isle::engine {

class GameObject;
class Runtime;

// The sorting layers from back to front, per runtime. A name not listed sorts as "Default".
class SortingLayers {
public:
    std::vector<std::string> names{"Background", "Default", "Midground", "Foreground", "UI"};
    static SortingLayers& Current();
    int IndexOf(const std::string& name) const;
};

struct DrawItem {
    enum class Kind { Tile, Sprite, Image, Text };
    Kind kind = Kind::Sprite;
    std::string key;   // sprite or tile picture key; empty for a plain image
    std::string text;  // Text only
    float fontSize = 0;  // screen pixels
    Rect screen;       // pixels from the lower-left corner
    Color color;       // tint and group alpha applied
    float fill = 1;
    bool flipX = false;
    std::optional<Rect> clip;  // screen rectangle of the masks above a UI graphic
    std::optional<Color> backing;  // Text only: the band drawn behind the words
    const GameObject* object = nullptr;  // valid for the frame it was collected in
};

// The isometric draw order of world sprites: smaller is drawn in front.
inline float RenderOrder(Vec3 position) {
    return position.y - 0.01f * position.x;
}

// Holds its buffers from frame to frame, so a steady scene collects without allocating.
class DrawList {
public:
    DrawList();
    ~DrawList();
    // Collects and sorts what the main camera and the canvases show now; valid until the next call.
    const std::vector<DrawItem>& Collect(Runtime& rt);
    const std::vector<DrawItem>& items() const { return items_; }

    struct Buffers;

private:
    std::vector<DrawItem> items_;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace isle::engine

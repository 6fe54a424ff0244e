// A picture drawn in the world, as a state holder: the sprite, its tint, its sorting (engine/renderer.h)
// and whether it is mirrored.
#pragma once
#include <optional>

#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class SpriteRenderer : public Clonable<SpriteRenderer, Renderer> {
public:
    DrawRole drawRole() const override { return DrawRole::Sprite; }
    std::optional<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;

    // The name a picture goes by inside its texture: the key's sub-picture name, else its file name
    // without folder and extension.
    std::string spriteName() const;
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::engine

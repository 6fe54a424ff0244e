// A sprite drawn in the world, as a state holder: its picture, its sorting order and whether it is mirrored.
#pragma once
#include <optional>

#include "engine/scene.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class SpriteRenderer : public Clonable<SpriteRenderer> {
public:
    std::optional<Sprite> sprite;
    int sortingOrder = 0;
    bool flipX = false;

    // The name a picture goes by inside its texture: the key's sub-picture name, else its file name
    // without folder and extension.
    std::string spriteName() const;
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::engine

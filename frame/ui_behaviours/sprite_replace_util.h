// Authoring tool for map screens: moves tiles between layers and sets aside duplicate children and
// sprites without a picture. Nothing in the running game calls it.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/tile_layer.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

struct SpriteReplace {
    engine::Sprite source;
    engine::Sprite target;
};
struct TileReplace {
    engine::TilePtr source;
    engine::TilePtr target;
};

class SpriteReplaceUtil : public engine::Clonable<SpriteReplaceUtil> {
public:
    std::vector<SpriteReplace> source;
    std::vector<TileReplace> tiles;
    engine::Ref<engine::TileLayer> sourceTileMap;
    engine::Ref<engine::TileLayer> targetTileMap;
    std::string tex;
    std::string dataTextFile;

    // Copies every tile of the source layer onto the same cell of the target, then clears the source.
    void OverrideTileMap();
    // Children whose name was already met (walking from the last) go under a new "Duplicates" object.
    void RemoveDuplicate();
    // Sprite renderers below this object without a picture go under a new "Null Sprite" object.
    void CheckNull();
    void ReplaceSpriteWithNewTexture() {}
    void ReplaceImageWithNewTexture() {}
};

}  // namespace isle::frame

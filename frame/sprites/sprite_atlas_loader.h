// On islands 3 and up a map object's picture comes from the island's theme texture: the same-named
// sub-picture of it replaces the sprite the object was authored with.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

namespace isle::frame {

// What the loader reads of the island map manager; the map manager fills it while it exists.
struct MapManagerTheme {
    std::function<std::string()> mineralMetaTexture;  // the theme texture's name, without ".png"
    static MapManagerTheme& Get();
};

class SpriteAtlasLoader : public engine::Clonable<SpriteAtlasLoader> {
public:
    static constexpr int FIRST_THEMED_ISLAND = 3;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // empty: the object's own

    SpriteAtlasLoader() = default;
    SpriteAtlasLoader(const SpriteAtlasLoader& o);
    void OnEnable() override;

private:
    engine::SpriteRenderer* Renderer();
};

// Type names of the sprite components, for documents.
void RegisterSpriteComponents();

}  // namespace isle::frame

// Theme pictures of map objects.
#include "frame/sprites/sprite_atlas_loader.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite_catalog.h"
#include "frame/player_pref_controller.h"

namespace isle::frame {

// The theme belongs to the current runtime, so one runtime does not see another's map.
MapManagerTheme& MapManagerTheme::Get() { return engine::Runtime::Current().Get<MapManagerTheme>(); }

// A reference to some other object's renderer is kept; a dropped one is looked up again by
// Renderer() on the copy.
SpriteAtlasLoader::SpriteAtlasLoader(const SpriteAtlasLoader& o) : Clonable(o) {
    // A copy draws with its own renderer, not the original's.
    if (o.spriteRenderer && &o.spriteRenderer->gameObject() == &o.gameObject()) spriteRenderer.reset();
}

engine::SpriteRenderer* SpriteAtlasLoader::Renderer() {
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    return spriteRenderer.get();
}

void SpriteAtlasLoader::OnEnable() {
    if (PlayerPrefController::CurrentMap() < FIRST_THEMED_ISLAND) return;
    engine::SpriteRenderer* renderer = Renderer();
    if (!renderer) return;
    auto& theme = MapManagerTheme::Get();
    if (!theme.mineralMetaTexture) {
        engine::Log::Warn("SpriteAtlasLoader", "no island map is open; " + gameObject().name + " keeps its picture");
        return;
    }
    // A theme texture named rocks and a current sprite named well give the key rocks.png[well].
    std::string key = theme.mineralMetaTexture() + ".png[" + renderer->spriteName() + "]";
    // The load may end after the renderer is gone, so the callback holds a Ref to it and does not
    // use the loader at all.
    engine::Ref<engine::SpriteRenderer> target = renderer;
    engine::SpriteCatalog::Current().LoadAssetsAsync(key, [target](const engine::Sprite& s) {
        if (auto* r = target.get()) r->sprite = s;
    });
}

void RegisterSpriteComponents() { engine::ComponentRegistry::Register<SpriteAtlasLoader>("SpriteAtlasLoader"); }

}  // namespace isle::frame

// The picture arrives on a later frame; an object destroyed by then is left alone.
#include "frame/sprite_loader.h"

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite_catalog.h"
#include "engine/sprite_renderer.h"

namespace isle::frame {

void SpriteLoader::Start() {
    engine::Ref<SpriteLoader> self(this);
    engine::SpriteCatalog::Current().LoadAssetAsync(sprite, [self](std::optional<engine::Sprite> loaded) {
        if (!self) return;
        if (!loaded) {
            engine::Log::Warn("SpriteLoader", "no picture under " + self->sprite);
            return;
        }
        auto* renderer = self->gameObject().GetComponent<engine::SpriteRenderer>();
        if (!renderer) {
            engine::Log::Warn("SpriteLoader", self->gameObject().name + " has no sprite renderer");
            return;
        }
        renderer->sprite = loaded;
        renderer->color = self->color;
    });
}

}  // namespace isle::frame

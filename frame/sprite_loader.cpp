// The picture arrives on a later frame; an object destroyed by then is left alone.
#include "frame/sprite_loader.h"

#include <memory>

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite_renderer.h"
#include "frame/addressable_controller.h"

namespace isle::frame {

void SpriteLoader::Start() {
    auto op = AddressableController::Catalog().LoadSpriteAsync(sprite);
    engine::Ref<SpriteLoader> self(this);
    std::weak_ptr<engine::CatalogOperation> weak = op;
    op->completed.Subscribe([self, weak] {
        auto loaded = weak.lock();
        if (!self || !loaded) return;
        if (!loaded->sprite) {
            engine::Log::Warn("SpriteLoader", "no picture under " + self->sprite + ": " + loaded->status);
            return;
        }
        auto* renderer = self->gameObject().GetComponent<engine::SpriteRenderer>();
        if (!renderer) {
            engine::Log::Warn("SpriteLoader", self->gameObject().name + " has no sprite renderer");
            return;
        }
        renderer->sprite = loaded->sprite;
        renderer->color = self->color;
    });
}

}  // namespace isle::frame

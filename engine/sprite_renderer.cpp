// World sprite state holder.
#include "engine/sprite_renderer.h"

namespace isle::engine {

std::string SpriteRenderer::spriteName() const {
    if (!sprite) return {};
    const std::string& key = sprite->key;
    // For "theme.png[rock_2]" the bracket is at 9 and the size 17, leaving 6 characters: "rock_2".
    if (!key.empty() && key.back() == ']')
        if (auto open = key.rfind('['); open != std::string::npos) return key.substr(open + 1, key.size() - open - 2);
    auto slash = key.find_last_of('/');
    std::string file = slash == std::string::npos ? key : key.substr(slash + 1);
    // Only the last extension goes: "a.b.png" gives "a.b".
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void SpriteRenderer::ReadFields(const nlohmann::json& f) {
    std::string key;
    ReadField(f, "sprite", key);
    // An empty key keeps the sprite already set; the field carries no size.
    if (!key.empty()) sprite = Sprite{key, {}};
    ReadRendererFields(f);
    ReadField(f, "flipX", flipX);
}

}  // namespace isle::engine

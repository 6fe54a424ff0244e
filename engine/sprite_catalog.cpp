// Sprite serving of the content catalogue stand-in.
#include "engine/sprite_catalog.h"

#include "engine/runtime.h"

namespace isle::engine {
namespace {
// "tex.png[name]" -> ("tex.png", "name"); nullopt for a plain key.
std::optional<std::pair<std::string, std::string>> SplitSubKey(const std::string& key) {
    // The last '[' splits the key, so a bracket inside the texture part stays with the texture. A
    // key that does not end in ']' is plain even when it holds a '['.
    auto open = key.rfind('[');
    if (open == std::string::npos || key.empty() || key.back() != ']') return std::nullopt;
    // For "tex.png[rock_1]" the bracket is at 7 and the size is 15, so the name takes 15 - 7 - 2 =
    // 6 characters; the 2 drops both brackets.
    return std::make_pair(key.substr(0, open), key.substr(open + 1, key.size() - open - 2));
}
}  // namespace

SpriteCatalog& SpriteCatalog::Current() { return Runtime::Current().Get<SpriteCatalog>(); }

void SpriteCatalog::Add(const std::string& key, Vec2 size) { sprites_[key] = Sprite{key, size}; }

void SpriteCatalog::AddTexture(const std::string& textureKey, const std::vector<std::string>& spriteNames, Vec2 size) {
    // Names are kept in the order given, and another call for the same texture adds to its list.
    // Each name also gets a full entry in sprites_, which Resolve relies on.
    auto& names = textures_[textureKey];
    for (const auto& n : spriteNames) {
        names.push_back(n);
        sprites_[textureKey + "[" + n + "]"] = Sprite{textureKey + "[" + n + "]", size};
    }
}

bool SpriteCatalog::Has(const std::string& key) const { return !Resolve(key).empty(); }

std::vector<Sprite> SpriteCatalog::Resolve(const std::string& key) const {
    // An exact sprite key wins over a texture with the same key and gives a single picture.
    if (auto it = sprites_.find(key); it != sprites_.end()) return {it->second};
    std::vector<Sprite> out;
    if (auto t = textures_.find(key); t != textures_.end())
        for (const auto& n : t->second) out.push_back(sprites_.at(key + "[" + n + "]"));
    return out;
}

SpriteCatalog::Script SpriteCatalog::ScriptFor(const std::string& key) const {
    // The most specific script wins whole: the exact key's, then the texture's, then
    // defaultScript. Fields are not merged between them.
    if (auto it = scripts_.find(key); it != scripts_.end()) return it->second;
    if (auto sub = SplitSubKey(key))
        if (auto it = scripts_.find(sub->first); it != scripts_.end()) return it->second;
    return defaultScript;
}

void SpriteCatalog::Deliver(const std::string& key, std::function<void(std::vector<Sprite>)> finish) {
    // Counted before the script is consulted, so loads that fail or never complete are recorded
    // too.
    ++loadsStarted;
    requestedKeys.push_back(key);
    Script s = ScriptFor(key);
    if (s.neverCompletes) return;
    // The answer is fixed at request time: a sprite added during the delay does not change it. A
    // scripted failure and a missing key both become an empty list.
    std::vector<Sprite> found = s.fails ? std::vector<Sprite>{} : Resolve(key);
    // Never inside the request: the earliest answer is the next frame.
    host_.DelayInvoke(s.delaySeconds, [finish = std::move(finish), found = std::move(found)] { finish(found); });
}

void SpriteCatalog::LoadAssetAsync(const std::string& key, SpriteCallback done) {
    Deliver(key, [done = std::move(done)](std::vector<Sprite> found) {
        if (!done) return;
        // A texture key resolves to all its pictures, and only the first is passed on here.
        if (found.empty()) done(std::nullopt);
        else done(found.front());
    });
}

void SpriteCatalog::LoadAssetsAsync(const std::string& key, std::function<void(const Sprite&)> each) {
    Deliver(key, [each = std::move(each)](std::vector<Sprite> found) {
        if (!each) return;
        for (const auto& s : found) each(s);
    });
}

}  // namespace isle::engine

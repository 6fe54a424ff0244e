// Sprites of the content catalogue stand-in, by key: plain pictures ("Icons/ss_001.png") and named
// sub-pictures of a texture ("tex.png[rock_1]"). Every load answers on a later frame, after a scriptable
// real-time delay (or never), with scriptable failures; a missing key answers with nothing.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class SpriteCatalog {
public:
    struct Script {
        float delaySeconds = 0;  // 0: the next frame
        bool fails = false;
        bool neverCompletes = false;
    };
    using SpriteCallback = std::function<void(std::optional<Sprite>)>;

    // The current runtime's catalogue.
    static SpriteCatalog& Current();

    void Add(const std::string& key, Vec2 size = {128, 128});
    // A texture whose pictures are served as "<textureKey>[<name>]".
    void AddTexture(const std::string& textureKey, const std::vector<std::string>& spriteNames, Vec2 size = {128, 128});
    bool Has(const std::string& key) const;

    // Applies to every load of `key` (for a sub-picture, a script of its texture applies too).
    Script defaultScript;
    void SetScript(const std::string& key, Script script) { scripts_[key] = script; }

    // One sprite: `done` runs on a later frame with it, or with nothing when it is missing or fails.
    void LoadAssetAsync(const std::string& key, SpriteCallback done);
    // Every sprite under `key` (all pictures of a texture key, or the one named sub-picture): `each` runs
    // per sprite on a later frame; nothing arrives for a missing key or a failure.
    void LoadAssetsAsync(const std::string& key, std::function<void(const Sprite&)> each);

    int loadsStarted = 0;
    std::vector<std::string> requestedKeys;

private:
    std::vector<Sprite> Resolve(const std::string& key) const;
    Script ScriptFor(const std::string& key) const;
    void Deliver(const std::string& key, std::function<void(std::vector<Sprite>)> finish);

    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::vector<std::string>> textures_;
    std::map<std::string, Script> scripts_;
    TaskHost host_;
};

}  // namespace isle::engine

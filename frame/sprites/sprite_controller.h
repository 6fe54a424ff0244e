// Item, building and card pictures by id, loaded from the content catalogue. Pictures that several ids
// share are stored once, under a source key; the shipped table "DuplicateAssetKey" maps the others to it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/json_record.h"
#include "engine/ui_widgets.h"
#include "frame/game_manager.h"

namespace isle::frame {

// A catalogue key without a picture of its own and the key whose picture it uses.
struct DuplicateAssetMapping {
    std::string duplicateAssetKey;
    std::string sourceKey;
};
ISLE_JSON_RECORD(DuplicateAssetMapping, duplicateAssetKey, sourceKey)

class SpriteController : public GameManager {
public:
    static constexpr const char* DUPLICATE_TABLE = "DuplicateAssetKey";
    // Receives the sprite, or nothing when the catalogue has none; always on a later frame.
    using OnLoadComplete = std::function<void(std::optional<engine::Sprite>)>;

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(SpriteController); }

    void GetIconSprite(const std::string& id, OnLoadComplete onLoadComplete);
    void GetGameplaySprite(const std::string& id, OnLoadComplete onLoadComplete);
    void GetCardSprite(const std::string& id, OnLoadComplete onLoadComplete);
    std::string TryGetDuplicateAssetKey(const std::string& key) const;

    const std::unordered_map<std::string, std::string>& duplicateAssetKey() const { return duplicateAssetKey_; }

private:
    void Load(const std::string& folder, const std::string& id, bool logMissing, OnLoadComplete onLoadComplete);
    std::unordered_map<std::string, std::string> duplicateAssetKey_;
};

}  // namespace isle::frame

// Sprite lookup by id.
#include "engine/bounded_json.h"
#include "frame/sprites/sprite_controller.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite_catalog.h"
#include "frame/utils.h"

namespace isle::frame {
namespace {
constexpr const char* CLS = "SpriteController";
}

void SpriteController::Initialize() {
    duplicateAssetKey_.clear();
    // Without the table every picture is looked up under its own key; that is no reason to keep the
    // game from starting.
    auto text = engine::Runtime::Current().assets().Get(DUPLICATE_TABLE);
    if (!text) {
        engine::Log::Error(CLS, std::string("the table ") + DUPLICATE_TABLE + " is missing; no picture is shared");
        return;
    }
    // The reader takes a non-array for an empty list; the table must be an array of rows.
    auto parsed = engine::ParseJsonText(*text, false);
    bool isArray = !parsed.is_discarded() && parsed.is_array();
    auto rows = isArray ? JsonHelper::ArrayFromJson<DuplicateAssetMapping>(*text) : std::nullopt;
    if (!rows) {
        engine::Log::Error(CLS, std::string("the table ") + DUPLICATE_TABLE + " is malformed; no picture is shared");
        return;
    }
    for (const auto& row : *rows) duplicateAssetKey_.emplace(row.duplicateAssetKey, row.sourceKey);  // first row wins
}

std::string SpriteController::TryGetDuplicateAssetKey(const std::string& key) const {
    auto it = duplicateAssetKey_.find(key);
    return it == duplicateAssetKey_.end() ? key : it->second;
}

void SpriteController::GetIconSprite(const std::string& id, OnLoadComplete onLoadComplete) {
    Load("Icons/", id, true, std::move(onLoadComplete));
}

void SpriteController::GetGameplaySprite(const std::string& id, OnLoadComplete onLoadComplete) {
    Load("Gameplay/", id, false, std::move(onLoadComplete));
}

void SpriteController::GetCardSprite(const std::string& id, OnLoadComplete onLoadComplete) {
    Load("Cards/", id, true, std::move(onLoadComplete));
}

void SpriteController::Load(const std::string& folder, const std::string& id, bool logMissing,
                            OnLoadComplete onLoadComplete) {
    std::string key = TryGetDuplicateAssetKey(folder + id + ".png");
    engine::SpriteCatalog::Current().LoadAssetAsync(
        key, [id, logMissing, done = std::move(onLoadComplete)](std::optional<engine::Sprite> sprite) {
            if (!sprite && logMissing) engine::Log::Error({}, id);
            if (done) done(std::move(sprite));
        });
}

}  // namespace isle::frame

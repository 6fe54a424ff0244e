/*
 * Each operation works directly on the live scene objects: one merges two tile layers, the other
 * two move children under a newly created holder.
 */
#include "frame/ui_behaviours/sprite_replace_util.h"

#include <set>

#include "engine/log.h"
#include "engine/sprite_renderer.h"

namespace isle::frame {

void SpriteReplaceUtil::OverrideTileMap() {
    auto* from = sourceTileMap.get();
    auto* to = targetTileMap.get();
    if (!from || !to) {
        engine::Log::Warn("SpriteReplaceUtil", "OverrideTileMap needs both tile layers");
        return;
    }
    from->CompressBounds();
    to->CompressBounds();
    // Empty source cells are skipped, so the target keeps its own tiles there.
    for (const auto& cell : from->cellBounds().allPositionsWithin())
        if (auto tile = from->GetTilePtr(cell)) to->SetTile(cell, tile);
    from->ClearAllTiles();
}

void SpriteReplaceUtil::RemoveDuplicate() {
    auto* holder = engine::GameObject::Create("Duplicates");
    // The pointers are collected first because SetParent changes the child list being walked.
    std::vector<engine::GameObject*> kids;
    for (auto& c : gameObject().children()) kids.push_back(c.get());
    std::set<std::string> seen;
    // From the last child back, the first holder of a name stays and earlier namesakes move.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (!seen.insert((*it)->name).second) (*it)->SetParent(holder, true);
}

void SpriteReplaceUtil::CheckNull() {
    auto* holder = engine::GameObject::Create("Null Sprite");
    // Gathered before any move, so reparenting cannot disturb the search.
    std::vector<engine::GameObject*> empty;
    for (auto* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (!r->sprite) empty.push_back(&r->gameObject());
    for (auto* go : empty) go->SetParent(holder, true);
}

}  // namespace isle::frame

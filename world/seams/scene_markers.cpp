// The scene objects that later subsystems give behaviour: quest-zone triggers and order sources.
#include "engine/scene.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/quest_services.h"

namespace isle::world {

void QuestZoneComplete::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "questId", questId); }

void OrderSourceObject::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "unlockLevel", unlockLevel);
}

}  // namespace isle::world

/*
 * Turns places on an island into progress for reach-a-zone quests. Zones are built from a content
 * document; one kind reports when it starts, the other when an unlocked character enters its
 * trigger. Both kinds go through one reporting function, which broadcasts the quest id and then
 * sets a counter, while the check for a completed quest and the save request stay with the zone
 * components.
 */
#include "engine/bounded_json.h"
#include "quests/quest_zone.h"

#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "quests/quest_links.h"

namespace isle::quests {

bool ReportQuestZoneReached(const std::string& questId) {
    const auto* row = data::ConfigWrapperQuest::GetQuestData(questId);
    if (!row) {
        engine::Log::Error("QuestZone", "quest zone " + questId + " has no design row");
        return false;
    }
    SendMessage(frame::Message(frame::QenMessageType::OnReachQuestZone, questId));
    // The message carries the quest id, but the counter is keyed by the first requirement: for a
    // row q_zone that requires z_spot, q_zone is sent and z_spot is set. The count is assigned,
    // not added to, so repeated reports leave it at 1.
    const std::string firstId = row->requirement.empty() ? std::string() : row->requirement[0].id;
    data::DataWrapperQuest::GetAchievement(data::AchievementType::ReachZone, firstId)->count = 1;
    return true;
}

void QuestZoneAutoComplete::Start() {
    if (data::DataWrapperQuest::IsQuestCompleted(questId)) {
        gameObject().SetActive(false);
        return;
    }
    if (ReportQuestZoneReached(questId)) RequestSave();
}

void QuestZoneAutoComplete::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "questId", questId); }

void QuestZoneComplete::OnTriggerEnter2D(const engine::TriggerContact2D& contact) {
    // The row is checked here as well, so walking into a zone with an unknown quest id stays
    // silent instead of logging an error on each entry.
    if (!data::ConfigWrapperQuest::GetQuestData(questId) || data::DataWrapperQuest::IsQuestCompleted(questId)) return;
    if (!contact.other) return;
    auto& links = QuestLinks::Get();
    auto name = links.GetCharacterName ? links.GetCharacterName(contact.other->gameObject()) : std::nullopt;
    if (!name || !data::DataWrapperCharacter::IsCharacterUnlocked(*name)) return;
    if (!ReportQuestZoneReached(questId)) return;
    // Actions run on each accepted entry, not just the first, until the quest is completed.
    for (auto& action : onCharacterHitCollider)
        if (action) action();
    RequestSave();
}

void QuestZoneComplete::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "questId", questId); }

engine::GameObject* FindQuestZone(const std::string& questId) {
    for (auto* zone : engine::Runtime::Current().FindAll<QuestZoneComplete>())
        if (zone->questId == questId) return &zone->gameObject();
    return nullptr;
}

int BuildQuestZones(engine::Scene& scene, int islandId) {
    auto text = engine::Runtime::Current().assets().Get("quest_zones");
    if (!text) return 0;
    auto doc = engine::ParseJsonText(*text, false);
    if (!doc.is_array()) {
        engine::Log::Error("QuestZone", "quest_zones is not a JSON array");
        return 0;
    }
    int placed = 0;
    for (const auto& e : doc) {
        if (!e.is_object() || e.value("island", -1) != islandId) continue;
        const std::string questId = e.value("questId", "");
        const std::string kind = e.value("kind", "");
        if (questId.empty() || (kind != "auto" && kind != "walkIn")) {
            engine::Log::Error("QuestZone", "a quest zone of island " + std::to_string(islandId) + " lacks its questId or kind");
            continue;
        }
        auto* go = scene.CreateRoot("QuestZone_" + questId);
        // Kept inactive until questId and the collider's fields are set, so the zone does not go
        // live half configured.
        go->SetActive(false);
        engine::Vec2 position, size{1, 1};
        engine::ReadField(e, "position", position);
        engine::ReadField(e, "size", size);
        go->transform().localPosition = engine::Vec3{position.x, position.y, 0};
        if (kind == "auto") {
            go->AddComponent<QuestZoneAutoComplete>()->questId = questId;
        } else {
            auto* box = go->AddComponent<engine::BoxCollider2D>();
            box->isTrigger = true;
            box->size = size;
            go->AddComponent<QuestZoneComplete>()->questId = questId;
        }
        go->SetActive(true);
        ++placed;
    }
    return placed;
}

}  // namespace isle::quests

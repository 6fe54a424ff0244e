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
    if (!data::ConfigWrapperQuest::GetQuestData(questId) || data::DataWrapperQuest::IsQuestCompleted(questId)) return;
    if (!contact.other) return;
    auto& links = QuestLinks::Get();
    auto name = links.GetCharacterName ? links.GetCharacterName(contact.other->gameObject()) : std::nullopt;
    if (!name || !data::DataWrapperCharacter::IsCharacterUnlocked(*name)) return;
    if (!ReportQuestZoneReached(questId)) return;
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

}  // namespace isle::quests

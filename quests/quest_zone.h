// Places of the island that complete a reach-a-zone quest: one counts as reached when it starts, the
// other when an unlocked character walks into its trigger.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace isle::quests {

// Sends OnReachQuestZone [questId] and sets the ReachZone counter of the quest's first requirement to
// 1; false (logged) when questId has no design row.
bool ReportQuestZoneReached(const std::string& questId);

// The walk-in zone of a quest id in the loaded scenes, for the map's find action; none when absent.
engine::GameObject* FindQuestZone(const std::string& questId);

// The zones of island `islandId` from the content document "quest_zones" (entries {island, questId, kind
// "auto" or "walkIn", position [x, y], size [w, h]}), as roots of `scene`; bad entries are logged and
// skipped. Returns how many were placed.
int BuildQuestZones(engine::Scene& scene, int islandId);

class QuestZoneAutoComplete : public engine::Clonable<QuestZoneAutoComplete> {
public:
    std::string questId;
    void Start() override;
    void ReadFields(const nlohmann::json& f) override;
};

class QuestZoneComplete : public engine::Clonable<QuestZoneComplete>, public engine::ITriggerHandler2D {
public:
    std::string questId;
    std::vector<std::function<void()>> onCharacterHitCollider;
    void OnTriggerEnter2D(const engine::TriggerContact2D& contact) override;
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::quests

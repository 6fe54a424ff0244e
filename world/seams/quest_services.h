// What the island calls of the quests and the tutorial built later. Per runtime; no-ops until then.
#pragma once
#include <memory>
#include <string>

#include "world/seams/runtime_service.h"

#include "engine/game_object.h"

namespace isle::world {

class QuestServices {
public:
    virtual ~QuestServices() = default;
    // TutorialController: shows or hides the tutorial's full-screen touch block.
    virtual void BlockScreen(bool /*isBlock*/) {}
    // QuestPanel: the hand on the first listed quest for 2 s; nothing without one.
    virtual void PointAtFirstQuest() {}

    static QuestServices& Get() { return RuntimeService<QuestServices>(); }
    // Installs the quests' side (tests: a recording fake).
    static void Set(std::shared_ptr<QuestServices> services) { SetRuntimeService(std::move(services)); }
};

// Scene trigger of a reach-this-place quest; the quests' behaviour derives from it.
class QuestZoneComplete : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "QuestZoneComplete";
    std::string questId;
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world

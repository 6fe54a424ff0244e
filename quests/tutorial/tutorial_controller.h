// The island's scripted tutorials: a queue of requests started one at a time, each tutorial a child
// state of `stateMachine` whose own children are its steps. While one runs, world touches are blocked
// and the save controller holds a snapshot of the player's data.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/child_state_machine.h"
#include "engine/scene_singleton.h"
#include "frame/message.h"

namespace isle::quests {

struct TutorialHolder {
    std::string id;
    engine::Ref<engine::GameObject> stateObject;
};

struct TutorialInfo {
    std::string id;
};

class TutorialController : public engine::SceneSingleton<TutorialController>, public frame::IMessageHandle {
public:
    static constexpr const char* FIRST_TUTORIAL = "tt0_1";
    static constexpr const char* CROP_TUTORIAL = "tt0_1_11";
    static constexpr const char* CROP_QUEST = "q_0_15";
    static constexpr const char* COUNT_PLANT = "count_plant";
    static constexpr const char* COUNT_CROP = "count_crop";
    static constexpr float SNAPSHOT_DROP_SECONDS = 10;

    // Child 0 is the rest state; the others are the tutorials' state objects.
    engine::Ref<engine::ChildStateMachine> stateMachine;
    // Left empty, it is filled from the machine's children past the rest state, each named by its id.
    std::vector<TutorialHolder> tutorials;
    std::deque<TutorialInfo> queueTut;
    std::string ActiveTutorial;
    engine::Ref<engine::GameObject> blockScreenCanvas;
    engine::TaskId delayEmptyBackupDataTask = 0;

    // The running tutorial of the current scene; empty without a controller.
    static std::string Active() {
        auto* c = Instance();
        return c ? c->ActiveTutorial : std::string();
    }

    // stateMachine (the controller's own object when not given) and blockScreenCanvas by their paths
    // below the controller.
    void ReadFields(const nlohmann::json& fields) override;

    void Show(const std::string& id);
    // Whether a Show(id) now would come to run: the scene holds it, it has not played, tutorials are
    // not skipped and the player is at home.
    bool WillRun(const std::string& id) const;
    void ForceShow(const std::string& id);
    void ActivateTut(const std::string& id);
    void SkipTutorial();
    // Before a save that leaves the island: the snapshot still held (a tutorial running, or its drop
    // pending) is dropped, so the save writes the live state.
    static void ReleaseSnapshot();
    void BlockScreen(bool block);
    // The id of the tutorial whose state object is the element's parent (empty for none).
    std::string GetTutorialIdOfElement(const engine::GameObject& element) const;
    void Handle(const frame::Message& message) override;

    void Start() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    engine::Task Starter();
    void DropSnapshotLater();
    void StopSnapshotDrop();
    const TutorialHolder* FindHolder(const std::string& id) const;
    bool subscribed_ = false;
    std::string stateMachinePath_;
    std::string blockScreenPath_;
};

}  // namespace isle::quests

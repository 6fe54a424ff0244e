// The duration sample: a task quest started, ready and done by keys, with the time it took.
#pragma once
#include "engine/game_object.h"
#include "engine/task.h"

namespace isle::sdk::samples {

class ToviDurationSample : public engine::Component {
public:
    static constexpr const char* QUEST = "quest_1";
    static constexpr const char* LEVEL = "1";

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void StartQuest();
    void CanDoQuest();
    void DoneQuest();

private:
    engine::Task WaitForLogin();
    bool loggedIn_ = false;
};

}  // namespace isle::sdk::samples

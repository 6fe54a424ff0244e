// The four kinds of tutorial step. Each is a child state of its tutorial's machine and ends through
// the same two actions: the log action (analytics step, and the record and save on the last step) and
// the advance action (the next step, and OnCompleteTutorial after the last one).
#pragma once
#include <string>

#include "engine/child_state_machine.h"
#include "frame/message.h"

namespace isle::quests {

class TutorialElement : public engine::ChildState {
public:
    // The step text the analytics log receives: the tutorial's id, "_" and the 1-based step number.
    std::string StepText() const;

protected:
    void LogAction();
    // messageFirst: the click kinds send the message before the machine moves, the delay kinds after.
    void AdvanceAction(bool messageFirst);
    // Parameter filter of the event kinds: a message with data must carry `parameter` first.
    static bool PassesFilter(const frame::Message& message, const std::string& parameter);
    // The delay kinds: the log action next frame, the advance action `delay` seconds after now.
    void LogThenAdvance(float delay);
    // The click kinds: after `wait` the log action, then the message (last step) and the next step.
    engine::Task LogAndAdvanceAfter(float wait);
    // The hint a document names by its path below the step; its button, when it has one, finishes the step.
    void ReadContent(const nlohmann::json& fields);
    void BindContent(engine::Ref<engine::GameObject>& content, void (*press)(TutorialElement&));
    static void ReadListener(const nlohmann::json& fields, frame::QenMessageType& listenerType);

private:
    std::string contentPath_;
};

class ClickTutorialElement : public TutorialElement {
public:
    float delay = 0;
    float delayAfterClick = 0;
    engine::Ref<engine::GameObject> content;

    void OnClickChangeState();
    void FocusContent() {}
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;

private:
    engine::Task ShowContentLater();
    bool clicked_ = false;
};

class EventTutorialElement : public TutorialElement, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> content;
    frame::QenMessageType listenerType = frame::QenMessageType::OnReceiveItem;
    float delay = 0;
    std::string eventParameter;

    void OnClickChangeState();
    void Handle(const frame::Message& message) override;
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task ShowContentLater();
    bool subscribed_ = false;
    bool clicked_ = false;
};

class DelayTutorialElement : public TutorialElement {
public:
    float delay = 0;
    void ReadFields(const nlohmann::json& fields) override;
    void OnEnable() override;
};

class DelayEventTutorialElement : public TutorialElement, public frame::IMessageHandle {
public:
    static constexpr int CROP_TUTORIAL_COUNT = 4;

    frame::QenMessageType listenerType = frame::QenMessageType::OnReceiveItem;
    float delay = 0;
    std::string eventParameter;
    int countPlant = 0;
    int countCrop = 0;

    void Handle(const frame::Message& message) override;
    void ReadFields(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Accepts(const frame::Message& message);
    bool subscribed_ = false;
};

}  // namespace isle::quests

// The trade boat on the island map: docked for 12 hours from its draw, away after its stay or a send
// until its return time, hidden below its unlock level; a tick shows while a request can be delivered.
#pragma once
#include <memory>
#include <string>

#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "world/map_objects/building_object.h"
#include "world/seams/building_panel_services.h"

namespace isle::panels {

class TradeBoatSource : public world::OrderSourceObject, public frame::IMessageHandle, public world::ITouchableGridObject {
public:
    static constexpr int STAY_SECONDS = 43200;
    static constexpr float DEPARTURE_SECONDS = 7;
    engine::Ref<engine::GameObject> sourceObject, sourceInactiveObject, tickIcon;
    engine::Ref<engine::Text> textCountDown;
    std::string animatorState;  // the last state played: "Appear" or "Disappear"
    std::shared_ptr<data::OrderSourceState> orderSourceState;

    // Besides the id and unlock level: the child names "sourceObject", "sourceInactiveObject",
    // "tickIcon" and "textCountDown".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;

    void Appear() override;
    bool CanUnlock() const;
    bool HasComplete() const;
    void CheckTickIcon();
    void OnClickSource();
    void OnClickInactiveSource();
    // A tap on the map: the panel while docked, the wait popup while away.
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return gameObject().transform().position(); }
    bool Away() const { return sourceInactiveObject && sourceInactiveObject->activeSelf(); }

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TradeBoatSource>(*this); }

private:
    void Read();
    void ListenUnlocked(bool on);
    void StopTasks();
    void StartStay();
    void StartAway();
    engine::Task Stay();
    engine::Task AwayCountDown();
    engine::Task Departure(float seconds);
    std::string names_[4] = {"SourceObject", "SourceInactiveObject", "TickIcon", "TextCountDown"};
    engine::TaskId stay_ = 0, away_ = 0, departure_ = 0;
    bool listeningLevel_ = false;
};

}  // namespace isle::panels

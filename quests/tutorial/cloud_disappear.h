// A gate cloud of the island scene: it covers an area until its story condition is met (already at
// load, or later by a bus message) or tutorials are skipped.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "frame/message.h"
#include "world/map_objects/decor_area.h"

namespace isle::quests {

class CloudDisappear : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr float HIDE_SECONDS = 0.4f;

    frame::QenMessageType eventToDisappear = frame::QenMessageType::None;
    std::string id;
    int value = 0;
    engine::Vec2Int cell;
    bool isTut = false;
    // The decorations under the cloud refuse taps until it goes; the scene names the area's object.
    engine::Ref<world::DecorArea> decorationArea;
    std::string idDecoration;

    // The condition read from the saved state.
    bool IsMet() const;
    void CheckStartAfterMapLoaded();
    void Disappear();
    void SetUnlockDecoration(bool isUnlock);
    void Handle(const frame::Message& message) override;

    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CloudDisappear>(*this); }
    void Start() override;
    void OnDisable() override;

private:
    engine::Task Starter();
    bool Lifts(const frame::Message& message) const;
    void HideNow();
    void SetListening(frame::QenMessageType type, bool on);
    void StopListening();
    std::vector<frame::QenMessageType> subscribed_;
    std::string decorationAreaName_;
};

}  // namespace isle::quests

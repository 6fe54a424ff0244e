// The island-complete panel: how long the island took and its completion rewards, paid by the claim,
// after which the island's closing dialog plays.
#pragma once
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

class MapCompletePanel : public frame::BasePopup<MapCompletePanel> {
public:
    static constexpr float OPEN_SECONDS = 0.5f;

    std::string completeMapClip = "sfx_complete_map";
    std::vector<data::CountObject> rewards;
    std::string dialogId;

    void Show();
    void OnClickClaim();
    // "{0}h" (at least one hour) under a day, else "{0}d {1}h".
    static std::string FormatTimeComplete(int64_t elapsedSeconds);

    void Initialize() override;
    void OnApplicationPause(bool paused) override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::GameObject* Part(const char* path) { return engine::FindBelow(gameObject(), path); }
    // The reward slots under the content, in order.
    std::vector<engine::GameObject*> Slots();
    // Adds each reward once; the fly-outs only from the claim.
    void Grant(bool fly);
    int mapId_ = 0;
    bool granted_ = true;
    bool closing_ = false;
};

}  // namespace isle::ui

// One row of the daily quest board: the kind's description, progress and reward, and its go, claim and
// claimed buttons.
#pragma once
#include <string>

#include "data/config/config_quest_data.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "quests/daily_quest_kinds.h"

namespace isle::quests {

class DailyQuestElement : public engine::Component {
public:
    static constexpr int SLIDER_CAP = 1'000'000;
    static constexpr engine::Vec2 ROW_SIZE{800, 130};

    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Image> iconReward;
    engine::Ref<engine::Button> btnGo;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::GameObject> btnClaimed;
    engine::Ref<engine::Slider> progressSlider;
    const data::DailyQuestData* data = nullptr;
    DailyQuestSOBase* dataSO = nullptr;
    std::string questId;

    void InitData(const std::string& id);
    void Init();
    void OnClickGo();
    void OnClickClaim();

    // The target count: the kind's quality, else the design row's requirement.
    int Quality() const;
    static float SliderValue(int progress, int quality);

    // Finds the row's parts below it by name and binds its buttons; BuildTemplate makes that shape.
    void BindParts();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<DailyQuestElement>(); }
};

}  // namespace isle::quests

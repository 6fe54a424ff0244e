// One task row of the side-quest panel: the target, its progress, its points, and the claim and find
// controls.
#pragma once
#include <functional>
#include <string>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"

namespace isle::quests {

// Awake binds the child widgets, InitData fills the row once, and Init may run any number of times
// after that to redraw it.
class SideQuestElement : public engine::Component, public frame::IMessageHandle {
public:
    // Preference set to 1 by the first claim; until then the panel may show its claiming hint.
    static constexpr const char* PASSIVE_TUT_KEY = "side_quest_passive_tut_1";

    engine::Ref<engine::Image> iconReward;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Text> textRewardQuantity;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> bgComplete;
    engine::Ref<engine::GameObject> rewardGroup;
    engine::Ref<engine::GameObject> tick;
    engine::Ref<engine::GameObject> iconFind;
    engine::Ref<engine::GameObject> textClaim;
    engine::Ref<engine::GameObject> textReward;
    engine::Ref<engine::GameObject> btnCheat;
    engine::Ref<engine::Button> btnClaim;
    std::function<void(SideQuestElement*)> onClickComplete;
    std::function<void(const std::string&)> onClickFind;
    // A copy of the task's config row, so the element does not depend on the lifetime of the
    // config list.
    data::QuestData Data;

    // Null when the save holds no entry for the task. Fetch it again for each use rather than
    // keeping it.
    data::SideQuestElementState* State() const;
    bool IsFinished() const;
    bool IsClaimable() const;

    void InitData(const data::QuestData& task, std::function<void(SideQuestElement*)> onComplete,
                  std::function<void(const std::string&)> onFind);
    void Init();
    void UpdateText();
    void OnClickFind();
    void OnClickComplete();
    void Handle(const frame::Message& message) override;

    void BindParts();
    // The copy starts blank: its own Awake binds its parts and InitData supplies the rest.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SideQuestElement>(); }
    void Awake() override { BindParts(); }
    void OnDestroy() override;

private:
    void SetListening(bool on);
    // Kept apart from the language flag because a claim ends progress listening while the text
    // must still follow a language change.
    bool listening_ = false;
    bool listeningLanguage_ = false;
};

}  // namespace isle::quests

// One entry of the HUD quest list: binds a main quest's design row to its saved progress, counts the
// progress from bus messages, shows it, plays the opening dialog and tutorials, completes the quest and
// guides the player to what it needs.
//
// Index: reward slot · fields · start · messages · completion · texts and icon · dialog · presentation
//        · tap and find
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/map_object_states.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"

namespace isle::quests {

// ---- reward slot ----
class QuestElementReward : public engine::Clonable<QuestElementReward> {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> quantity;

    // Nothing for a count of 0 or less (the slot stays hidden); the icon shows once its sprite loaded.
    void InitData(const std::string& id, int count);
};

class QuestElement : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr float SIDE = 140;  // an entry's square, in canvas units
    // The message each quest type listens to, by type 0 to 18; types 8, 9 and 12 never take theirs.
    static constexpr int LISTENER_BY_TYPE[19] = {3, 1, 4, 6, 2, 30, 32, 7, 3, 3, 55, 57, 3, 14, 58, 54, 61, 63, 64};
    static constexpr const char* RED = "<color=#E42923>";
    static constexpr const char* GREEN = "<color=#039519>";
    static constexpr const char* SEPARATOR = "</color>/<color=#771311>";
    static constexpr float PRESENTATION_SECONDS = 2;

    // ---- fields ----
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> detailPanel;
    std::string clickClip;
    std::string newQuestClip;
    engine::Ref<engine::GameObject> iconWait;
    engine::Ref<engine::GameObject> iconFind;
    engine::Ref<engine::GameObject> iconTick;
    std::vector<engine::Ref<QuestElementReward>> elements;
    frame::QenMessageType listenerType = frame::QenMessageType::None;
    std::shared_ptr<data::QuestState> progress;
    std::function<void(QuestElement*)> onComplete;
    bool hasPlayedNewQuestAnimation = false;
    std::string idRequirement;

    const data::QuestData* Data() const { return data_; }
    bool IsCompleted() const { return progress && progress->isCompleted; }

    // ---- start ----
    void Init(std::shared_ptr<data::QuestState> state, std::function<void(QuestElement*)> onCompleteQuest);

    // ---- messages ----
    void Handle(const frame::Message& message) override;

    // ---- completion ----
    bool CheckComplete();
    void CompleteQuest();

    // ---- texts and icon ----
    void UpdateProgress(int shownProgress, int requirement);
    void UpdateDescription();
    void GetIcon(const std::string& itemId, int count);
    int RequirementTotal() const;
    // The sprite key of an id's icon at a count.
    static std::string IconKey(const std::string& itemId, int count);
    static std::string ProgressText(int shownProgress, int requirement);

    // ---- dialog ----
    void ShowDialog();
    void ShowQuestDialog();
    bool NeedsToShowDialog() const;

    // ---- presentation ----
    bool PlayNewQuestAnimation();
    void PlayAnimation(const std::string& state);
    void Disappear();

    // ---- tap and find ----
    void OnClick();
    void OnClickFind(bool isOpenFunctionPanel);

    // Finds the entry's parts below it by name (a copy binds to its own children); BuildTemplate makes
    // an entry of that shape with `rewardSlots` slots.
    void BindParts();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent, int rewardSlots = 4);
    std::unique_ptr<engine::Component> Clone() const override;

    void Update() override;
    void OnDisable() override;

private:
    void Deactivate();
    void Subscribe(frame::QenMessageType type);
    void Unsubscribe(frame::QenMessageType type);
    void OnDialogEnd();
    void StartTutorials();
    void ApplyMessage(const frame::Message& message);
    void UnlockSocial();
    float DetailScaleX() const;

    const data::QuestData* data_ = nullptr;
    bool subscribedListener_ = false;
    bool subscribedLanguage_ = false;
};

}  // namespace isle::quests

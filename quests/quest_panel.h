// The HUD list of the island's active main quests: one entry per quest from a pool, type-7 quests on
// top, and a show queue that presents completions (with their fly-outs) and then new quests, one at a
// time. It slides out behind full-screen panels and points a hand at the first quest on request.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/save/map_object_states.h"
#include "engine/scene_singleton.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "frame/ui_behaviours/scroll_view_helper.h"
#include "quests/quest_element.h"

namespace isle::quests {

class QuestPanel : public engine::SceneSingleton<QuestPanel>, public frame::IMessageHandle {
public:
    static constexpr float SLIDE_X = -300;
    static constexpr float HAND_SECONDS = 2;
    static constexpr float LEVEL_UP_SPAWN_DELAY = 2;

    engine::Ref<frame::ScrollViewHelper> scrollView;
    engine::Ref<engine::GameObject> elementHolder;
    // An inactive entry that new entries copy; without one, entries are built in the standard shape.
    engine::Ref<engine::GameObject> questElementTemplate;
    std::string finishQuestClip;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> questArea;
    engine::Ref<engine::GameObject> hand;
    engine::TaskId handDelayDisappear = 0;

    std::vector<engine::Ref<QuestElement>> poolElements;
    std::deque<engine::Ref<QuestElement>> completeQuestsQueue;
    std::deque<engine::Ref<QuestElement>> newQuestsQueue;
    // Quest id -> its entry, in the order the entries were added; an id is present at most once.
    std::vector<std::pair<std::string, engine::Ref<QuestElement>>> activeElements;
    QuestElement* FindActive(const std::string& id) const;
    bool HasActive(const std::string& id) const;

    void Show();
    void Hide();
    void SpawnAllQuestIcons(bool onStartGame);
    QuestElement* AddQuestIcon(std::shared_ptr<data::QuestState> state);
    QuestElement* GetNewElement();
    void RearrangeQuestsByPriority();
    void RecycleElement(QuestElement* element);
    void RecycleAllElements();
    void SubscribeCompleteQuest(QuestElement* element);
    void SubscribeNewQuest(QuestElement* element);
    void OnCompleteQuest(QuestElement* element);
    void ForceCompleteQuest(const std::string& id);
    void ShowFirstQuestDialog();
    void PointAtFirstQuest();
    void ClickFindQuestTut();
    engine::Transform* GetBtnQuest();
    void Handle(const frame::Message& message) override;

    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& f) override;

protected:
    // Parts left unset are found by name: "QuestArea", "QuestArea/Holder" (or a "Holder" below a scroll
    // view), "Hand", and the canvas group on the list itself.
    void OnRegistration() override;

public:

    // Whether a row of that state is of type 7 (a state without a row is not).
    static bool IsTypeSeven(const std::string& questId);

private:
    engine::Task StartRoutine();
    engine::Task CheckQueueQuest();
    engine::Task HideHandLater();
    engine::Task ScrollTo(QuestElement* element);
    void AddMissingQuests(bool presentNew);
    bool subscribed_ = false;
    bool handTaskRunning_ = false;
};

}  // namespace isle::quests

/*
 * Drives one task row from set-up to claim. InitData stores the task and callbacks, sets the texts
 * and icon, and subscribes to progress and language messages; Init then redraws the changing parts
 * from the saved state and runs again when a progress message names this task. A claim marks the
 * saved state, tells the panel through onClickComplete, stops listening for progress and
 * broadcasts the claim. Progress and the claimed mark live in the saved state alone, so the row
 * holds no copy that could fall behind.
 */
#include "quests/side/side_quest_element.h"

#include <algorithm>

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"
#include "quests/quest_links.h"
#include "quests/side/side_quest_parts.h"
#include "quests/side/side_quest_rules.h"
#include "world/map/map_manager.h"

namespace isle::quests {

using frame::QenMessageType;
using namespace side_parts;

data::SideQuestElementState* SideQuestElement::State() const {
    return data::DataWrapperQuest::GetSideQuestElementState(Data.id);
}

bool SideQuestElement::IsFinished() const {
    const auto* s = State();
    return s && SideQuestRules::IsFinished(*s, Data);
}

bool SideQuestElement::IsClaimable() const {
    const auto* s = State();
    return s && SideQuestRules::IsFinished(*s, Data) && !s->hasReceiveReward;
}

void SideQuestElement::SetListening(bool on) {
    SetSubscribed(listening_, on, QenMessageType::OnProgressSideQuest, this);
}

void SideQuestElement::InitData(const data::QuestData& task, std::function<void(SideQuestElement*)> onComplete,
                                std::function<void(const std::string&)> onFind) {
    Data = task;
    onClickComplete = std::move(onComplete);
    onClickFind = std::move(onFind);
    if (btnCheat) btnCheat->SetActive(frame::FirebaseServiceController::Get().isTester);
    gameObject().name = task.id;
    const std::string target = task.requirement.empty() ? std::string() : task.requirement[0].id;
    if (icon)
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
            sprites->GetIconSprite(target, [image = icon](std::optional<engine::Sprite> s) {
                // The sprite may arrive after the row is gone, so the callback holds its own
                // reference and tests it.
                if (image) image->SetSprite(std::move(s));
            });
    if (textRewardQuantity) textRewardQuantity->SetText(std::to_string(SideQuestRules::Points(task)));
    UpdateText();
    SetSubscribed(listeningLanguage_, true, QenMessageType::OnChangeLanguage, this);
    SetListening(true);
    // The island map's teardown ends both subscriptions; OnDestroy does so too, whichever comes
    // first. The Ref turns empty when the row dies earlier.
    if (auto* map = world::MapManager::Instance()) {
        map->SubscribeOnDestroy([self = engine::Ref<SideQuestElement>(this)] {
            if (!self) return;
            self->SetListening(false);
            SetSubscribed(self->listeningLanguage_, false, QenMessageType::OnChangeLanguage, self.get());
        });
    }
}

void SideQuestElement::UpdateText() {
    if (!textDescription) return;
    // A translation written for this task wins: id sq_5 looks for name_sq_5. Otherwise the
    // sentence is generated from the task type, its first requirement and the target amount.
    const std::string key = "name_" + Data.id;
    if (frame::GameUtils::ContainTranslateText(key)) {
        textDescription->SetText(frame::GameUtils::GetTranslateText(key));
        return;
    }
    const std::string target = Data.requirement.empty() ? std::string() : Data.requirement[0].id;
    textDescription->SetText(frame::GameUtils::GetQuestName(Data.type, target, SideQuestRules::Target(Data)));
}

void SideQuestElement::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnProgressSideQuest) {
        // The message carries a task id; rows of other tasks ignore it.
        const auto* id = message.Get<std::string>(0);
        if (id && *id == Data.id) Init();
    } else if (message.type == QenMessageType::OnChangeLanguage) {
        UpdateText();
    }
}

void SideQuestElement::Init() {
    const auto* s = State();
    const int target = SideQuestRules::Target(Data);
    const int progress = s ? s->progress : 0;
    const bool claimed = s && s->hasReceiveReward;
    const bool finished = progress >= target;
    // Claimed rows sink to the end and finished ones rise to the front, while unfinished rows keep
    // their place. The panel relies on this when it looks at the first row for its hint.
    if (claimed) {
        if (canvasGroup) canvasGroup->alpha = 0.7f;
        gameObject().SetAsLastSibling();
    } else {
        if (finished) gameObject().SetAsFirstSibling();
        if (canvasGroup) canvasGroup->alpha = 1;
    }
    // Progress may run past the target: 13 of 10 reads 10/10. The inner max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    if (textProgress) textProgress->SetText(std::to_string(std::clamp(progress, 0, std::max(target, 0))) + "/" + std::to_string(target));
    if (bgComplete) bgComplete->SetActive(finished && !claimed);
    if (tick) tick->SetActive(claimed);
    if (rewardGroup) rewardGroup->SetActive(!claimed);
    if (iconFind) iconFind->SetActive(!finished && !claimed);
    if (textReward) textReward->SetActive(!finished);
    if (textClaim) textClaim->SetActive(finished);
    // The claim pays nothing by itself twice: the control is offered only while it can.
    if (btnClaim) btnClaim->SetInteractable(finished && !claimed);
}

void SideQuestElement::OnClickFind() {
    if (!IsFinished() && onClickFind) onClickFind(Data.requirement.empty() ? std::string() : Data.requirement[0].id);
}

void SideQuestElement::OnClickComplete() {
    auto* s = State();
    // A second press finds hasReceiveReward set and stops here, so the points are given once.
    if (!s || !IsClaimable()) return;
    // Written before the claim message goes out, because the panel reads this key when that
    // message arrives to hide its hint.
    engine::Runtime::Current().prefs().SetInt(PASSIVE_TUT_KEY, 1);
    // Set before the callback, since the panel recounts claimable tasks inside it and would still
    // count this one.
    s->hasReceiveReward = true;
    if (onClickComplete) onClickComplete(this);
    SetListening(false);
    SendMessage(frame::Message(QenMessageType::OnRewardProgressSideQuest));
    if (auto& save = data::DataLinks::Get().SaveData) save(false);
    auto& links = QuestLinks::Get();
    if (links.TrackTask) links.TrackTask(Data.id, 2, "side_quest");
    Init();
}

void SideQuestElement::BindParts() {
    const auto& go = gameObject();
    iconReward = Part<engine::Image>(go, "IconReward");
    textDescription = Part<engine::Text>(go, "TextDescription");
    textRewardQuantity = Part<engine::Text>(go, "TextRewardQuantity");
    textProgress = Part<engine::Text>(go, "TextProgress");
    icon = Part<engine::Image>(go, "Icon");
    canvasGroup = engine::Ref<engine::CanvasGroup>(go.GetComponent<engine::CanvasGroup>());
    bgComplete = PartObject(go, "BgComplete");
    rewardGroup = PartObject(go, "RewardGroup");
    tick = PartObject(go, "Tick");
    iconFind = PartObject(go, "IconFind");
    textClaim = PartObject(go, "TextClaim");
    textReward = PartObject(go, "TextReward");
    btnCheat = PartObject(go, "BtnCheat");
    btnClaim = Part<engine::Button>(go, "BtnClaim");
    engine::Ref<SideQuestElement> self(this);
    if (btnClaim) btnClaim->onClick.AddListener([self] {
        if (!self) return;
        if (self->IsFinished())
            self->OnClickComplete();
        else
            self->OnClickFind();
    });
}

void SideQuestElement::OnDestroy() {
    SetListening(false);
    SetSubscribed(listeningLanguage_, false, QenMessageType::OnChangeLanguage, this);
}

}  // namespace isle::quests

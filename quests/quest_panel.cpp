/*
 * Runs the on-screen quest list: it gives active quests an entry, reuses entries from a pool, and
 * presents completions and new quests one at a time. After a one-frame delay the start routine
 * spawns the entries and launches CheckQueueQuest, which loops from then on. Completion callbacks
 * and the spawn methods only fill two queues; that loop drains them, finished quests first.
 * activeElements maps quest ids to entries and keeps a quest from being added twice. The order of
 * siblings under the holder is the order of the list, so it is rearranged after changes, with type
 * 7 in front.
 */
#include "quests/quest_panel.h"

#include <algorithm>

#include "data/config/config_wrapper_quest.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift_services.h"
#include "quests/quest_links.h"

namespace isle::quests {

using frame::QenMessageType;

// Returns null for an unknown id and also for an entry whose object has been destroyed, since the
// reference then yields null.
QuestElement* QuestPanel::FindActive(const std::string& id) const {
    for (const auto& [key, element] : activeElements)
        if (key == id) return element.get();
    return nullptr;
}

bool QuestPanel::HasActive(const std::string& id) const {
    return std::any_of(activeElements.begin(), activeElements.end(), [&](const auto& e) { return e.first == id; });
}

bool QuestPanel::IsTypeSeven(const std::string& questId) {
    const auto* row = data::ConfigWrapperQuest::GetQuestData(questId);
    // An id without a row counts as not type 7, so sorting works with unknown quests too.
    return row && row->type == 7;
}

// ---- start ----

void QuestPanel::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "finishQuestClip", finishQuestClip); }

void QuestPanel::OnRegistration() {
    auto& go = gameObject();
    // Lookups fill only what is still unset, so a reference assigned beforehand is kept.
    if (!questArea) questArea = go.Find("QuestArea");
    if (!elementHolder) elementHolder = go.Find("QuestArea/Holder");
    if (!hand) hand = go.Find("Hand");
    if (!canvasGroup) canvasGroup = go.GetComponent<engine::CanvasGroup>();
    if (!scrollView) scrollView = go.GetComponentInChildren<frame::ScrollViewHelper>(true);
}

void QuestPanel::Start() { StartCoroutine(StartRoutine()); }

engine::Task QuestPanel::StartRoutine() {
    // While visiting, the panel hides itself and stops here: no entries, no queue loop and no
    // level-up subscription.
    if (data::FollowControllerHook::IsVisitorMode()) {
        gameObject().SetActive(false);
        co_return;
    }
    co_await engine::NextFrame{};
    SpawnAllQuestIcons(true);
    StartCoroutine(CheckQueueQuest());
    if (hand) hand->SetActive(false);
    SetSubscribed(subscribed_, true, QenMessageType::OnLevelUp, this);
}

void QuestPanel::OnDestroy() {
    // Does nothing when the start routine ended early, because the flag is then still false.
    SetSubscribed(subscribed_, false, QenMessageType::OnLevelUp, this);
}

void QuestPanel::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnLevelUp) return;
    // Outlives the panel: the list of the island shown 2 s later respawns.
    auto spawn = [] {
        if (auto* panel = QuestPanel::Instance()) panel->SpawnAllQuestIcons(false);
    };
    // The delayed call looks the panel up again when it fires and captures nothing, so a panel
    // replaced in the meantime does no harm.
    if (auto* container = frame::ManagerContainer::Instance())
        container->DelayInvoke(spawn, LEVEL_UP_SPAWN_DELAY, true, false);
}

// ---- entries ----

void QuestPanel::SpawnAllQuestIcons(bool onStartGame) {
    auto quests = data::DataWrapperQuest::GetAllActiveQuests();
    // Null states count as not type 7, which keeps the comparison consistent. Each new entry is
    // put at the front of the list, so this order comes out reversed on screen until the
    // rearranging below brings type 7 forward again.
    std::stable_sort(quests.begin(), quests.end(), [](const auto& a, const auto& b) {
        return (a && IsTypeSeven(a->id)) && !(b && IsTypeSeven(b->id));
    });
    for (auto& state : quests) {
        if (!state || HasActive(state->id)) continue;
        QuestElement* entry = AddQuestIcon(state);
        // At game start, entries just appear. Later, those whose dialog has already played are
        // queued for the new-quest animation.
        if (entry && state->hasPlayDialog && !onStartGame) SubscribeNewQuest(entry);
    }
    RearrangeQuestsByPriority();
}

// Leaves the sibling order alone; the caller rearranges afterwards.
void QuestPanel::AddMissingQuests(bool presentNew) {
    for (auto& state : data::DataWrapperQuest::GetAllActiveQuests()) {
        if (!state || HasActive(state->id)) continue;
        QuestElement* entry = AddQuestIcon(state);
        if (entry && presentNew && state->hasPlayDialog) SubscribeNewQuest(entry);
    }
}

QuestElement* QuestPanel::AddQuestIcon(std::shared_ptr<data::QuestState> state) {
    if (!state) return nullptr;
    QuestElement* entry = GetNewElement();
    if (!entry) return nullptr;
    // Registered before Init, because Init can complete the quest right away and the id must be
    // known by then. It also has to precede the move of state below.
    activeElements.emplace_back(state->id, engine::Ref<QuestElement>(entry));
    // The callback may fire after the panel is destroyed; the reference is then null and the call
    // is dropped.
    engine::Ref<QuestPanel> self(this);
    entry->Init(std::move(state), [self](QuestElement* e) {
        if (self) self->SubscribeCompleteQuest(e);
    });
    return entry;
}

QuestElement* QuestPanel::GetNewElement() {
    QuestElement* entry = nullptr;
    // References to destroyed entries are thrown away until a live one turns up or the pool is
    // empty.
    while (!entry && !poolElements.empty()) {
        entry = poolElements.front().get();
        poolElements.erase(poolElements.begin());
    }
    if (!entry) {
        engine::GameObject* holder = elementHolder ? elementHolder.get() : &gameObject();
        engine::GameObject* go = nullptr;
        if (questElementTemplate)
            go = engine::Runtime::Current().scenes().Instantiate(*questElementTemplate, holder);
        else
            go = QuestElement::BuildTemplate(holder);
        entry = go ? go->GetComponent<QuestElement>() : nullptr;
        if (!entry) {
            engine::Log::Error("QuestPanel", "the quest entry template holds no QuestElement");
            if (go) engine::GameObject::Destroy(go);
            return nullptr;
        }
        entry->BindParts();
        // The click listener is added when the object is made, not when it is reused, so a pooled
        // entry does not react twice to one tap.
        if (auto* button = go->GetComponent<engine::Button>()) {
            engine::Ref<QuestElement> ref(entry);
            button->onClick.AddListener([ref] {
                if (ref) ref->OnClick();
            });
        }
    }
    entry->gameObject().SetAsFirstSibling();
    entry->gameObject().SetActive(true);
    return entry;
}

void QuestPanel::RearrangeQuestsByPriority() {
    if (!elementHolder) return;
    std::vector<engine::GameObject*> children;
    // Inactive children are pooled entries and stay out of the sort.
    for (size_t i = 0; i < elementHolder->childCount(); ++i)
        if (auto* c = elementHolder->GetChild(i); c->activeSelf()) children.push_back(c);
    auto typeSeven = [](engine::GameObject* go) {
        auto* e = go->GetComponent<QuestElement>();
        return e && e->Data() && e->Data()->type == 7;
    };
    // Stable, so entries keep their order within each group: types 0, 7, 0, 7 become the second,
    // fourth, first and third entry.
    std::stable_sort(children.begin(), children.end(),
                     [&](auto* a, auto* b) { return typeSeven(a) && !typeSeven(b); });
    // Counting up from 0 moves the active entries to the front and leaves the pooled ones behind
    // them.
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetSiblingIndex(static_cast<int>(i));
}

void QuestPanel::RecycleElement(QuestElement* element) {
    if (!element) return;
    element->gameObject().SetActive(false);
    element->gameObject().SetAsLastSibling();
    if (element->iconTick) element->iconTick->SetActive(false);
    poolElements.emplace_back(element);
    // Matches by entry, not by quest id, so it works even if the entry's state has changed.
    std::erase_if(activeElements, [&](const auto& e) { return e.second.get() == element; });
}

void QuestPanel::RecycleAllElements() {
    if (!elementHolder) return;
    // Collected first, because recycling moves a child to the end and would shift the indexes
    // during the walk.
    std::vector<QuestElement*> active;
    for (size_t i = 0; i < elementHolder->childCount(); ++i) {
        auto* c = elementHolder->GetChild(i);
        if (c->activeSelf())
            if (auto* e = c->GetComponent<QuestElement>()) active.push_back(e);
    }
    for (auto* e : active) RecycleElement(e);
}

void QuestPanel::SubscribeCompleteQuest(QuestElement* element) { completeQuestsQueue.emplace_back(element); }
void QuestPanel::SubscribeNewQuest(QuestElement* element) { newQuestsQueue.emplace_back(element); }

// ---- show queue ----

engine::Task QuestPanel::ScrollTo(QuestElement* element) {
    if (!scrollView || !element) co_return;
    auto* rect = element->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) co_return;
    co_await scrollView->MakeElementVisible(engine::Ref<engine::RectTransform>(rect));
}

// New quests wait until no completion is pending. Each path through the loop awaits at least one
// frame or a wait, so it does not block the game while idle.
engine::Task QuestPanel::CheckQueueQuest() {
    while (true) {
        if (!completeQuestsQueue.empty()) {
            // Held as a reference because the entry can be destroyed during any wait below, which
            // is why it is tested again after the scroll.
            engine::Ref<QuestElement> entry = completeQuestsQueue.front();
            completeQuestsQueue.pop_front();
            if (entry) co_await ScrollTo(entry.get());
            if (entry) {
                OnCompleteQuest(entry.get());
                // The entry stays on screen for its completion animation before it returns to the
                // pool.
                co_await engine::WaitSeconds{QuestElement::PRESENTATION_SECONDS};
                RecycleElement(entry.get());
            }
            // Runs even if the entry has vanished, so the quests that follow the finished one
            // still appear.
            AddMissingQuests(true);
            RearrangeQuestsByPriority();
            co_await engine::NextFrame{};
        } else if (!newQuestsQueue.empty()) {
            engine::Ref<QuestElement> entry = newQuestsQueue.front();
            newQuestsQueue.pop_front();
            // An entry that went back to the pool meanwhile (its quest completed inside Init) is skipped.
            const bool stillShown = entry && entry->progress && FindActive(entry->progress->id) == entry.get();
            // Skipping still gives up a frame, so a queue full of stale entries is worked off one
            // per frame.
            if (!stillShown) {
                co_await engine::NextFrame{};
                continue;
            }
            co_await ScrollTo(entry.get());
            if (!entry) continue;
            SendMessage(frame::Message(QenMessageType::OnSpawnNewQuest, entry->progress->id));
            // Checked once more, since a receiver of the message just sent may have removed the
            // entry. With no animation to play, one frame is enough.
            if (entry && entry->PlayNewQuestAnimation())
                co_await engine::WaitSeconds{QuestElement::PRESENTATION_SECONDS};
            else
                co_await engine::NextFrame{};
            RearrangeQuestsByPriority();
            co_await engine::NextFrame{};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

// Handles the presentation: sound, animation, flying rewards and currency logs. Recycling is left
// to the queue loop.
void QuestPanel::OnCompleteQuest(QuestElement* element) {
    if (!element) return;
    PlayClip(finishQuestClip);
    // Ends the entry's running coroutines so that they do not interfere with the completion
    // animation.
    element->StopAllCoroutines();
    element->PlayAnimation("Complete");
    const data::QuestData* row = element->Data();
    if (!row) return;
    auto& gift = frame::PopupGiftServices::Get();
    auto fly = [&](const std::string& id, int count) {
        if (gift.SpawnFromTransform) gift.SpawnFromTransform(id, count, element->gameObject(), true);
    };
    // The experience flies like a reward, under an id of its own, ahead of the row's rewards.
    fly("ss_999", row->exp);
    for (const auto& reward : row->rewards) fly(reward.id, reward.countValue);
    for (const auto& reward : row->rewards) {
        frame::GameUtils::LogCurrencyEarn(reward.id, "quest", reward.countValue, "Complete_Quest");
        auto& links = data::DataLinks::Get();
        if (reward.id == "ss_000" && links.logRefillEnergy) links.logRefillEnergy("Complete_Quest");
    }
}

void QuestPanel::ForceCompleteQuest(const std::string& id) {
    QuestElement* entry = FindActive(id);
    // Needs both an entry in the list and a saved state; otherwise nothing happens.
    if (!entry || !data::DataWrapperQuest::GetQuestState(id)) return;
    const int total = entry->RequirementTotal();
    // Fills the progress first, for instance 6 of 6, so that the entry completes with its
    // requirement shown as met.
    entry->UpdateProgress(total, total);
    entry->CompleteQuest();
}

// Goes through the entries in the order they were added, not in screen order, and opens at most
// one dialog.
void QuestPanel::ShowFirstQuestDialog() {
    for (const auto& [id, entry] : activeElements) {
        if (!entry || !entry->gameObject().activeInHierarchy() || !entry->NeedsToShowDialog()) continue;
        entry->ShowDialog();
        return;
    }
}

// ---- slides ----

void QuestPanel::Show() {
    // The alpha doubles as the shown flag: 1 means there is nothing to do.
    if (!canvasGroup || canvasGroup->alpha == 1) return;
    if (QuestLinks::Ask(QuestLinks::Get().IsFullScreenShopOpen)) return;
    canvasGroup->alpha = 1;
    if (!questArea) return;
    engine::Tweens::Kill(questArea.get());
    // Starts from the hidden offset, so the slide to 0 is the same wherever an earlier one ended.
    questArea->transform().localPosition = engine::Vec3{SLIDE_X, 0, 0};
    engine::Tweens::LocalMoveX(*questArea, 0, 0.25f).SetEase(engine::Ease::OutBack, 1.2f).SetTarget(questArea.get());
}

void QuestPanel::Hide() {
    if (!canvasGroup || canvasGroup->alpha == 0) return;
    if (questArea) {
        // Stops a slide-in still under way, so that two tweens do not pull the area in opposite
        // directions.
        engine::Tweens::Kill(questArea.get());
        engine::Ref<engine::CanvasGroup> group = canvasGroup;
        engine::Ref<engine::GameObject> area = questArea;
        // The alpha drops when the slide ends, so the area is seen leaving; its position is reset
        // once it is invisible. The callback holds its own references, as either object may be
        // gone by then.
        engine::Tweens::LocalMoveX(*questArea, SLIDE_X, 0.2f)
            .SetEase(engine::Ease::InBack, 0.8f)
            .SetTarget(questArea.get())
            .OnComplete([group, area] {
                if (group) group->alpha = 0;
                if (area) area->transform().localPosition = engine::Vec3{0, 0, 0};
            });
    } else {
        canvasGroup->alpha = 0;
    }
    for (const auto& [id, entry] : activeElements)
        if (entry) entry->Disappear();
}

// ---- hand and tutorial access ----

void QuestPanel::PointAtFirstQuest() {
    if (activeElements.empty() || !hand || !elementHolder || elementHolder->childCount() == 0) return;
    // Child 0 is the top of the list. The hand becomes its child and so moves along with it.
    hand->SetParent(elementHolder->GetChild(0), false);
    hand->transform().localPosition = engine::Vec3{0, 0, 0};
    hand->SetActive(true);
    // Restarts the countdown, so a second call keeps the hand for the full time instead of what
    // was left of the first.
    if (handDelayDisappear) StopCoroutine(handDelayDisappear);
    handDelayDisappear = StartCoroutine(HideHandLater());
}

engine::Task QuestPanel::HideHandLater() {
    co_await engine::WaitSeconds{HAND_SECONDS};
    if (hand) hand->SetActive(false);
    // Zero marks that no countdown is running, so the next call does not stop one that has ended.
    handDelayDisappear = 0;
}

// Acts as the player's tap on this one quest, and does nothing when it is not in the list.
void QuestPanel::ClickFindQuestTut() {
    if (auto* entry = FindActive("q_0_05")) entry->OnClick();
}

engine::Transform* QuestPanel::GetBtnQuest() {
    auto* entry = FindActive("q_0_05");
    // Null while that quest has no entry, so the caller has to check.
    return entry ? &entry->transform() : nullptr;
}

}  // namespace isle::quests

/*
 * Shows one island's side quest: its tasks, its milestone track and its premium offer. Initialize
 * builds the rows and milestone buttons from the config, and Show redraws them from the saved
 * state on opening and starts two coroutines, the countdown and the progress bar. Points take two
 * steps: OnCompleteQuest adds them to currentPoint, and UpdateProgressSlider later moves them into
 * progress and milestones while it animates the bar. Messages from the bus keep badges and premium
 * parts current while the panel is enabled. OnClickClose shrinks the popup, then deactivates the
 * panel and brings back the HUD and quest list.
 */
#include "quests/side/side_quest_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/config/config_wrapper_quest.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/skeleton_graphic.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/island_travel.h"
#include "quests/quest_links.h"
#include "quests/quest_panel.h"
#include "quests/side/side_quest_links.h"
#include "quests/side/side_quest_parts.h"
#include "quests/side/side_quest_rules.h"
#include "quests/tutorial/tutorial_controller.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/notify.h"

namespace isle::quests {

using frame::QenMessageType;
using namespace side_parts;

namespace {
constexpr const char* LOG = "SideQuestPanel";

int CurrentIsland() {
    const auto& map = data::DataWrapperInfo::CurrentMap();
    return map ? map->id : -1;
}
long long Now() { return static_cast<long long>(frame::TimeManager::UnixTimeNow()); }

// The image is passed by value so that the callback owns a Ref that outlives this call and can
// tell whether the image still exists.
void LoadSprite(engine::Ref<engine::Image> image, const std::string& key) {
    if (!image) return;
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
        sprites->GetIconSprite(key, [image](std::optional<engine::Sprite> s) {
            if (image) image->SetSprite(std::move(s));
        });
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

data::SideQuestState* SideQuestPanel::state() const { return data::DataWrapperQuest::GetSideQuestByMap(mapId); }

int SideQuestPanel::CurrentMileStoneClamped() const {
    const auto* s = state();
    // Once the last milestone is passed, the saved index is no longer a valid position, so it is
    // clamped before it picks a milestone.
    return s ? SideQuestRules::ClampedMilestone(*s, static_cast<int>(rewardElements.size())) : 0;
}

bool SideQuestPanel::HasUnlockPremium() const {
    return data && data::DataWrapperIAP::HasBoughtPack(data->premiumPackName);
}

// ---- set-up ----

void SideQuestPanel::Initialize(int id) {
    // Meant to run once, before the first Show: it appends to elements and rewardElements without
    // clearing them, so a second call would double the rows.
    mapId = id;
    data = data::ConfigWrapperQuest::GetSideQuestData(mapId);
    data::SideQuestState* s = state();
    // Show makes the same test, so the panel cannot be opened while either is missing.
    if (!data || !s) {
        engine::Log::Error(LOG, "island " + std::to_string(mapId) + " has no side quest to show");
        return;
    }
    if (auto& setup = SideQuestLinks::Get().SetupPack; setup && btnBuyPack) setup(*btnBuyPack, data->premiumPackName);
    const std::string island = "name_island_" + std::to_string(mapId);
    if (textName)
        frame::GameUtils::GetTranslateTextAsync(island).OnCompleted([t = textName](const std::string& text) {
            if (t) t->SetText(text);
        });
    LoadSprite(iconPack, "sq_" + std::to_string(mapId) + "_pack");

    engine::Ref<SideQuestPanel> self(this);
    auto& scenes = engine::Runtime::Current().scenes();
    if (elementTemplate && elementHolder)
        for (const auto& task : data->quests) {
            auto* copy = scenes.Instantiate(*elementTemplate, elementHolder.get());
            auto* row = copy ? copy->GetComponent<SideQuestElement>() : nullptr;
            if (!row) break;
            copy->SetActive(true);
            // The copy is switched on before this call. InitData skips widgets that are unset, so
            // the row's Awake has to have bound them by now.
            row->InitData(
                task, [self](SideQuestElement* e) { if (self) self->OnCompleteQuest(e); },
                [self](const std::string& target) { if (self) self->FindSource(target); });
            elements.emplace_back(row);
        }
    // The first reward of the first task supplies the point icon for the header and all rows, so
    // the tasks are taken to share one point item.
    if (!data->quests.empty() && !data->quests[0].rewards.empty()) {
        const std::string points = data->quests[0].rewards[0].id;
        LoadSprite(iconProgressReward, points);
        for (auto& row : elements) LoadSprite(row->iconReward, points);
    }
    const int count = static_cast<int>(data->milestones.size());
    if (btnRewardTemplate && btnRewardHolder)
        for (int i = 0; i < count; ++i) {
            auto* copy = scenes.Instantiate(*btnRewardTemplate, btnRewardHolder.get());
            auto* button = copy ? copy->GetComponent<SideQuestRewardButton>() : nullptr;
            if (!button) break;
            copy->SetActive(true);
            button->InitData(mapId, data->milestones[i], i, [self](SideQuestRewardButton* b, bool premium) {
                if (self) self->OnShowInfo(b, premium);
            });
            button->Init(count);
            button->SetLock(!HasUnlockPremium());
            rewardElements.emplace_back(button);
        }
    // The tutorial popup loads on its own and may be absent for a while; OnClickTutorial does
    // nothing until it is here.
    scenes.InstantiateAsync(TUTORIAL_KEY, &gameObject(), [self](engine::GameObject* go) {
        if (!go) {
            engine::Log::Error(LOG, std::string("the template ") + TUTORIAL_KEY + " did not load");
            return;
        }
        if (!self) {
            engine::GameObject::Destroy(go);
            return;
        }
        self->popupTutorial = engine::Ref<engine::GameObject>(go);
        LoadSprite(Part<engine::Image>(*go, "Icon"), "sq_" + std::to_string(self->mapId) + "_progress");
        go->transform().localPosition = engine::Vec3{0, 0, 0};
        // A press on the popup's button restores the background that OnClickTutorial switched off.
        if (auto* button = go->GetComponentInChildren<engine::Button>(true))
            button->onClick.AddListener([self] {
                if (self) SetActive(self->bg, true);
            });
        go->SetActive(false);
    });
}

void SideQuestPanel::FindSource(const std::string& id) {
    // On the current island the finder looks for the item; elsewhere the world map points at the
    // island and a notice names it. The panel closes in both cases to clear the view.
    if (mapId == CurrentIsland()) {
        QuestLinks::Get().Find(id, true);
    } else {
        if (auto& point = QuestLinks::Get().PointToIsland) point(mapId);
        using frame::GameUtils;
        ui::Notify::ShowText(GameUtils::GetTranslateText("Go") + " " + GameUtils::GetTranslateText("name_island_" + std::to_string(mapId)) +
                             " " + GameUtils::GetTranslateText("to complete"));
    }
    OnClickClose();
}

// ---- opening and closing ----

void SideQuestPanel::Show(const std::string& mapID) {
    // An empty id opens the panel whatever its island. The panel of island 2 also accepts the id 2
    // but ignores 1, which is how a message meant for the current island leaves the others shut.
    if (!mapID.empty() && mapID != std::to_string(mapId)) return;
    if (!data || !state()) return;
    const bool premium = HasUnlockPremium();
    SetActive(btnBuyPack, !premium);
    SetActive(panelActivated, premium);
    if (btnGo) {
        btnGo->gameObject().SetActive(CurrentIsland() != mapId);
        btnGo->SetInteractable(true);
    }
    PlayClip(appearClip);
    SideQuestController::Get().panelActive = engine::Ref<SideQuestPanel>(this);
    OnClickTab(0);
    // Rows are redrawn before CheckShowPassiveTut below, because Init moves finished rows to the
    // front and the hint looks at the first child.
    for (auto& row : elements)
        if (row) row->Init();
    RefreshButtons();
    RefreshTexts();
    CheckNotiTaskActive();
    CheckNotiRewardActive();
    CheckShowPassiveTut();
    if (auto* hud = ui::UIPlay::Instance()) hud->Hide();
    if (auto* list = QuestPanel::Instance()) list->Hide();
    // Activation precedes the coroutines started below; OnDisable has reset their handles, so a
    // reopened panel starts new ones.
    gameObject().SetActive(true);
    if (popup) {
        popup->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*popup, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(popup.get());
    }
    // A claimable row has been moved to the front, so the list glides to position 1, its top, to
    // bring it into view.
    if (!tabs.empty() && tabs[0] && SideQuestRules::HasClaimableTask(*state(), *data))
        if (auto* list = tabs[0]->GetComponentInChildren<engine::ScrollRect>(true)) {
            engine::Ref<engine::ScrollRect> scroll(list);
            engine::Tweens::Float(scroll->verticalNormalizedPosition(), 1, 0.5f, [scroll](float v) {
                if (scroll) scroll->SetVerticalNormalizedPosition(v);
            }).SetTarget(list);
        }
    // Show may be called while the panel is open. Stopping the earlier run keeps two loops from
    // writing the same texts and, for the slider, from consuming the same points.
    if (countDownTask_) StopCoroutine(countDownTask_);
    countDownTask_ = StartCoroutine(CountDown());
    if (sliderTask_) StopCoroutine(sliderTask_);
    sliderTask_ = StartCoroutine(UpdateProgressSlider());
}

void SideQuestPanel::RefreshButtons() {
    const int count = static_cast<int>(rewardElements.size());
    for (auto& b : rewardElements)
        if (b) b->Init(count);
}

void SideQuestPanel::RefreshTexts() {
    const auto* s = state();
    if (!s || !data || data->milestones.empty()) return;
    const int point = data->milestones[CurrentMileStoneClamped()].point;
    const std::string island = frame::GameUtils::GetTranslateText("name_island_" + std::to_string(mapId));
    SetText(textName, island);
    SetText(textProgress, std::to_string(s->progress) + "/" + std::to_string(point));
    SetText(textMilestone, std::to_string(CurrentMileStoneClamped() + 1));
    SetText(textPackDes, frame::GameUtils::GetTranslateText("text_pack_des", {island}));
    // With progress 30 and a milestone at 120 the bar stands at 0.25; a milestone at 0 leaves the
    // bar empty instead of dividing by zero.
    if (sliderProgress) sliderProgress->SetValue(point > 0 ? static_cast<float>(s->progress) / static_cast<float>(point) : 0.0f);
}

void SideQuestPanel::OnClickClose() {
    // Callers such as the end of a side quest may close a panel that is not open; without this
    // test they would bring back the HUD and quest list.
    if (!gameObject().activeSelf()) return;
    engine::Ref<SideQuestPanel> self(this);
    auto done = [self] {
        if (!self) return;
        self->gameObject().SetActive(false);
        if (auto* hud = ui::UIPlay::Instance()) hud->Show();
        if (auto* list = QuestPanel::Instance()) list->Show();
    };
    if (!popup) {
        done();
        return;
    }
    engine::Tweens::Scale(*popup, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetTarget(popup.get()).OnComplete(done);
}

void SideQuestPanel::OnClickTab(int tabId) {
    for (auto& t : tabs) SetActive(t, false);
    if (tabId >= 0 && tabId < static_cast<int>(tabs.size())) SetActive(tabs[tabId], true);
    if (tabId == 1) StartScrollToNewest();
}

void SideQuestPanel::OnClickGo() {
    engine::Runtime::Current().prefs().SetFloat("enter_island_" + std::to_string(mapId), static_cast<float>(Now()));
    // Blocks a second press while the journey starts; Show enables it again.
    if (btnGo) btnGo->SetInteractable(false);
    LeaveForIsland(mapId);
}

void SideQuestPanel::OnClickTutorial() {
    if (!popupTutorial) return;
    popupTutorial->SetActive(true);
    SetActive(bg, false);
    if (auto* figure = popupTutorial->GetComponentInChildren<engine::SkeletonGraphic>(true)) figure->SetAnimation(0, "lvl1", false);
}

// ---- messages ----

void SideQuestPanel::OnEnable() {
    for (auto type : {QenMessageType::OnBuyIAP, QenMessageType::OnProgressSideQuest, QenMessageType::OnRewardProgressSideQuest}) {
        // Guards against a double subscription if enabling happens twice without a disable
        // between.
        if (std::find(subscribed_.begin(), subscribed_.end(), type) != subscribed_.end()) continue;
        subscribed_.push_back(type);
        Subscribe(type, this);
    }
}

void SideQuestPanel::OnDisable() {
    for (auto type : subscribed_) Unsubscribe(type, this);
    subscribed_.clear();
    // With the old handles kept, the next Show would try to stop coroutines from the earlier
    // opening.
    countDownTask_ = sliderTask_ = scrollTask_ = 0;
}

void SideQuestPanel::Handle(const frame::Message& message) {
    switch (message.type) {
        case QenMessageType::OnRewardProgressSideQuest:
            CheckNotiRewardActive();
            // The row writes this key before it sends the claim message, so the hint goes away
            // with the first claim.
            if (passiveTutObject && engine::Runtime::Current().prefs().GetInt(SideQuestElement::PASSIVE_TUT_KEY, 0) == 1)
                passiveTutObject->SetActive(false);
            break;
        case QenMessageType::OnProgressSideQuest:
            CheckNotiTaskActive();
            break;
        case QenMessageType::OnBuyIAP: {
            const auto* pack = message.Get<std::string>(0);
            // Purchases of other packs arrive here too; the first value names the pack.
            if (!data || !pack || *pack != data->premiumPackName) break;
            // The button arrives as a parameter, which the coroutine frame copies. A capture would
            // live in the temporary lambda and be gone when the coroutine resumes a frame later.
            StartCoroutine([](engine::Ref<engine::GameObject> button) -> engine::Task {
                co_await engine::NextFrame{};
                if (button) button->SetActive(false);
            }(btnBuyPack));
            SetActive(panelActivated, true);
            for (auto& b : rewardElements)
                if (b) b->SetLock(false);
            SetActive(notiReward, true);
            break;
        }
        default:
            break;
    }
}

// ---- tasks ----

void SideQuestPanel::OnCompleteQuest(SideQuestElement* element) {
    auto* s = state();
    if (!s || !element || !data || data->milestones.empty()) return;
    const int points = SideQuestRules::Points(element->Data);
    // Just the waiting points grow here. progress is unchanged, so the text below shows the old
    // figure until UpdateProgressSlider takes the points over.
    s->currentPoint += points;
    SetText(textProgress, std::to_string(s->progress) + "/" + std::to_string(data->milestones[CurrentMileStoneClamped()].point));
    if (element->iconReward && !element->Data.rewards.empty())
        ui::ItemProp::Spawn(element->Data.rewards[0].id, points, element->iconReward->gameObject(),
                            iconProgressReward ? &iconProgressReward->gameObject() : nullptr, true);
    CheckNotiTaskActive();
    RequestSave();
}

void SideQuestPanel::CheckNotiTaskActive() {
    const auto* s = state();
    SetActive(notiTask, s && data && SideQuestRules::HasClaimableTask(*s, *data));
}

void SideQuestPanel::CheckNotiRewardActive() {
    const auto* s = state();
    SetActive(notiReward, s && data && SideQuestRules::HasClaimableReward(*s, *data, HasUnlockPremium()));
}

void SideQuestPanel::CheckShowPassiveTut() {
    if (engine::Runtime::Current().prefs().GetInt(SideQuestElement::PASSIVE_TUT_KEY, 0) == 1) return;
    if (!elementHolder || elementHolder->childCount() == 0) return;
    auto* first = elementHolder->GetChild(0)->GetComponent<SideQuestElement>();
    // The hint teaches claiming, so it waits for a finished row at the front; an unfinished first
    // child means there is nothing to point at.
    if (!first || !first->IsFinished()) return;
    // Created on first need and reused; later calls just move it to the current first row.
    if (!passiveTutObject && passiveTutTemplate)
        passiveTutObject = engine::Ref<engine::GameObject>(engine::Runtime::Current().scenes().Instantiate(*passiveTutTemplate, &gameObject()));
    if (!passiveTutObject) return;
    passiveTutObject->SetActive(true);
    passiveTutObject->SetParent(&first->gameObject(), false);
    passiveTutObject->transform().localPosition = engine::Vec3{0, 0, 0};
}

// ---- info and track ----

std::string SideQuestPanel::InfoText(const data::SideQuestMilestoneData& m, bool isPremium, bool premiumUnlocked) {
    using frame::GameUtils;
    const std::string atPoint = GameUtils::GetTranslateText("unlock_at_point", {std::to_string(m.point)});
    // A locked premium reward reports the lock first, even if it has a description. A normal slot
    // without a reward, or a reward without a description, falls back to the text that names the
    // points needed.
    if (isPremium && !premiumUnlocked) return GameUtils::GetTranslateText("unlock_premium");
    if (!isPremium && !SideQuestRules::HasNormalReward(m)) return atPoint;
    const auto& r = isPremium ? m.rewardPremium : m.rewardNormal;
    if (r.hasDescription) return GameUtils::GetTranslateText("des_" + r.id);
    return atPoint;
}

void SideQuestPanel::OnShowInfo(SideQuestRewardButton* button, bool isPremium) {
    if (!popupInfo || !button) return;
    auto& group = isPremium ? button->premiumGroup : button->normalGroup;
    // The info bubble hangs under the pressed reward's own button, or under the whole milestone
    // button when that part is unset.
    engine::GameObject* anchor = group.buttonReward ? &group.buttonReward->gameObject() : &button->gameObject();
    popupInfo->transform().localScale = engine::Vec3{0, 0, 0};
    popupInfo->SetParent(anchor, false);
    popupInfo->transform().localPosition = engine::Vec3{0, 0, 0};
    popupInfo->SetActive(true);
    SetText(textInfo, InfoText(button->Data, isPremium, HasUnlockPremium()));
    engine::Tweens::Scale(*popupInfo, 1.0f, 0.25f).SetEase(engine::Ease::OutBack).SetTarget(popupInfo.get());
}

void SideQuestPanel::StartScrollToNewest() {
    if (!gameObject().activeInHierarchy()) return;
    if (scrollTask_) StopCoroutine(scrollTask_);
    scrollTask_ = StartCoroutine(ScrollToNewest());
}

engine::Task SideQuestPanel::ScrollToNewest() {
    co_await engine::WaitSeconds{0.25f};
    const auto* s = state();
    const int count = static_cast<int>(rewardElements.size());
    if (!s || count == 0) co_return;
    const int a = SideQuestRules::NewestMilestone(*s, HasUnlockPremium());
    // Maps the index to the range 0 to 1: with 5 milestones, index 2 gives 2 / 4 = 0.5. A single
    // milestone gives 0 and avoids dividing by zero.
    const float target = count > 1 ? std::clamp(static_cast<float>(a) / static_cast<float>(count - 1), 0.0f, 1.0f) : 0.0f;
    auto apply = [this] {
        if (itemsReward) itemsReward->SetHorizontalNormalizedPosition(trackPosition);
    };
    while (std::abs(target - trackPosition) > 0.02f) {
        const float step = engine::Runtime::Current().time().deltaTime;
        // Moves at one full track length per second, and min stops it from overshooting the
        // target. trackPosition is a member, so the next scroll continues from here.
        trackPosition += target > trackPosition ? std::min(step, target - trackPosition) : -std::min(step, trackPosition - target);
        apply();
        co_await engine::NextFrame{};
    }
    trackPosition = target;
    apply();
    // Marks the run as over, so StartScrollToNewest does not stop a finished coroutine.
    scrollTask_ = 0;
}

// ---- tasks run while open ----

std::string SideQuestPanel::CountDownText(long long secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    const float f = static_cast<float>(secondsLeft);
    using frame::Utils;
    char text[64];
    // Seconds appear when less than a day is left: 1 day, 2 hours and 3 minutes read 1d 02h 03m,
    // while 5 hours, 6 minutes and 7 seconds read 5h 06m 07s.
    if (Utils::GetDays(f) > 0)
        std::snprintf(text, sizeof text, "%dd %02dh %02dm", Utils::GetDays(f), Utils::GetHoursInDay(f), Utils::GetMinutes(f));
    else
        std::snprintf(text, sizeof text, "%dh %02dm %02ds", Utils::GetHoursInDay(f), Utils::GetMinutes(f), Utils::GetSeconds(f));
    return text;
}

engine::Task SideQuestPanel::CountDown() {
    const auto* s = state();
    if (!s || !data) co_return;
    // The end is fixed when the panel opens. Reaching it changes the text alone; the icon's own
    // countdown ends the side quest.
    const long long end = SideQuestRules::EndTime(*s, *data);
    while (Now() < end) {
        SetText(textCountDown, CountDownText(end - Now()));
        co_await engine::WaitRealtime{1};
    }
    SetText(textCountDown, "0d00h");
}

engine::Task SideQuestPanel::UpdateProgressSlider() {
    while (true) {
        auto* s = state();
        const int count = data ? static_cast<int>(data->milestones.size()) : 0;
        // Idles frame by frame until there are points to hand out, so points claimed later in the
        // same opening are picked up without a restart.
        if (!s || count == 0 || s->currentPoint <= 0 || s->currentMilestone >= count) {
            co_await engine::NextFrame{};
            continue;
        }
        // A tween still running from the previous round would fight the new one over the value.
        if (sliderProgress) engine::TweenManager::Current().Kill(sliderProgress.get());
        auto bar = [this](float to, float seconds) {
            if (!sliderProgress) return engine::Tween();
            engine::Ref<engine::Slider> slider = sliderProgress;
            return engine::Tweens::Float(slider->value(), to, seconds, [slider](float v) {
                if (slider) slider->SetValue(v);
            }).SetTarget(slider.get());
        };
        // Read before ApplyPointsStep, which may advance the milestone; the text for a filled bar
        // needs the goal just reached.
        const int point = data->milestones[SideQuestRules::ClampedMilestone(*s, count)].point;
        // False means the points did not fill the milestone: the bar moves to the new share, for
        // example 30 of 120 to 0.25. True means the goal was reached, and the bar runs to 1 before
        // it empties for the next one.
        if (!SideQuestRules::ApplyPointsStep(*s, *data)) {
            bar(point > 0 ? static_cast<float>(s->progress) / static_cast<float>(point) : 0.0f, BAR_FILL_SECONDS);
            SetText(textProgress, std::to_string(s->progress) + "/" + std::to_string(point));
            co_await engine::WaitRealtime{POINTS_PAUSE_SECONDS};
            RequestSave();
            co_await engine::NextFrame{};
            continue;
        }
        const bool further = s->currentMilestone < count;
        engine::Ref<SideQuestPanel> self(this);
        // Runs when the bar is full, some time after this step, so the panel is tested and the
        // state looked up again.
        bar(1, BAR_FILL_SECONDS).OnComplete([self, further] {
            if (!self || !further) return;
            auto* st = self->state();
            if (!st) return;
            const int next = self->data->milestones[SideQuestRules::ClampedMilestone(*st, static_cast<int>(self->data->milestones.size()))].point;
            if (self->sliderProgress) {
                engine::Ref<engine::Slider> slider = self->sliderProgress;
                engine::Tweens::Float(slider->value(), 0, BAR_EMPTY_SECONDS, [slider](float v) {
                    if (slider) slider->SetValue(v);
                }).SetTarget(slider.get());
            }
            SetText(self->textProgress, "0/" + std::to_string(next));
            SetText(self->textMilestone, std::to_string(self->CurrentMileStoneClamped() + 1));
        });
        SetText(textProgress, std::to_string(point) + "/" + std::to_string(point));
        // Lets the badges of panel and icon take in the newly reached reward.
        SendMessage(frame::Message(QenMessageType::OnRewardProgressSideQuest));
        RefreshButtons();
        // Past the last milestone no more points are handed out, so the loop ends.
        if (!further) co_return;
        co_await engine::WaitRealtime{MILESTONE_PAUSE_SECONDS};
        RequestSave();
        co_await engine::NextFrame{};
    }
}

// ---- template ----

void SideQuestPanel::BindParts() {
    // Parts are found by child name, so renaming a child in the template leaves its reference
    // empty.
    const auto& go = gameObject();
    popup = PartObject(go, "Popup");
    elementHolder = PartObject(go, "ElementHolder");
    btnRewardHolder = PartObject(go, "BtnRewardHolder");
    bg = PartObject(go, "Bg");
    panelActivated = PartObject(go, "PanelActivated");
    btnBuyPack = PartObject(go, "BtnBuyPack");
    btnGo = Part<engine::Button>(go, "BtnGo");
    // The order is fixed by OnClickTab: 0 is tasks, 1 is milestones, and 1 starts the scroll.
    tabs = {PartObject(go, "TabTasks"), PartObject(go, "TabMilestones")};
    popupInfo = PartObject(go, "PopupInfo");
    notiTask = PartObject(go, "NotiTask");
    notiReward = PartObject(go, "NotiReward");
    elementTemplate = PartObject(go, "SideQuestElement");
    btnRewardTemplate = PartObject(go, "SideQuestRewardButton");
    textName = Part<engine::Text>(go, "TextName");
    textCountDown = Part<engine::Text>(go, "TextCountDown");
    textInfo = Part<engine::Text>(go, "TextInfo");
    textProgress = Part<engine::Text>(go, "TextProgress");
    textMilestone = Part<engine::Text>(go, "TextMilestone");
    textPackDes = Part<engine::Text>(go, "TextPackDes");
    iconPack = Part<engine::Image>(go, "IconPack");
    iconProgressReward = Part<engine::Image>(go, "IconProgressReward");
    sliderProgress = Part<engine::Slider>(go, "SliderProgress");
    passiveTutTemplate = PartObject(go, "PassiveTut");
    itemsReward = Part<engine::ScrollRect>(go, "ItemsReward");
    engine::Ref<SideQuestPanel> self(this);
    // The listener keeps its own copies of self and act, since bind and its argument end with this
    // method. A missing button is skipped.
    auto bind = [&](const char* name, std::function<void(SideQuestPanel&)> act) {
        if (auto b = Part<engine::Button>(go, name)) b->onClick.AddListener([self, act] {
            if (self) act(*self);
        });
    };
    bind("BtnClose", [](SideQuestPanel& p) { p.OnClickClose(); });
    bind("BtnGo", [](SideQuestPanel& p) { p.OnClickGo(); });
    bind("BtnTutorial", [](SideQuestPanel& p) { p.OnClickTutorial(); });
    bind("BtnTabTasks", [](SideQuestPanel& p) { p.OnClickTab(0); });
    bind("BtnTabMilestones", [](SideQuestPanel& p) { p.OnClickTab(1); });
}

}  // namespace isle::quests

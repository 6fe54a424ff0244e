/*
 * Runs one island's side quest from the HUD. Start binds the widgets and launches Starter, which
 * either hides the icon or sets up the countdown, messages, task listeners and panel. Listeners
 * write progress into the saved state and broadcast it; Handle answers by refreshing the badge and
 * checking whether all rewards are claimed. When time runs out, CountDown hands over to
 * EndSideQuest, which completes the state, pays what is unclaimed and hides the icon. The data
 * pointer stays null until Starter has read the config, so methods test it along with the saved
 * state.
 */
#include "quests/side/side_quest_icon.h"

#include <cstdio>

#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "frame/manager_container.h"
#include "frame/popup/base_popup.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/quest_links.h"
#include "quests/side/side_quest_panel.h"
#include "quests/side/side_quest_reward_panel.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
constexpr const char* LOG = "SideQuestIcon";

int CurrentIsland() {
    const auto& map = data::DataWrapperInfo::CurrentMap();
    return map ? map->id : -1;
}
long long Now() { return static_cast<long long>(frame::TimeManager::UnixTimeNow()); }
}  // namespace

data::SideQuestState* SideQuestIcon::State() const { return data::DataWrapperQuest::GetSideQuestByMap(mapId); }

bool SideQuestIcon::HasPremium() const { return data && data::DataWrapperIAP::HasBoughtPack(data->premiumPackName); }

std::string SideQuestIcon::CountDownText(long long secondsLeft) {
    // A time already past counts as zero. Two days and five hours left give 2d05h inside the
    // colour tag.
    if (secondsLeft < 0) secondsLeft = 0;
    const float s = static_cast<float>(secondsLeft);
    char text[64];
    std::snprintf(text, sizeof text, "<color=#323232>%dd%02dh</color>", frame::Utils::GetDays(s), frame::Utils::GetHoursInDay(s));
    return text;
}

void SideQuestIcon::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "mapId", mapId);
    engine::ReadField(fields, "dialogId", dialogId);
}

// Copies just the two fields that ReadFields loads; widgets, config and listeners are set up by
// the copy's own Start.
std::unique_ptr<engine::Component> SideQuestIcon::Clone() const {
    auto copy = std::make_unique<SideQuestIcon>();
    copy->mapId = mapId;
    copy->dialogId = dialogId;
    return copy;
}

void SideQuestIcon::Start() {
    auto& go = gameObject();
    if (!icon)
        if (auto* o = go.Find("Icon")) icon = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
    if (!noti) noti = engine::Ref<engine::GameObject>(go.Find("Noti"));
    if (!textCountDown)
        if (auto* o = go.Find("TextCountDown")) textCountDown = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    if (auto* button = go.GetComponent<engine::Button>()) {
        engine::Ref<SideQuestIcon> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }
    StartCoroutine(Starter());
}

void SideQuestIcon::Hide() { gameObject().SetActive(false); }

void SideQuestIcon::SetSubscribed(QenMessageType type, bool on) { quests::SetSubscribed(subscribed_, on, type, this); }

engine::Task SideQuestIcon::Starter() {
    data::SideQuestState* state = State();
    const data::MapData* row = data::ConfigWrapperMap::GetMapDataById(mapId);
    bool locked = !state || state->completed || !row || data::DataWrapperInfo::Level() < row->unlockLevel ||
                  data::FollowControllerHook::IsVisitorMode();
    // An island tied to its predecessor also needs that island's final quest done: mapId 3 asks
    // for the final quest of map 2. Map 0 has no predecessor, and a missing row for the previous
    // map leaves the icon unlocked.
    if (!locked && row->lockByPreviousMap && mapId > 0)
        if (const auto* previous = data::ConfigWrapperMap::GetMapDataById(mapId - 1))
            locked = !data::DataWrapperQuest::IsQuestCompleted(previous->finalQuest);
    data = data::ConfigWrapperQuest::GetSideQuestData(mapId);
    if (locked || !data) {
        Hide();
        co_return;
    }
    // The dialog is marked as played when it is requested, not when it closes, so it is not shown
    // again even if the player leaves in the middle of it.
    if (mapId == CurrentIsland() && !dialogId.empty() && !data::DataWrapperTutorialDialog::HasDialogPlayed(dialogId)) {
        QuestLinks::Get().ShowDialog(dialogId, nullptr);
        data::DataWrapperTutorialDialog::CompleteDialog(dialogId);
        RequestSave();
    }
    CheckNotiActive();
    // The stamp must be normalised before EndTime is taken from it, or the countdown would run
    // from the raw value.
    state->initTimeStamp = SideQuestRules::NormaliseStamp(state->initTimeStamp, static_cast<int>(Now()));

    if (Now() >= SideQuestRules::EndTime(*state, *data)) {
        if (state->completed)
            Hide();
        else
            StartCoroutine(EndSideQuest());
        co_return;
    }
    StartCoroutine(CountDown());
    for (auto type : {QenMessageType::OnBuyIAP, QenMessageType::OnProgressSideQuest, QenMessageType::OnRewardProgressSideQuest})
        SetSubscribed(type, true);
    auto& prefs = engine::Runtime::Current().prefs();
    // Needed while the listener has not yet written this key, for example
    // SideQuestReachRequirementFirstTime2 for island 2; after that the message is not sent again.
    if (prefs.GetInt(SideQuestListener::FIRST_TIME_KEY + std::to_string(mapId), 0) == 0)
        SetSubscribed(QenMessageType::OnSideQuestReachRequirementFirstTime, true);
    if (icon) {
        // Kept hidden until its sprite has arrived, and switched on by the callback below.
        icon->gameObject().SetActive(false);
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
            sprites->GetIconSprite("sq_" + std::to_string(mapId) + "_icon", [image = icon](std::optional<engine::Sprite> s) {
                if (!image) return;
                image->SetSprite(std::move(s));
                image->gameObject().SetActive(true);
            });
    }
    // Tasks count just on the island being played; icons of other islands still show their
    // countdown and panel.
    if (mapId == CurrentIsland())
        for (const auto& task : data->quests) listeners_.push_back(std::make_unique<SideQuestListener>(task));
    engine::Ref<SideQuestIcon> self(this);
    engine::Runtime::Current().scenes().InstantiateAsync(PANEL_KEY, frame::UIHolder::Get().root.get(), [self](engine::GameObject* go) {
        auto* made = go ? go->GetComponent<SideQuestPanel>() : nullptr;
        if (!made) {
            engine::Log::Error(LOG, std::string("the template ") + PANEL_KEY + " holds no side-quest panel");
            return;
        }
        // The load may finish after the icon has gone; the panel then has no owner and is
        // destroyed.
        if (!self) {
            engine::GameObject::Destroy(go);
            return;
        }
        self->panel = engine::Ref<SideQuestPanel>(made);
        made->Initialize(self->mapId);
        go->SetActive(false);
    });
}

engine::Task SideQuestIcon::CountDown() {
    const data::SideQuestState* state = State();
    if (!state || !data) co_return;
    const long long end = SideQuestRules::EndTime(*state, *data);
    while (Now() < end) {
        if (textCountDown) textCountDown->SetText(CountDownText(end - Now()));
        co_await engine::WaitRealtime{1};
    }
    if (textCountDown) textCountDown->SetText("0d00h");
    // Progress that arrives while EndSideQuest waits no longer refreshes the badge or hides the
    // icon.
    SetSubscribed(QenMessageType::OnProgressSideQuest, false);
    StartCoroutine(EndSideQuest());
}

engine::Task SideQuestIcon::EndSideQuest() {
    // The flag is never lowered, so one icon pays out at most once, even if the ending is started
    // again during the wait below.
    if (ending_) co_return;
    ending_ = true;
    while (engine::Runtime::Current().scenes().sceneCount() > 1) co_await engine::NextFrame{};
    // Completing comes first because RewardAll collects what is unclaimed from the resulting
    // state.
    CompleteAllQuest();
    RewardAll();
    Hide();
}

void SideQuestIcon::OnClick() {
    if (panel) panel->Show("");
}

void SideQuestIcon::CheckNotiActive() {
    if (!noti) return;
    noti->SetActive(false);
    const data::SideQuestState* state = State();
    if (!state || !data) return;
    noti->SetActive(SideQuestRules::HasClaimableTask(*state, *data) || SideQuestRules::HasClaimableReward(*state, *data, HasPremium()));
}

void SideQuestIcon::CheckIconActive() {
    data::SideQuestState* state = State();
    if (!state || !data || !SideQuestRules::AllRewardsClaimed(*state, *data)) return;
    state->completed = true;
    RequestSave();
    Hide();
}

void SideQuestIcon::CompleteAllQuest() {
    data::SideQuestState* state = State();
    if (!state || !data) return;
    SideQuestRules::CompleteAllQuest(*state, *data);
    RequestSave();
}

void SideQuestIcon::RewardAll() {
    data::SideQuestState* state = State();
    if (!state || !data) return;
    const auto rewards = SideQuestRules::Unclaimed(*state, *data, HasPremium());
    for (const auto& r : rewards) SideQuestRules::Grant(r.id, r.quantity);
    state->completed = true;
    RequestSave();
    if (panel) panel->OnClickClose();
    if (rewards.empty()) return;
    // The reward panel loads later, when this icon may be gone, so the callback carries its own
    // copies of the rewards and the island id and uses self just to remember the panel.
    engine::Runtime::Current().scenes().InstantiateAsync(
        REWARD_PANEL_KEY, frame::UIHolder::Get().root.get(), [self = engine::Ref<SideQuestIcon>(this), rewards, id = mapId](engine::GameObject* go) {
            auto* made = go ? go->GetComponent<SideQuestRewardPanel>() : nullptr;
            if (!made) {
                engine::Log::Error(LOG, std::string("the template ") + REWARD_PANEL_KEY + " holds no reward panel");
                return;
            }
            if (self) self->rewardPanel = engine::Ref<SideQuestRewardPanel>(made);
            made->Show(rewards, id);
        });
}

void SideQuestIcon::Handle(const frame::Message& message) {
    switch (message.type) {
        case QenMessageType::OnBuyIAP:
            CheckNotiActive();
            break;
        case QenMessageType::OnProgressSideQuest:
        case QenMessageType::OnRewardProgressSideQuest:
            CheckNotiActive();
            CheckIconActive();
            break;
        case QenMessageType::OnSideQuestReachRequirementFirstTime:
            if (panel) panel->Show(std::to_string(CurrentIsland()));
            break;
        default:
            break;
    }
}

void SideQuestIcon::OnDisable() {
    // Walks a copy, because each call passes subscribed_ itself to the helper that keeps it up to
    // date.
    for (auto type : std::vector<QenMessageType>(subscribed_)) SetSubscribed(type, false);
}

// Destroying the listeners ends their subscriptions. OnDisable leaves them alone, so tasks keep
// counting while the icon is merely inactive.
void SideQuestIcon::OnDestroy() { listeners_.clear(); }

}  // namespace isle::quests

/*
 * Drives the whale through hidden, stranded and rescued states, the last split into awake and
 * asleep. Start picks the state once from quest progress and from whether a visit is on; later
 * changes come from taps and from the visit-count message. A tap on a stranded whale spends the
 * rescue item at once or goes through the purchase popup, and both ways end in SaveWhale. Sleep
 * follows the original user's visit count, which the daily reset refills before set-up reads it.
 * The focus zone's trigger callbacks only flip a flag that the spray sound's listener checks.
 */
#include "social/whale/whale_controller.h"

#include <algorithm>

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/instance_pool.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "frame/audio_manager.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "objects/widgets/arrow_find.h"
#include "quests/quest_links.h"
#include "quests/tutorial/tutorial_services.h"
#include "social/random_visit/visit_random_friend_ui.h"
#include "ui/economy/resource_missing_single.h"
#include "ui/settings/panel_motion.h"
#include "world/camera_controller.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "WhaleController";
constexpr float ARROW_OFFSET = 1.2f;  // over the whale's back
using frame::PlayerPrefController;
using frame::QenMessageType;

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
bool Visiting() { return data::FollowControllerHook::IsVisitorMode(); }
bool Rescued() { return data::DataWrapperQuest::IsQuestCompleted(frame::Constants::SpecialID::QUEST_SAVE_WHALE); }

// Accepts null, so callers can pass optional parts unchecked, and skips SetActive when the object
// is already in the wanted state.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void WhaleController::ReadFields(const nlohmann::json& fields) {
    // The first four keys fill path strings, not references; Awake turns them into objects. The
    // key spelling "ranAgroud" is part of the data format, so renaming it here alone would cut the
    // link to the data.
    engine::ReadField(fields, "body", bodyPath_);
    engine::ReadField(fields, "saveUI", saveUIPath_);
    engine::ReadField(fields, "bubble", bubblePath_);
    engine::ReadField(fields, "ranAgroudPos", ranAgroudPath_);
    engine::ReadField(fields, "spriteBubbleBlue", spriteBubbleBlue);
    engine::ReadField(fields, "spriteBubbleRed", spriteBubbleRed);
    engine::ReadField(fields, "idleAnimation", idleAnimation);
    engine::ReadField(fields, "ranAgroudAnimation", ranAgroudAnimation);
    engine::ReadField(fields, "waterSprayAnimation", waterSprayAnimation);
    engine::ReadField(fields, "toSleepAnimation", toSleepAnimation);
    engine::ReadField(fields, "sleepAnimation", sleepAnimation);
    engine::ReadField(fields, "wakeUpAnimation", wakeUpAnimation);
    engine::ReadField(fields, "clickClip", clickClip);
    engine::ReadField(fields, "injuredClip", injuredClip);
    engine::ReadField(fields, "waterSprayClip", waterSprayClip);
    engine::ReadField(fields, "sleepClip", sleepClip);
    engine::ReadField(fields, "fxHarvest", fxHarvest);
}

// Looks up only the references that are still null, so one set beforehand is kept. ranAgroudPath_
// is empty by default and is then not searched for; InitializeWhale leaves the stranded body where
// it stands in that case. A missing body is logged but not fatal, since Body and Play both cope
// with a null skeleton.
void WhaleController::Awake() {
    engine::GameObject& self = gameObject();
    if (!skeletonAnimation)
        if (auto* body = engine::FindBelow(self, bodyPath_)) skeletonAnimation = body->GetComponent<engine::SkeletonAnimation>();
    if (!saveUI) saveUI = engine::Ref<engine::GameObject>(engine::FindBelow(self, saveUIPath_));
    if (!spriteRenderer)
        if (auto* bubble = engine::FindBelow(self, bubblePath_)) spriteRenderer = bubble->GetComponent<engine::SpriteRenderer>();
    if (!ranAgroudPos && !ranAgroudPath_.empty())
        ranAgroudPos = engine::Ref<engine::GameObject>(engine::FindBelow(self, ranAgroudPath_));
    if (!skeletonAnimation) engine::Log::Error(CLS, "WhaleController: " + self.Path() + " has no body at " + bodyPath_);
}

void WhaleController::Start() {
    InitializeWhale();
    // subscribed_ is set only when a bus was there to subscribe to, so OnDestroy removes exactly
    // what was added here.
    if (auto* bus = Bus(); bus && !subscribed_) {
        bus->AddSubscriber(QenMessageType::OnWhaleVisitCountChanged, this);
        subscribed_ = true;
    }
}

void WhaleController::OnDestroy() {
    if (auto* bus = Bus(); bus && subscribed_) bus->RemoveSubscriber(QenMessageType::OnWhaleVisitCountChanged, this);
    subscribed_ = false;
    StopAllCoroutines();
}

void WhaleController::Handle(const frame::Message& message) {
    // The message serves only as a signal; CheckSleepState reads the count afresh from the data
    // wrapper.
    if (message.type == QenMessageType::OnWhaleVisitCountChanged) CheckSleepState();
}

engine::GameObject* WhaleController::Body() const {
    return skeletonAnimation ? &skeletonAnimation->gameObject() : nullptr;
}

// Starts an animation on track 0 and, if "then" is given, queues that one to loop after it. When
// the animation is already current, the call returns before queuing anything.
void WhaleController::Play(const std::string& animation, bool loop, const std::string& then) {
    auto* skeleton = skeletonAnimation.get();
    if (!skeleton) return;
    // A state that is entered again keeps its animation running.
    if (auto* current = skeleton->GetCurrent(0); current && current->animation == animation) return;
    skeleton->SetAnimation(0, animation, loop);
    if (!then.empty()) skeleton->AddAnimation(0, then, true, 0);
}

void WhaleController::PlaySfx(const std::string& clip) const {
    if (clip.empty()) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
}

// During a visit the quest check is skipped, so the whale shows whatever the quest state is.
bool WhaleController::CanUnlock() const { return Visiting() || data::DataWrapperQuest::IsQuestCompleted(UNLOCK_QUEST); }

// Runs its body once per instance: the flag is set before any branch, so the early return for a
// locked whale counts as initialised too.
void WhaleController::InitializeWhale() {
    if (isInitialized) return;
    isInitialized = true;
    engine::GameObject* body = Body();
    if (!CanUnlock()) {
        SetShown(body, false);
        SetShown(saveUI.get(), false);
        return;
    }
    SetShown(body, true);
    // A visit takes the rescued branch even if the rescue quest is not complete.
    if (Rescued() || Visiting()) {
        if (auto* skeleton = skeletonAnimation.get()) {
            engine::Ref<WhaleController> self(this);
            // Plays the spray sound on every animation event without looking at its name, provided
            // the camera is in the focus zone. The Ref is tested first because the listener may be
            // called after the controller is gone.
            skeleton->onEvent.AddListener([self](const engine::TrackEntry&, const std::string&) {
                if (self && self->isFocusZone) self->PlaySfx(self->waterSprayClip);
            });
        }
        SetShown(saveUI.get(), false);
        if (body) body->transform().localPosition = {};
        data::DataWrapperInfo::SyncOriginalUserDataToPlayerPrefs();
        // The reset must come before the sleep check: on a new day the old count may be 0, and the
        // whale would be put to sleep although its visits are due for a refill.
        CheckAndResetDaily();
        CheckSleepStateAndSetupAnimation();
    } else {
        SetShown(saveUI.get(), true);
        SetShown(spriteRenderer ? &spriteRenderer->gameObject() : nullptr, true);
        if (auto* bubble = spriteRenderer.get()) {
            // The bubble shows whether the rescue can be paid for: with 0 items held it is red,
            // with 1 or more blue. The choice is made here once.
            const std::string& key = data::DataWrapperItem::GetItem(RESCUE_ITEM) >= 1 ? spriteBubbleBlue : spriteBubbleRed;
            // Copies the present sprite, or a default one, so that only the key changes and its
            // other settings stay.
            engine::Sprite sprite = bubble->sprite.value_or(engine::Sprite{});
            sprite.key = key;
            bubble->sprite = sprite;
        }
        if (body && ranAgroudPos) body->transform().localPosition = ranAgroudPos->transform().localPosition;
        Play(ranAgroudAnimation, true);
    }
    // Reached from both the rescued and the stranded branch, but not by a locked whale. The flag
    // check limits the save to the first time.
    if (data::DataWrapperQuest::IsQuestCompleted(frame::Constants::SpecialID::QUEST_USE_WHALE) &&
        !data::DataWrapperInfo::HasUnlockedSocial()) {
        data::DataWrapperInfo::SetHasUnlockedSocial(true);
        if (auto* saves = data::DataController::Self()) saves->SaveData(true);
    }
}

// Whole days since the Unix epoch, so the number changes at midnight UTC, not local midnight. For
// example, 1728050000 / 86400 gives day 20000 with 50000 seconds left over.
int WhaleController::GetCurrentDay() { return static_cast<int>(frame::TimeManager::UnixTimeNow() / SECONDS_PER_DAY); }

// Refills the visits at most once per day number and leaves them alone during a visit. Because the
// test is >=, a clock set back gives no refill: with 20000 stored, day 19999 returns early and day
// 20001 resets. Count and day are written both to the preferences and to the data wrapper, which
// must stay in step.
void WhaleController::CheckAndResetDaily() {
    if (Visiting()) return;
    const int today = GetCurrentDay();
    if (data::DataWrapperInfo::GetOriginalUserWhaleLastResetDay() >= today) return;
    const int count = frame::Constants::Value::WHALE_VISIT_COUNT;
    PlayerPrefController::SetOriginalUserWhaleVisitCount(count);
    PlayerPrefController::SetOriginalUserWhaleLastResetDay(today);
    engine::Runtime::Current().prefs().Save();
    data::DataWrapperInfo::SetWhaleVisitCount(count);
    data::DataWrapperInfo::SetWhaleLastResetDay(today);
}

// ---- sleep ----------------------------------------------------------------------------------------

void WhaleController::CheckSleepStateAndSetupAnimation() {
    if (data::DataWrapperInfo::GetOriginalUserWhaleVisitCount() <= 0) {
        SetSleepState(true);
        return;
    }
    SetSleepState(false);
    StopAllCoroutines();
}

// Acts only on a change: awake with 2 visits left does nothing, awake with 0 falls asleep, asleep
// with 1 wakes up. Without the early return each count message would replay the transition.
void WhaleController::CheckSleepState() {
    const bool spent = data::DataWrapperInfo::GetOriginalUserWhaleVisitCount() <= 0;
    if (isSleeping == spent) return;
    SetSleepState(spent);
    if (!spent) StopAllCoroutines();
}

void WhaleController::SetSleepState(bool sleep) {
    isSleeping = sleep;
    if (sleep) {
        StopAllCoroutines();
        Play(toSleepAnimation, false, sleepAnimation);
        return;
    }
    if (auto* body = Body()) body->transform().localPosition = {};
    Play(wakeUpAnimation, false, idleAnimation);
}

void WhaleController::WakeUpWhale() {
    if (!isSleeping) return;
    Play(wakeUpAnimation, false, idleAnimation);
    isSleeping = false;
}

// ---- the tap --------------------------------------------------------------------------------------

void WhaleController::OnWhaleClicked() {
    if (Rescued() || Visiting()) {
        if (isSleeping) {
            if (Visiting()) {
                ui::ShowToast("return_home_to_wake_up_moana");
                return;
            }
            PlaySfx(sleepClip);
        }
        PlaySfx(clickClip);
        ShowVisitRandomPopup();
        return;
    }
    // No visit is on at this point, so this comes down to the unlock quest.
    if (!CanUnlock()) return;
    PlaySfx(injuredClip);
    if (data::DataWrapperItem::GetItem(RESCUE_ITEM) >= 1) {
        data::DataWrapperItem::RemoveItem(RESCUE_ITEM, 1);
        SaveWhale();
        return;
    }
    auto* popup = ui::ResourceMissingSingle::Instance();
    if (!popup) return;
    engine::Ref<WhaleController> self(this);
    // The popup can outlive the whale, hence the Ref instead of a bare this.
    popup->Show(RESCUE_ITEM, 1, [self] {
        if (self) self->StartCoroutine(self->SaveAfterPurchase());
    });
}

engine::Task WhaleController::SaveAfterPurchase() {
    // Waits a frame and then counts the item again, so the rescue goes ahead only if the purchase
    // really left at least one to spend.
    co_await engine::NextFrame{};
    if (data::DataWrapperItem::GetItem(RESCUE_ITEM) < 1) co_return;
    data::DataWrapperItem::RemoveItem(RESCUE_ITEM, 1);
    SaveWhale();
}

// Expects the caller to have removed the rescue item already; it does not check or charge for it.
void WhaleController::SaveWhale() {
    SetShown(spriteRenderer ? &spriteRenderer->gameObject() : nullptr, false);
    if (!fxHarvest.empty())
        if (engine::GameObject* fx = engine::InstancePool::Take(fxHarvest)) {
            // The effect is placed before the coroutine moves the body, so it appears 0.55 above
            // the stranded position.
            engine::GameObject* body = Body();
            const engine::Vec3 at = (body ? body->transform().position() : transform().position()) + engine::Vec3{0, FX_HEIGHT, 0};
            fx->transform().localScale = {FX_SCALE, FX_SCALE, FX_SCALE};
            fx->transform().SetPosition(at);
            const engine::ParticleSystem* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true);
            engine::InstancePool::Return(fx, ps ? ps->main.duration : 0.f);
        }
    isSleeping = false;
    // Raises the counter to at least 1 and never lowers it: 0 becomes 1, 3 stays 3. It comes
    // before the save so that the new value is included.
    if (auto counter = data::DataWrapperQuest::GetAchievement(data::AchievementType::OnSaveWhale, SAVE_ACHIEVEMENT))
        counter->count = std::max(counter->count, 1);
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnSaveWhale, 1));
    if (auto* saves = data::DataController::Self()) {
        saves->SaveData(true);
        saves->ForceSaveCurrentMap();
    }
    StartCoroutine(PlayWakeUpAnimationAfterZoom());
}

// Hides the body, moves the camera to it, then shows it waking. With waits of 0.3 and 1 second,
// the body reappears about 1.3 seconds after the start.
engine::Task WhaleController::PlayWakeUpAnimationAfterZoom() {
    engine::GameObject* body = Body();
    if (body) body->transform().localPosition = {};
    Play(sleepAnimation, true);
    SetShown(body, false);
    co_await engine::WaitSeconds{HIDE_SECONDS};
    if (auto* camera = world::CameraController::Instance()) {
        // Fetched again because the pointer taken before the wait may no longer be valid.
        body = Body();
        camera->MoveTo(body ? body->transform().position() : transform().position(), CAMERA_SECONDS);
        camera->Zoom(CAMERA_SIZE, CAMERA_SECONDS);
    }
    co_await engine::WaitSeconds{CAMERA_SECONDS};
    SetShown(Body(), true);
    if (auto* skeleton = skeletonAnimation.get()) {
        // Sets the track directly instead of through Play, so wake_up starts from its first frame
        // whatever is current.
        skeleton->SetAnimation(0, wakeUpAnimation, false);
        skeleton->AddAnimation(0, idleAnimation, true, 0);
    }
}

void WhaleController::ShowVisitRandomPopup() {
    if (auto* panel = VisitRandomFriendUI::Instance()) panel->Show();
}

WhaleController* WhaleController::Find() {
    auto all = engine::Runtime::Current().FindAll<WhaleController>(true);
    return all.empty() ? nullptr : all.front();
}

// ---- focus zone -----------------------------------------------------------------------------------

void FocusZone::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "whaleController", whalePath_); }

// Keeps a reference that is already set. Otherwise it takes the first whale whose object name
// equals whalePath_, or simply the first one when that is empty; the value is compared with the
// name alone, not with a hierarchy path.
void FocusZone::Start() {
    if (whaleController) return;
    for (auto* whale : engine::Runtime::Current().FindAll<WhaleController>(true))
        if (whalePath_.empty() || whale->gameObject().name == whalePath_) {
            whaleController = engine::Ref<WhaleController>(whale);
            break;
        }
}

void FocusZone::OnTriggerEnter2D(const engine::TriggerContact2D& contact) {
    // Other colliders also enter the area; without the tag test they would switch the spray sound
    // on and off.
    if (contact.otherTag != CAMERA_TAG) return;
    if (auto* whale = whaleController.get()) whale->isFocusZone = true;
}

void FocusZone::OnTriggerExit2D(const engine::TriggerContact2D& contact) {
    if (contact.otherTag != CAMERA_TAG) return;
    if (auto* whale = whaleController.get()) whale->isFocusZone = false;
}

// ---- start-up -------------------------------------------------------------------------------------

void InstallWhale() {
    engine::ComponentRegistry::Register<WhaleController>(WhaleController::TYPE_NAME);
    engine::ComponentRegistry::Register<FocusZone>(FocusZone::TYPE_NAME);
    // Both hooks look the whale up at each call instead of keeping a pointer, so they follow scene
    // changes and do nothing when there is no whale.
    quests::TutorialServices::Get().OnWhaleClicked = [] {
        if (auto* whale = WhaleController::Find()) whale->OnWhaleClicked();
    };
    quests::QuestLinks::Get().ArrowFindShowWhale = [] {
        auto* whale = WhaleController::Find();
        auto* arrow = objects::ArrowFind::Instance();
        if (whale && arrow) arrow->Show(&whale->gameObject(), ARROW_OFFSET);
    };
}

}  // namespace isle::social

/*
 * Shows each world map entry as open, locked or coming soon, and runs the travel that a tap
 * starts. An entry is refreshed whenever it is enabled, from quests, level, stored times and event
 * ends; `Awake` has to come first, since it marks the event entries. A tap closes the old island's
 * accounts, saves, blocks the buttons and goes through the ad step to `SwitchIslandAndLoad`,
 * behind the clouds if there is a cover. The popup's `isTraveling` flag is shared by its entries
 * and keeps a second travel from starting. A page of entries can also be hidden and brought in one
 * by one.
 */
#include "ui/worldmap/map_element.h"

#include "data/config/config_wrapper_map.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/animator.h"
#include "engine/tween.h"
#include "frame/cloud_seams.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "ui/worldmap/island_change.h"
#include "ui/worldmap/map_popup.h"

namespace isle::ui {
namespace {

constexpr engine::Color LOCKED_TINT{0.6f, 0.6f, 0.6f, 1};
constexpr int64_t DAY = 86400;
// An island without its content yet: no level opens it.
constexpr char NOT_OPEN_YET[] = "des_lock_map_soon";

int64_t Now() { return frame::TimeManager::UnixTimeNow(); }

void SetShownPart(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

// ---- MapElement -----------------------------------------------------------------------------------

void MapElement::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "mapId", mapId);
    engine::ReadField(fields, "buildingID", buildingID);
    engine::ReadField(fields, "isCommingSoon", isCommingSoon);
}

// The default of -1 tells a missing whole-second stamp from a stored 0. Only without a usable one
// is the float read, and with neither the result is 0.
int64_t MapElement::EnterIslandTime(int id) {
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string key = ENTER_ISLAND_KEY + std::to_string(id);
    // Written as whole seconds; an older float stamp is read as it was kept.
    if (int stamp = prefs.GetInt(key, -1); stamp >= 0) return stamp;
    return static_cast<int64_t>(prefs.GetFloat(key, 0));
}

void MapElement::SetEnterIslandTime(int id, int64_t when) {
    engine::Runtime::Current().prefs().SetInt(ENTER_ISLAND_KEY + std::to_string(id), static_cast<int>(when));
}

engine::Button* MapElement::Button() { return Part<engine::Button>("icon"); }

// The checks run from the general to the special: coming soon, the previous island's final quest,
// the level, then the event or character condition. A missing design row sets no quest or level
// condition, and a missing previous row skips the quest check alone.
bool MapElement::IsMapUnlocked() const {
    if (isCommingSoon) return false;
    const data::MapData* row = data::ConfigWrapperMap::GetMapDataById(mapId);
    if (row && row->lockByPreviousMap) {
        const data::MapData* previous = data::ConfigWrapperMap::GetMapDataById(mapId - 1);
        if (previous && !data::DataWrapperQuest::IsQuestCompleted(previous->finalQuest)) return false;
    }
    if (row && data::DataWrapperInfo::Level() < row->unlockLevel) return false;
    if (IsMapEvent) return data::DataWrapperMap::IsMapEventActive(mapId);
    if (mapId == LAST_ISLAND) return data::DataWrapperCharacter::IsCharacterUnlocked(data::CharacterName::Frank);
    return true;
}

bool MapElement::CanClaim() const {
    if (buildingID.empty()) return false;
    auto& prefs = engine::Runtime::Current().prefs();
    // A building never collected from reads as 0, so its wait counts as over and the unlock flag
    // decides. Otherwise 21600 s (6 hours) must have passed: 21599 is too early.
    const int64_t collected = prefs.GetInt(buildingID + "TimeStampCollect", 0);
    return Now() - collected >= CLAIM_SECONDS && prefs.GetInt(buildingID + "Unlock", 0) == 1;
}

void MapElement::Awake() {
    mapEventData = data::ConfigWrapperMap::GetMapEventDataById(mapId);
    // Without an event row this is an ordinary island, and `IsMapEvent` stays false.
    if (!mapEventData) return;
    IsMapEvent = true;
    SetShownPart(Part("textTime"), false);
    const int64_t end = data::DataWrapperMap::GetMapEventTimeEnd(mapId);
    // An end of 0 or less counts as no end set, so such an entry stays visible.
    if (end > 0 && end < Now()) gameObject().SetActive(false);
}

void MapElement::OnEnable() { Refresh(); }

void MapElement::OnDisable() {
    // The id is zeroed as the countdown is stopped, so that a later enable does not try to stop it
    // again.
    if (countdown_) StopCoroutine(std::exchange(countdown_, 0));
    HideArrow();
}

void MapElement::Refresh() {
    if (isCommingSoon) {
        // said in words, as a level no player reaches would say nothing true
        SetShownPart(Part("textUnlock"), true);
        SetText(Part<engine::Text>("textUnlock"), frame::GameUtils::GetTranslateText(NOT_OPEN_YET));
        return;
    }
    const int64_t now = Now();
    // The end is checked again here because the event may have run out since `Awake`.
    if (IsMapEvent) {
        const int64_t end = data::DataWrapperMap::GetMapEventTimeEnd(mapId);
        if (end > 0 && end < now) {
            gameObject().SetActive(false);
            return;
        }
    }
    const data::MapData* row = data::ConfigWrapperMap::GetMapDataById(mapId);
    if (IsMapUnlocked()) {
        UnlockElement();
        if (engine::GameObject* badge = Part("notiHiddenQuest")) {
            using Q = data::DataWrapperQuest;
            // Whole division numbers the days since the Unix epoch, so "today" ends at midnight
            // UTC and not 24 hours after the visit: 172799 is in day 1, 172800 in day 2.
            const bool enteredToday = EnterIslandTime(mapId) / DAY == now / DAY;
            // The hidden quest badge needs a finished final quest, an unfinished last hidden quest
            // and no entry today. A claimable building shows the same badge regardless of these.
            bool shown = row && !enteredToday && !row->lastHiddenQuest.empty() && Q::IsQuestCompleted(row->finalQuest) &&
                         !Q::IsQuestCompleted(row->lastHiddenQuest);
            badge->SetActive(shown || CanClaim());
        }
        SetShownPart(Part("tickIcon"), row && data::DataWrapperQuest::IsQuestCompleted(row->finalQuest));
    } else {
        Lock();
    }
    SetText(Part<engine::Text>("textName"), frame::GameUtils::GetTranslateText("name_island_" + std::to_string(mapId)));
}

void MapElement::Lock() {
    SetShownPart(Part("notiHiddenQuest"), false);
    if (auto* b = Button()) b->SetInteractable(false);
    SetShownPart(Part("herePanel"), false);
    SetShownPart(Part("textUnlock"), true);
    if (auto* icon = Part<engine::Image>("icon")) icon->color = LOCKED_TINT;
    const data::MapData* row = data::ConfigWrapperMap::GetMapDataById(mapId);
    std::string reason;
    // The order picks the text when several conditions fail: a level no player can reach comes
    // first, then the required level. The island's own text is left for a missing quest, event or
    // character.
    if (row && row->unlockLevel > data::DataWrapperInfo::MaxReachableLevel())
        reason = frame::GameUtils::GetTranslateText(NOT_OPEN_YET);
    else if (row && data::DataWrapperInfo::Level() < row->unlockLevel)
        reason = frame::GameUtils::GetTranslateText("unlock_at_level", {std::to_string(row->unlockLevel)});
    else
        reason = frame::GameUtils::GetTranslateText("des_lock_map_" + std::to_string(mapId));
    SetText(Part<engine::Text>("textUnlock"), reason);
}

void MapElement::UnlockElement() {
    const bool here = frame::PlayerPrefController::CurrentMap() == mapId;
    auto* button = Button();
    if (button) button->SetInteractable(!here);
    SetShownPart(Part("herePanel"), here);
    SetShownPart(Part("textUnlock"), false);
    if (auto* icon = Part<engine::Image>("icon")) icon->color = engine::Color::White();
    if (!IsMapEvent) return;
    const int64_t end = data::DataWrapperMap::GetMapEventTimeEnd(mapId);
    if (end <= 0) return;
    const int64_t remaining = end - Now();
    // A refresh can come while a countdown runs; without this stop, two of them would write to the
    // same text.
    if (countdown_) StopCoroutine(std::exchange(countdown_, 0));
    if (remaining < 1) {
        SetShownPart(Part("textTime"), false);
        if (button) button->SetInteractable(false);
        return;
    }
    countdown_ = StartCoroutine(EventCountdown(remaining));
    if (button) button->SetInteractable(true);
}

// Counts its own one-second waits in real time instead of reading the clock again. Starting from 3
// it shows 3, 2 and 1, then hides the text and disables the button.
engine::Task MapElement::EventCountdown(int64_t remaining) {
    SetShownPart(Part("textTime"), true);
    while (true) {
        if (remaining <= 0) {
            SetShownPart(Part("textTime"), false);
            if (auto* b = Button()) b->SetInteractable(false);
            // Cleared because the task ends by itself here; a kept id would point to a finished
            // coroutine.
            countdown_ = 0;
            co_return;
        }
        SetText(Part<engine::Text>("textTime"), frame::Utils::FormatTimeDay(remaining));
        --remaining;
        co_await engine::WaitRealtime{1};
    }
}

void MapElement::ShowArrow() {
    engine::GameObject* arrow = Part("arrow");
    if (!arrow) return;
    arrow->SetActive(true);
    if (auto* anim = arrow->GetComponent<engine::Animator>()) anim->Play("ArrowIdleUI");
    // Showing the arrow again restarts its 5 seconds; the old timer would otherwise hide it early.
    if (arrowTimer_) StopCoroutine(std::exchange(arrowTimer_, 0));
    arrowTimer_ = StartCoroutine(HideArrowLater());
}

engine::Task MapElement::HideArrowLater() {
    co_await engine::WaitSeconds{ARROW_SECONDS};
    arrowTimer_ = 0;
    SetShownPart(Part("arrow"), false);
}

void MapElement::HideArrow() {
    if (arrowTimer_) StopCoroutine(std::exchange(arrowTimer_, 0));
    SetShownPart(Part("arrow"), false);
}

void MapElement::SetAlpha(float alpha) {
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

void MapElement::Appear() {
    // Tweens still running on this object are ended first, or they would work against the new
    // scale.
    engine::TweenManager::Current().Kill(&gameObject());
    gameObject().transform().localScale = {1.5f, 1.5f, 1};
    // OutBack runs past its target before settling, so the entry shrinks from 1.5 to slightly
    // under 1 and then comes back to 1.
    engine::Tweens::Scale(gameObject(), 1.0f, APPEAR_SECONDS).SetEase(engine::Ease::OutBack);
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) FadeGroup(*group, 1, APPEAR_SECONDS);
}

// ---- the travel -------------------------------------------------------------------------------------

void MapElement::SetButtonsInteractable(bool interactable) {
    auto* popup = gameObject().GetComponentInParent<MapPopup>(true);
    if (!popup) {
        if (auto* b = Button()) b->SetInteractable(interactable);
        return;
    }
    // The popup's other entries are switched too, so no other island can be tapped during the
    // travel. Without a popup only this entry's button changes.
    for (auto* e : popup->gameObject().GetComponentsInChildren<MapElement>(false))
        if (auto* b = e->Button()) b->SetInteractable(interactable);
}

void MapElement::OnClickGo() {
    // With the last island at 5 and the event island at 10, 6 to 9 and 11 upward end here. This
    // comes before `isTraveling` is set, so the toast leaves the map usable.
    if (mapId > LAST_ISLAND && mapId != EVENT_ISLAND) {
        ShowToast("Coming Soon");
        return;
    }
    auto* popup = gameObject().GetComponentInParent<MapPopup>(true);
    if (popup && popup->isTraveling) return;
    if (popup) popup->isTraveling = true;

    // Read now, because `SwitchIslandAndLoad` later makes the new island the current one, and the
    // play time belongs to the island being left.
    const int prev = frame::PlayerPrefController::CurrentMap();
    data::DataWrapperMap::UpdateIslandPlayTime(prev);
    if (int t = data::DataWrapperMap::GetIslandTotalPlayTime(prev); t > 0)
        frame::FirebaseServiceController::Get().LogIslandPlayTime(prev, t);
    // This stamp is what keeps the hidden quest badge off for the rest of the day.
    SetEnterIslandTime(mapId, Now());
    ForcedSave();
    auto& links = data::DataLinks::Get();
    // The upload comes after the forced save and is skipped unless the service exists, the player
    // is fully authenticated and both links are set.
    if (frame::FirebaseServiceController::Get().exists && links.isFullyAuthenticated && links.isFullyAuthenticated() &&
        links.postData)
        links.postData(false, true);
    SetButtonsInteractable(false);
    PopupRemoveAdFull();
}

void MapElement::PopupRemoveAdFull() {
    // The id is copied so that `load` does not need this entry, which may be gone by the time the
    // offer or the clouds call it.
    const int id = mapId;
    auto load = [id] { SwitchIslandAndLoad(id); };
    auto& ads = AdsLinks::Get();
    auto& offer = PanelLinks::Get().RemoveAdPanelShowPanel;
    if (Ask(ads.IsAdFullActive) && Ask(ads.IsPopupFirst) && offer) {
        if (ads.RemoveAdShowBtn) ads.RemoveAdShowBtn();
        // The offer is handed `load` and takes over the travel, so neither the interstitial nor
        // the clouds follow on this path.
        offer(load, true);
        return;
    }
    // The travel does not wait for the ad's callback, which only logs; the step to the clouds
    // follows straight after this call.
    if (Ask(ads.IsAdFullActive) && ads.ShowInterstitial)
        ads.ShowInterstitial([] {
            if (auto& log = AdsLinks::Get().LogAdsFullShow) log("popup_map");
        });
    // With a cover, the island changes 1.3 s later, once the clouds have had time to close;
    // without one, at once.
    if (auto* cloud = CloudOpenScene::Instance()) cloud->In(load);
    else load();
}

// ---- MapTab ---------------------------------------------------------------------------------------

std::vector<MapElement*> MapTab::elements() { return gameObject().GetComponentsInChildren<MapElement>(true); }

bool MapTab::Holds(int id) {
    for (auto* e : elements())
        if (e->mapId == id) return true;
    return false;
}

void MapTab::HideElements() {
    for (auto* e : elements()) e->SetAlpha(0);
}

// Everything is hidden before the first wait, then one entry appears per step: the first after one
// step, the third after three.
engine::Task MapTab::ShowElements() {
    HideElements();
    std::vector<engine::Ref<MapElement>> entries;
    for (auto* e : elements()) entries.emplace_back(e);
    co_await engine::WaitSeconds{MapPopup::STEP_SECONDS};
    for (auto& entry : entries) {
        // An entry may be destroyed during the waits, hence the Refs. One that is gone is skipped
        // but still takes up its step.
        if (entry) entry->Appear();
        co_await engine::WaitSeconds{MapPopup::STEP_SECONDS};
    }
}

}  // namespace isle::ui

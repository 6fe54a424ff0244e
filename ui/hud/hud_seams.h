// What the HUD, its start-up queue, its visitor layout and the harvest bubble call of subsystems above
// the UI layer (tutorial, dialogs, quest list, shops, ads, offers, events, social). Their owners fill
// these per-runtime hooks at start-up; tests fill recording fakes. An unset hook is skipped and an unset
// question answers the neutral value noted beside it (false, 0, none).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/event.h"
#include "engine/runtime.h"
#include "ui/user_profile_data.h"

namespace isle::ui {

// TutorialController and DialogController.
struct TutorialLinks {
    std::function<std::string()> ActiveTutorial;  // TutorialController.ActiveTutorial ("" when none runs)
    // DialogController.Show(id, onComplete, waitForPriorityPopups). The start-up queue asks with false for a
    // dialog it shows as one of its own entries: held behind that same queue, each would wait for the other.
    std::function<void(const std::string& dialogId, std::function<void()> onComplete, bool waitForPriorityPopups)>
        DialogShow;
    static TutorialLinks& Get() { return engine::Runtime::Current().Get<TutorialLinks>(); }
    static std::string Active() {
        auto& l = Get();
        return l.ActiveTutorial ? l.ActiveTutorial() : std::string();
    }
};

// QuestPanel.ShowFirstQuestDialog (only when the quest panel exists: unset means none).
struct QuestPanelLinks {
    std::function<void()> ShowFirstQuestDialog;
    static QuestPanelLinks& Get() { return engine::Runtime::Current().Get<QuestPanelLinks>(); }
};

// The panels the HUD opens, and the ones whose being open keeps it hidden.
struct PanelLinks {
    std::function<void()> ShopPanelShow;             // gem shop
    std::function<void()> ShopCoinPanelShow;
    std::function<void()> EnergyPanelShow;
    std::function<void()> BombPanelShow;
    std::function<void(int tab)> BuildingUIShow;     // build shop
    std::function<void()> InventoryUIShow;
    std::function<void()> MapPopupShow;
    std::function<void()> MapPopupOnClickHome;
    std::function<void()> SaleCollectionPanelShow;
    std::function<void()> ProfilePanelShow;
    std::function<void()> VisitRandomFriendUIShow;
    // RemoveAdPanel.ShowPanel(onClose, activeInterstitial).
    std::function<void(std::function<void()> onClose, bool activeInterstitial)> RemoveAdPanelShowPanel;
    // Active and enabled (false when unset).
    std::function<bool()> BuildingUIActive, ShopCoinPanelActive, ShopPanelActive, LevelupUIActive;
    static PanelLinks& Get() { return engine::Runtime::Current().Get<PanelLinks>(); }
};

// AdsController, RemoveAdController and the ad reports of FirebaseServiceController and ToviController.
struct AdsLinks {
    std::function<bool(const std::string& placement)> CanShowAds;
    std::function<float(const std::string& placement)> GetAdsCooldownSecond;  // 0 when unset
    std::function<bool()> IsRewardVideoAdsReady;
    std::function<void(const std::string& placement)> SetCoolDownAds;
    std::function<void(std::function<void()> onReward)> ShowVideoReward;  // no close callback
    std::function<void(const std::string& placement)> OnWatchAdsCompleted;
    std::function<void(std::function<void()> onShown)> ShowInterstitial;
    std::function<bool()> IsAdFullActive, IsPopupFirst;
    std::function<void()> RemoveAdShowBtn;
    std::function<bool()> ShouldEnergyAdsAlwaysShow;  // the remote flag "should_energy_ads_always_show"
    std::function<void(const std::string& placement)> LogAdsShow, LogAdsClick, LogAdsFullShow;
    std::function<void(const std::string& placement, const std::string& sub)> LogAdsView, LogAdViewed;
    std::function<int(const std::string& placement)> GetAdsReward;  // unset: 1, as for a missing placement
    std::function<void()> SetUserProperties;                        // ToviController.SetUserProperties
    static AdsLinks& Get() { return engine::Runtime::Current().Get<AdsLinks>(); }
};

// StarterPack, SaleCollectionController/Panel, ChainPackIcon and DailyRewardPanel.
struct OfferLinks {
    std::function<bool()> StarterPackExists;
    std::function<void()> StarterPackCheckIconActive;
    std::function<bool()> StarterPackCheckSpawn, StarterPackCanShowPopup;
    std::function<void(int64_t now)> StarterPackUpdateTimestamp;
    std::function<void()> StarterPackShowPopup;
    std::function<bool()> SaleCollectionExists;  // the scene's controller and the sale panel
    std::function<void()> SaleCollectionCheckIconActive;
    std::function<bool()> SaleCollectionCanShowPopup;
    std::function<void()> SaleCollectionShow;
    std::function<void()> ChainPackCheckIconActive;  // unset: the scene has no chain-pack icon
    std::function<bool()> DailyRewardCanShow, DailyRewardIsActive;
    std::function<void()> DailyRewardShow;
    static OfferLinks& Get() { return engine::Runtime::Current().Get<OfferLinks>(); }
};

// The card event, the event pass and the leaderboard events.
struct EventLinks {
    std::function<bool()> HasCardCollectionEvent;  // ConfigWrapperCard.GetCardCollectionEventData() gives one
    std::function<int()> GetCardCollectionLevelUnlock;
    std::function<bool()> IsCardEventEnded, IsCardEventActive, HasShownEndEventPopup, HasShownStartEventPopup;
    std::function<void()> ShowStartPopupOnly, ShowEndPopupOnly;  // CardCollectionPopup
    std::function<bool()> EventPassCanShowPopup, HasEventPassState, EventPassManagerRegistered;
    std::function<bool()> ActiveDailyQuestsEmpty, ActiveWeeklyQuestsEmpty;  // of the saved event-pass state
    std::function<void()> ResetDailyQuest, ResetWeeklyQuest, InitQuestsManually;
    std::function<void(int tab)> EventPassShow;
    // LeaderboardController.CheckHasEventCompleted(callback): the callback comes on a later frame.
    std::function<void(std::function<void()> onCompleted)> CheckHasEventCompleted;
    // LeaderboardController.CheckCompleteEvent(): whether it opened a result panel.
    std::function<bool()> CheckCompleteEvent;
    // A running leaderboard event with its instance and its tutorial not yet shown.
    std::function<bool()> LeaderboardNeedsPanel;
    // LeaderboardIcon.OnClick of the running event's icon: false when there is no such icon.
    std::function<bool()> ClickLeaderboardIcon;
    static EventLinks& Get() { return engine::Runtime::Current().Get<EventLinks>(); }
};

// FollowController, as the HUD's visitor layout calls it. Visiting itself is the data layer's
// FollowControllerHook.
struct FollowLinks {
    using Success = std::function<void(const std::string& message)>;
    using Failure = std::function<void(const std::string& key)>;
    std::function<std::string()> GetDisplayName;
    std::function<std::pair<std::string, std::string>()> GetVisitedUserInfo;  // id and name
    std::function<std::optional<UserProfileData>()> GetVisitedFriendProfile;
    std::function<bool(const std::string& id)> IsLikingFarm, IsFollowingUser;
    std::function<void(const std::string& id, Success, Failure)> LikeFarm, FollowUser, UnfollowUser;
    std::function<void(int likes)> UpdateCurrentUserLikes;
    std::function<void()> ExitVisitorMode;
    std::string defaultFriendAccountId;      // the built-in default friend (a setting)
    engine::Event<std::string> OnVisitUserChanged;  // the visited player's name
    static FollowLinks& Get() { return engine::Runtime::Current().Get<FollowLinks>(); }
};

// An unset question answers false.
inline bool Ask(const std::function<bool()>& f) { return f && f(); }

}  // namespace isle::ui

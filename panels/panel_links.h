// What the building panels call of their neighbours, one hooks struct per neighbour, per runtime. The
// neighbours fill them at start-up (ConnectPanelFrameLinks fills the frame's from the real frame code);
// tests fill them with recording fakes. An unset hook is skipped and answers the neutral value noted.
//
// Index: frame · map · map objects · quests and tutorial · HUD and general panels · shop and ads ·
//        cloud and analytics · social · order board · GetAdsReward
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_shop_records.h"
#include "data/save/count_object.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

// ---- frame --------------------------------------------------------------------------------------
struct PanelFrameLinks {
    // PopupGift.Show (rewards, boxId, source, sourceSub, onComplete, isShowBox, isCardPack).
    std::function<void(const std::vector<data::CountObject>& rewards, int boxId, const std::string& source,
                       const std::string& sourceSub, std::function<void()> onComplete, bool isShowBox, bool isCardPack)>
        PopupGiftShow;
    std::function<bool()> IsPopupGiftShown;  // false
    // PopupGiftInfo.Init (rewards).
    std::function<void(const std::vector<data::CountObject>& rewards)> PopupGiftInfoInit;
    // SpriteController.GetIconSprite (id, onLoaded).
    std::function<void(const std::string& id, std::function<void(std::optional<engine::Sprite>)> onLoaded)> GetIconSprite;
    // AudioManager.PlaySfx (clip, isLoop) and StopSfx (clip).
    std::function<void(const std::string& clip, bool isLoop)> PlaySfx;
    std::function<void(const std::string& clip)> StopSfx;

    static PanelFrameLinks& Get() { return engine::Runtime::Current().Get<PanelFrameLinks>(); }
    void Play(const std::string& clip, bool loop = false) const {
        if (PlaySfx && !clip.empty()) PlaySfx(clip, loop);
    }
    void Stop(const std::string& clip) const {
        if (StopSfx && !clip.empty()) StopSfx(clip);
    }
    // Sets the image's sprite when the icon arrives (nothing when the image is gone by then).
    void LoadIcon(const std::string& id, engine::Image* image) const;
};

// ---- map ----------------------------------------------------------------------------------------
enum class BuildingKind { Other, Crafting, Cooking, Salvage };

// A building as the panels see it on the island's registry.
struct PanelBuilding {
    std::string id;
    BuildingKind kind = BuildingKind::Other;
    std::string craftingClip;                  // the building's working sound
    engine::Ref<engine::GameObject> drawing;   // the camera's target
};

struct PanelMapLinks {
    // MapManager.GetAllBuildingOnMap (none) and GetBuildingById (none).
    std::function<std::vector<PanelBuilding>()> GetAllBuildingOnMap;
    std::function<std::optional<PanelBuilding>(const std::string& id)> GetBuildingById;
    // MapManager.FindSource (id, isOpenFunctionPanel).
    std::function<void(const std::string& id, bool isOpenFunctionPanel)> FindSource;
    // CameraController.MoveTo (target, offset, duration), Zoom (size, duration), ScreenToOverlay and
    // WorldToOverlay (unset: the point itself).
    std::function<void(engine::GameObject* target, engine::Vec3 offset, float duration)> CameraMoveTo;
    std::function<void(float size, float duration)> CameraZoom;
    std::function<engine::Vec3(engine::Vec2 screen)> ScreenToOverlay;
    std::function<engine::Vec3(engine::Vec3 world)> WorldToOverlay;

    static PanelMapLinks& Get() { return engine::Runtime::Current().Get<PanelMapLinks>(); }
    std::optional<PanelBuilding> Building(const std::string& id) const {
        return GetBuildingById ? GetBuildingById(id) : std::nullopt;
    }
    void Zoom(float size, float duration) const {
        if (CameraZoom) CameraZoom(size, duration);
    }
};

// ---- map objects --------------------------------------------------------------------------------
struct PanelObjectLinks {
    // ItemProp.Spawn from a point (overlay coordinates when isOverlay) to the HUD.
    std::function<void(const std::string& itemId, int amount, engine::Vec3 from, bool isOverlay)> SpawnFromPoint;
    // ItemProp.Spawn from one object to another, counting `counter` down; onComplete when all arrived
    // (unset: onComplete at once).
    std::function<void(const std::string& itemId, int amount, engine::GameObject* spawn, engine::GameObject* target,
                       engine::Text* counter, std::function<void()> onComplete)>
        SpawnToTarget;
    // ArrowFind.Show (target, offsetY) over CharacterController.GetCharacter (name).
    std::function<void(engine::GameObject* target, float offsetY)> ArrowFindShow;
    std::function<engine::GameObject*(const std::string& name)> GetCharacter;

    static PanelObjectLinks& Get() { return engine::Runtime::Current().Get<PanelObjectLinks>(); }
};

// ---- quests and tutorial ------------------------------------------------------------------------
struct PanelQuestLinks {
    std::function<std::string()> ActiveTutorial;  // TutorialController.ActiveTutorial (empty)
    std::function<void()> QuestPanelShow;
    std::function<void()> QuestPanelHide;
    // Instantiates a PassiveTutorialObject hint of that id under `parent`; the hint object (none).
    std::function<engine::GameObject*(engine::GameObject* parent, int id)> SpawnPassiveTutorial;

    static PanelQuestLinks& Get() { return engine::Runtime::Current().Get<PanelQuestLinks>(); }
    std::string Active() const { return ActiveTutorial ? ActiveTutorial() : std::string(); }
};

// ---- HUD and general panels ---------------------------------------------------------------------
struct PanelHudLinks {
    std::function<void(const std::string& text)> NotifyShow;
    std::function<void()> UIPlayShow;
    std::function<void()> UIPlayHide;
    std::function<void()> OnClickAddGem;  // UIPlay.OnClickAddGem: the gem shop
    // ResourceMissingMultiple.Init (missingItems, onBuy, onAppear, onClose) and whether it is shown.
    std::function<void(const std::vector<data::CountObject>& missing, std::function<void()> onBuy,
                       std::function<void()> onAppear, std::function<void()> onClose)>
        ResourceMissingMultipleInit;
    std::function<bool()> IsResourceMissingShown;  // false
    std::function<void(std::function<void()> onClose)> EnergyPanelShow;
    // UpgradeButton.Init (buildingId, onClick) of the salvage panel's upgrade button.
    std::function<void(const std::string& buildingId, std::function<void()> onClick)> UpgradeButtonInit;

    static PanelHudLinks& Get() { return engine::Runtime::Current().Get<PanelHudLinks>(); }
    void Notify(const std::string& text) const {
        if (NotifyShow) NotifyShow(text);
    }
    void HideHud() const;   // UIPlay.Hide and QuestPanel.Hide
    void ShowHud() const;   // UIPlay.Show and QuestPanel.Show
};

// ---- shop and ads -------------------------------------------------------------------------------
struct PanelShopLinks {
    std::function<bool(const std::string& placement)> CanShowAds;             // false
    std::function<int(const std::string& placement)> GetAdsCooldownSecond;    // 0
    std::function<bool()> IsRewardVideoAdsReady;                              // false
    std::function<void(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed)> ShowVideoReward;
    std::function<void(const std::string& placement)> OnWatchAdsCompleted;
    std::function<void()> ShopPanelShow;  // the gem shop

    static PanelShopLinks& Get() { return engine::Runtime::Current().Get<PanelShopLinks>(); }
    bool CanShow(const std::string& p) const { return CanShowAds && CanShowAds(p); }
    int Cooldown(const std::string& p) const { return GetAdsCooldownSecond ? GetAdsCooldownSecond(p) : 0; }
    bool VideoReady() const { return IsRewardVideoAdsReady && IsRewardVideoAdsReady(); }
    void ShowShop() const {
        if (ShopPanelShow) ShopPanelShow();
    }
};

// ---- cloud and analytics ------------------------------------------------------------------------
struct PanelCloudLinks {
    std::function<void(const std::string& source)> LogAdsShow;
    std::function<void(const std::string& source)> LogAdsClick;
    std::function<void(const std::string& source, const std::string& group)> LogAdsView;
    std::function<void(const std::string& source)> LogRefillEnergy;
    std::function<void(const std::string& source, const std::string& group)> LogAdViewed;  // ToviController
    std::function<void(const std::string& source)> LogTradeBoat;  // the order chests and the boat's rewards

    static PanelCloudLinks& Get() { return engine::Runtime::Current().Get<PanelCloudLinks>(); }
    // The watched-ad logs of both analytics.
    void LogWatched(const std::string& placement) const {
        if (LogAdsView) LogAdsView(placement, "");
        if (LogAdViewed) LogAdViewed(placement, "");
    }
};

// ---- social -------------------------------------------------------------------------------------
struct PanelSocialLinks {
    std::function<bool()> isVisitorMode;  // FollowController.isVisitorMode (false)
    static PanelSocialLinks& Get() { return engine::Runtime::Current().Get<PanelSocialLinks>(); }
    bool Visiting() const { return isVisitorMode && isVisitorMode(); }
};

// ---- order board --------------------------------------------------------------------------------
struct PanelOrderBoardLinks {
    std::function<void()> UpdatePopupInfo;       // OrderBoardUI.UpdatePopupInfo: re-runs the card's Give
    std::function<void(bool showHud)> Close;     // OrderBoardUI.Close (showHud)
    static PanelOrderBoardLinks& Get() { return engine::Runtime::Current().Get<PanelOrderBoardLinks>(); }
};

// ---- GetAdsReward -------------------------------------------------------------------------------
// FirebaseServiceController.GetAdsReward: the placement's record from the remote "ads_reward" list, else
// the shipped asset; a placement listed nowhere (or an unreadable list) gets intValue 1.
data::AdsRewardValue GetAdsReward(const std::string& placement);

// Fills PanelFrameLinks from the frame's popup gift, sprite controller and audio manager.
void ConnectPanelFrameLinks();

}  // namespace isle::panels

namespace isle::panels {
// DataController.SaveData (includeMap) through the data layer's hook.
void SaveData(bool includeMap = false);
}  // namespace isle::panels

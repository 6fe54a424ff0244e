// What the map objects and characters call of code in later subsystems: the harvest bubble, the reward
// fly-outs, the find arrow, the move bar, the touch router's selection, the HUD buttons, the
// missing-item popup, the flash sale, the quest list and the gem sale, the tutorial and dialog controllers, the ad hub, the cloud
// service's logs and ad rewards, and the visit rules. Their owners fill these per-runtime hooks at
// start-up; tests fill them with recording fakes. An unset hook does nothing, or answers the neutral
// value noted beside it. Toasts go through data::DataLinks::NotifyShow.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/game_object.h"

namespace isle::objects {

class Farm;

struct ObjectsLinks {
    // ---- the harvest bubble (HarvestMineralUI) of a mineral or loot pile, by its owner's object ----
    std::function<void(engine::GameObject& owner, bool isUnlock, const data::CountObject& cost, int unlockLevel)>
        HarvestMineralUIShow;
    std::function<bool(engine::GameObject& owner)> HarvestMineralUIIsOpen;  // unset: closed
    std::function<void(engine::GameObject& owner)> HarvestMineralUIOnClick;
    std::function<void(engine::GameObject& owner)> HarvestMineralUIDeactivate;

    // ---- world widgets and the touch router ----
    // ItemProp.Spawn(items, spawnTransform, isOverlay).
    std::function<void(const std::vector<data::CountObject>& items, engine::GameObject& from, bool isOverlay)> ItemPropSpawn;
    std::function<void(engine::GameObject& target, int offset)> ArrowFindShow;
    std::function<void()> ArrowFindHide;
    std::function<void()> MoveObjectUINo;
    // TouchGridController.latestClickedObject: takes the outline off the previous one and stores this one.
    std::function<void(engine::GameObject& selected)> SetLatestClickedObject;

    // ---- HUD and popups ----
    std::function<void()> UIPlayOnClickAddGem;
    std::function<void()> UIPlayOnClickAddEnergy;
    std::function<void(const std::string& id, int missing, std::function<void()> onClick)> ResourceMissingSingleShow;
    // ResourceMissingMultiple.Init(missing items, onComplete once they are bought).
    std::function<void(const std::vector<data::CountObject>& missing, std::function<void()> onComplete)> ResourceMissingMultipleInit;
    std::function<void()> FlashSaleCheckSpawn;
    std::function<bool()> FlashSaleIsActive;  // unset: false

    // ---- decorations ----
    // UpgradeDecorationUI.Init(typeId, cell): the decoration level-up panel.
    std::function<void(const std::string& typeId, engine::Vec2Int cell)> UpgradeDecorationUIInit;
    std::function<void()> MailBoxShow;  // the mailbox panel's Show

    // ---- the quest crate: the quest list, the timed gem sale, its analytics ----
    std::function<void(bool onStartGame)> QuestPanelSpawnAllQuestIcons;
    std::function<void(const std::string& id)> QuestPanelForceCompleteQuest;
    std::function<bool()> SaleGemCheckActivate;  // starts the sale; true only when it was not running (unset: false)
    std::function<void()> SaleCollectionPanelShowSaleGem;
    std::function<void(const std::string& source)> LogSupply;  // "show", "tap_icon", "show_shop"

    // ---- bridges ----
    // UpgradeBridgeUI.Init(bridgeId, shouldPlayAnimation): the bridge-building popup.
    std::function<void(const std::string& bridgeId, bool shouldPlayAnimation)> UpgradeBridgeUIInit;

    // ---- tutorials and dialogs ----
    std::function<std::string()> TutorialControllerActiveTutorial;  // unset: none running
    std::function<void(const std::string& id)> TutorialControllerShow;
    std::function<std::string()> DialogControllerCurrentDialogId;  // unset: none shown
    std::function<void(const std::string& id, std::function<void()> onComplete)> DialogControllerShow;
    std::function<void(const std::string& id, std::function<void()> onEnd)> DialogControllerForceShow;

    // ---- the ad hub (AdsController) ----
    std::function<bool(const std::string& adsName)> AdsControllerCanShowAds;  // unset: false
    std::function<bool()> AdsControllerIsRewardVideoAdsReady;                 // unset: false
    std::function<void(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed)> AdsControllerShowVideoReward;
    std::function<void(const std::string& adsName)> AdsControllerOnWatchAdsCompleted;

    // ---- the cloud service and the SDK (FirebaseServiceController, ToviController) ----
    std::function<int(const std::string& adsName)> GetAdsReward;  // unset: 0
    std::function<void(const std::string& adsName)> LogAdsClick;
    std::function<void(const std::string& adsName)> LogAdsShow;
    std::function<void(const std::string& adsName, const std::string& placement)> LogAdsView;
    std::function<void(const std::string& adsName, const std::string& placement)> LogAdViewed;
    std::function<void(const std::string& source, const std::string& message)> LogRandom;
    std::function<void(int amount, int energyLeft)> LogSpendEnergy;
    std::function<void(const std::string& resourceId, int amount)> LogFarmAnItem;
    // FirebaseServiceController.LogOpenChest(chestId, rewardId, amount, level, "<island>_<zone>").
    std::function<void(const std::string& chestId, const std::string& rewardId, int amount, const std::string& level,
                       const std::string& place)>
        LogOpenChest;
    std::function<void(const std::string& packId, const std::string& source)> LogBomb;

    // ---- island visits (FollowController) ----
    std::function<bool(const std::string& id, bool showNotice)> CanInteractWithObject;  // unset: true
    std::function<bool()> IsVisitorMode;                                                 // unset: false

    // ---- the crop plot's planting and sickle panels (PlantingUI, HarvestCropUI) ----
    std::function<bool()> PlantingUIIsPlanting;              // unset: false
    std::function<std::string()> PlantingUICurrentPlantId;   // unset: none
    std::function<void()> PlantingUIOnClickClose;
    std::function<void(Farm& farm, const std::string& idItem)> PlantingUIShow;
    std::function<bool()> HarvestCropUIIsHarvesting;         // unset: false
    std::function<void()> HarvestCropUIShow;

    static ObjectsLinks& Get();

    // The answers with their neutral values, so callers need not test each hook.
    std::string ActiveTutorial() const { return TutorialControllerActiveTutorial ? TutorialControllerActiveTutorial() : ""; }
    std::string CurrentDialogId() const { return DialogControllerCurrentDialogId ? DialogControllerCurrentDialogId() : ""; }
    bool BubbleOpen(engine::GameObject& owner) const { return HarvestMineralUIIsOpen && HarvestMineralUIIsOpen(owner); }
    bool CanInteract(const std::string& id) const { return !CanInteractWithObject || CanInteractWithObject(id, true); }
    bool PlantingIsPlanting() const { return PlantingUIIsPlanting && PlantingUIIsPlanting(); }
    bool VisitorMode() const { return IsVisitorMode && IsVisitorMode(); }
    bool CanShowAds(const std::string& adsName) const { return AdsControllerCanShowAds && AdsControllerCanShowAds(adsName); }
    bool IsRewardVideoAdsReady() const { return AdsControllerIsRewardVideoAdsReady && AdsControllerIsRewardVideoAdsReady(); }
    int AdsReward(const std::string& adsName) const { return GetAdsReward ? GetAdsReward(adsName) : 0; }
};

// Notify.Show(GameUtils.GetTranslateText(key)).
void Toast(const std::string& key);

}  // namespace isle::objects

// What the movable objects and the buildings call in subsystems above the island map: the move bar,
// the characters, the toast and UI root, the build and upgrade panel, the ad hub, the analytics and
// the follow manager. Per runtime; their owners fill them at start-up. An unset hook does the neutral
// thing noted beside it. The move bar is a working stand-in until the UI subclasses it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "world/tile_map_extension.h"

namespace isle::world {

// The confirm / cancel / flip bar of a placement or move. Callbacks accumulate until the bar hides;
// hiding ends the build state and clears the preview. Yes works only while the bar is active and the
// last preview painting was all green.
class MoveObjectUI {
public:
    virtual ~MoveObjectUI();

    std::string placeClip = "sfx_place";  // played when an object is put down

    // Stops a pending hide, makes every button usable, hides Flip; coin and gem counts when isShowInfo.
    virtual void Show(bool isShowInfo);
    void SubscribeYesCallBack(std::function<void()> action);
    void SubscribeNoCallBack(std::function<void()> action);
    void SubscribeFlipCallBack(std::function<void()> action);
    void Yes();
    void No();
    void Flip();

    bool isActive() const { return active_; }
    bool isShowInfo() const { return showInfo_; }
    bool yesInteractable() const { return active_ && yesInteractable_; }
    bool flipShown() const { return flipShown_; }
    bool yesShown() const { return yesShown_; }
    bool noShown() const { return noShown_; }
    int showCount() const { return shows_; }

    // Ends a decoration placement in progress when No runs (the decorations fill it).
    std::function<void()> StopCurrentBuilding;

    // The preview's verdict: Yes is usable only while every preview cell is green.
    virtual void SetButtonYesActive(bool isActive);

protected:
    virtual void Hide();

private:
    void ListenToPreview();
    bool active_ = false, showInfo_ = false, yesInteractable_ = false, flipShown_ = false, yesShown_ = true, noShown_ = true;
    int shows_ = 0;
    std::vector<std::function<void()>> yes_, no_, flip_;
    engine::ScopedSubscription<bool> preview_;
};

struct MapObjectLinks {
    MapObjectLinks();
    ~MapObjectLinks();

    // The move bar: the stand-in until the UI installs its own.
    std::unique_ptr<MoveObjectUI> moveObjectUI;

    // GetCharacter(name).CanMoveTo(cells): the character can reach one of the cells (unset: true).
    std::function<bool(int characterName, const std::vector<Cell>& cells)> CanMoveTo;

    // UIHolder's canvas-group opacity (unset: nothing).
    std::function<void(float alpha)> SetUIHolderAlpha;

    // UpgradeHouseUI.Init(id, shouldPlayAnimation) and whether that panel is open (unset: nothing, closed).
    std::function<void(const std::string& id, bool shouldPlayAnimation)> UpgradeHouseUIInit;
    std::function<bool()> IsUpgradeHouseUIOpen;

    // The ad hub: RemoveAdController.IsAdFullActive / IsPopupFirst (unset: false), RemoveAdPanel.ShowPanel,
    // the HUD's ShowBtn and AdsController.ShowInterstitial (unset: nothing).
    std::function<bool()> IsAdFullActive;
    std::function<bool()> IsPopupFirst;
    std::function<void(bool adsFullActive, std::function<void()> onClose)> RemoveAdPanelShowPanel;
    std::function<void()> ShowBtn;
    std::function<void(std::function<void()> onSuccess, std::function<void()> onFail)> ShowInterstitial;

    // Analytics: LogAdsFullShow(source) (unset: nothing).
    std::function<void(const std::string& source)> LogAdsFullShow;

    // FollowController.CanInteractWithObject(id, showWarning): it shows its own warning when refusing
    // (unset: allowed unless visiting, logged).
    std::function<bool(const std::string& id, bool showWarning)> CanInteractWithObject;

    static MapObjectLinks& Get();
};

}  // namespace isle::world

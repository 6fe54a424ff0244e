// The flash sale: an energy offer shown when a harvest fails for lack of energy, one of four packs on a
// ladder that declines and purchases move, each pack with its own daily quota and show cooldown. Closing
// the offer first asks again in a confirmation window.
#pragma once
#include <string>

#include "engine/scene_singleton.h"
#include "engine/ui_widgets.h"

namespace isle::shop {

class FlashSale : public engine::SceneSingleton<FlashSale> {
public:
    static constexpr const char* idPrefix = "flash_energy_";
    static constexpr const char* INDEX_KEY = "FlashSale_currentPackIndex";
    static constexpr const char* SHOW_KEY = "FlashSale_showtimeStamp";
    static constexpr const char* BOUGHT_KEY = "FlashSale_boughttoday";
    static constexpr const char* ENERGY_DIALOG = "d_energy";
    static constexpr const char* ENERGY_TUTORIAL = "tt_energy";

    engine::Ref<engine::GameObject> background, btnCloseMainPanel, textEnergyHolder, mainPopup, confirmPopup;
    engine::Ref<engine::GameObject> buttonBuy, buttonBuyConfirm;
    engine::Ref<engine::Text> textSale;
    std::string appearClip = "sfx_popup";
    int currentPackIndex = 1;

    void CheckSpawn();
    bool IsActive() const;
    void OnClickClose();
    void OnClickNo();
    void OnClickCloseConfirmPopup();
    void OnClickBuyNow();
    // The ladder's step after a grant of `packName`, when it is one of the sale's packs.
    static void RecordPurchase(const std::string& packName);
    void CloseAfterBought();
    // The ladder's next index after declining or buying pack `index`; other values stay.
    static int NextIndex(int index, bool bought);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FlashSale>(); }

protected:
    void OnRegistration() override;
};

}  // namespace isle::shop

// The growth-fund panel: one pack's rows with their state, the pack's value and its purchase button.
#pragma once
#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "ui/growth/growth_pack_data.h"

namespace isle::ui {

// One row: locked below its level, then claimable once the pack is bought, then claimed.
class GrowthPackElement : public engine::Component {
public:
    static constexpr const char* ENERGY = "ss_000";

    engine::Ref<engine::GameObject> btnClaim, btnClaimed, btnBuy;
    engine::Ref<engine::Button> iapButton;  // the pack button whose click the row's buy button takes over
    engine::Ref<engine::Text> textClaim, textReward, textLevel;
    GrowthPackData data;
    std::string packName;

    void Awake() override;
    void InitData(const GrowthPackData& row, const std::string& pack, int index);
    void Init(bool boughtPack);
    // Bought, reached and not claimed yet.
    bool CanClaim() const;
    void OnClickClaim();

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GrowthPackElement>(); }

private:
    void Bind();
    void TakeOverBuy(bool boughtPack);
    bool bound_ = false;
    engine::EventToken buyClick_{};
    bool hasBuyClick_ = false;
};

class GrowthPackPanel : public frame::BasePopup<GrowthPackPanel>, public frame::IMessageHandle {
public:
    static constexpr const char* POPUP_NAME = "growth_pack";

    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GameObject> popup, btnBuy;
    std::vector<engine::Ref<GrowthPackElement>> elements;
    engine::Ref<engine::Text> textSale, textTotalEnergy, textTitle;
    std::vector<GrowthPackData> data;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;

    void Show(const std::string& configFileName, const std::string& packName, int index);
    void OnClickClose();
    void OnCompletePurchase();

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GrowthPackPanel>(); }

private:
    std::string packName_;
    bool closing_ = false;
};

}  // namespace isle::ui

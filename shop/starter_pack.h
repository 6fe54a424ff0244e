// The starter pack: a one-time offer after a configured quest, "starter_pack" for the first 24 hours
// after it is first set up and "starter_pack_50" from then on, with a HUD icon counting down 24 hours and
// a popup the start-up queue opens at most once per 600 seconds. Buying either pack ends it for good.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "data/config/config_shop_records.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "shop/sale_collection.h"

namespace isle::shop {

class StarterPack : public engine::SceneSingleton<StarterPack>, public frame::IMessageHandle {
public:
    static constexpr const char* STARTER_PACK_NAME = "starter_pack";
    static constexpr const char* DISCOUNT_PACK_NAME = "starter_pack_50";
    static constexpr int COOLDOWN_SECONDS = 600;
    static constexpr int DISCOUNT_AFTER_HOURS = 24;
    static constexpr int WINDOW_SECONDS = DISCOUNT_AFTER_HOURS * 3600;
    static constexpr const char* FIRST_SHOW_KEY = "StarterPack_FirstShowTimestamp";
    static constexpr const char* LAST_SHOW_KEY = "StarterPack_LastShowTimestamp";
    static constexpr const char* DISCOUNT_START_KEY = "StarterPack_DiscountStartTimestamp";

    engine::Ref<engine::GameObject> background, btnCloseMainPanel, mainPopup, buttonBuy, iconStarterPack;
    engine::Ref<engine::Text> countDownText;
    std::vector<engine::Ref<SaleElement>> sideElements;
    bool hasPurchased = false;
    int firstShowTimestamp = 0, lastShowTimestamp = 0, discountStartTimestamp = 0;
    const data::Pack* pack = nullptr;
    std::optional<data::SaleConfig> saleConfig;

    bool CanShowPopup() const;
    bool CheckSpawn();
    void ShowPopup();
    void UpdateTimestamp(int64_t currentTime);
    void CheckIconActive();
    void OnClick();
    void OnClickClose();
    // Ended for good by the grant of either pack, however it arrives (a purchase held at the start too).
    void OnBuyIAP();
    void Handle(const frame::Message& message) override;
    void Start() override;
    void OnDestroy() override;
    // The pack on offer now.
    std::string PackName() const;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<StarterPack>(); }

protected:
    void OnRegistration() override;

private:
    void BindIcon();
    void SetUp();
    bool Ready();
    void SetupPack();
    void RestartCountDown();
    engine::Task CountDown();
    engine::TaskId countDown_ = 0;
};

}  // namespace isle::shop

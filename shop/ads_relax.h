// The ads relax ladder: a daily list of rewards taken in order, each for one watched rewarded ad, or
// without ads for the rest of the UTC day after the ladder's purchase. The rewards and the unlock level
// come from the table of the player's class; the panel shows them five to a page.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

// The ladder's reports to the analytics (unset: nothing).
struct AdsRelaxLinks {
    // FirebaseServiceController.LogAdsRelax(taken, level, class).
    std::function<void(int taken, int level, int playerClass)> LogAdsRelax;
    static AdsRelaxLinks& Get() { return engine::Runtime::Current().Get<AdsRelaxLinks>(); }
};

// The table of the player's class now: remote "ads_relax" + class digit, else the shipped asset.
data::AdsRelaxConfig GetAdsRelaxConfig();

class AdsRelaxController : public engine::SceneSingleton<AdsRelaxController>, public frame::IMessageHandle {
public:
    static constexpr const char* COUNT_KEY = "ads_relax_count";
    static constexpr const char* DAY_KEY = "ads_relax";
    static constexpr const char* BOUGHT_KEY = "HasBoughtAdsRelax";
    // The ladder bought today by the grant of its pack, whether or not its panel is up.
    static void RecordPurchase();

    engine::Ref<engine::GameObject> btnAdsRelax, iconStatus;
    int levelRequired = 0;

    void OnClickBtnAdsRelax();
    void Handle(const frame::Message& message) override;
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AdsRelaxController>(); }

protected:
    void OnRegistration() override;

private:
    void Listen(bool on);
    bool listening_ = false;
};

class AdsRelaxElement : public engine::Component {
public:
    engine::Ref<engine::GameObject> effect, highlight, tickIcon, mask;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> icon, point;
    engine::Ref<engine::Text> volume, checkPointText;
    int index = 0;
};

class AdsRelaxPanel : public frame::BasePopup<AdsRelaxPanel> {
public:
    static constexpr int ELEMENTS_PER_PAGE = 5;
    static constexpr const char* PLACEMENT = "relax";
    static constexpr const char* PACK_NAME = "ads_relax";
    static constexpr float FULL_FILL = 0.9936f;

    std::vector<engine::Ref<AdsRelaxElement>> elements;
    engine::Ref<engine::GameObject> watchAdsBtn, btnBuy, popup, btnArrowLeft, btnArrowRight;
    engine::Ref<engine::Text> countText, countDownText, descriptionText;
    engine::Ref<engine::Image> progressBar;
    std::vector<data::CountObject> data;
    int adsWatchedCount = 0;
    std::string sourceSub;
    bool hasBoughtIAP = false;
    int currentPage = 0;
    bool shouldAnimateProgressBar = false;

    void Initialize() override;
    void Show();
    void OnClickWatchAds();
    void OnClickBuyWatchFull();
    void OnClickArrowLeft();
    void OnClickArrowRight();
    void OnClickClose();
    int LastPage() const;
    int NextRewardPage() const;
    // The bar's fill for page `page` with `taken` rewards taken in all.
    float Fill(int page, int taken) const;
    void SubscribeOnClose(std::function<void()> /*callback*/) {}

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void LoadPage(int page);
    void InitPanel();
    void SetArrows();
    void PageTransition();
    void CheckAndAutoSwitchToNextTab();
    void Take(const data::CountObject& reward, bool byAd);
    void Taken(bool byAd);
    engine::Task CountDown();
    engine::TaskId countDown_ = 0;
};

// One won reward: shows it, flies it to the HUD on close. The ladder has granted it already.
class AdRewardPanel : public frame::BasePopup<AdRewardPanel> {
public:
    engine::Ref<engine::GameObject> popup, closeBtn;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> volume;
    data::CountObject data;
    std::function<void()> onClose;
    bool canClick = true;

    void Show(const data::CountObject& reward, std::function<void()> onClose);
    void OnClickClose();
    void SubscribeOnClose(std::function<void()> /*callback*/) {}

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

void InstallAdsRelax();

}  // namespace isle::shop

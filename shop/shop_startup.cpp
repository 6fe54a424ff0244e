// Wiring of the shop into the started game.
#include "shop/shop_startup.h"

#include <functional>
#include "shop/daily_reward.h"
#include "shop/offer_grants.h"

#include "data/data_links.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"
#include "hosted/ads/embedded_mediation.h"
#include "hosted/store/embedded_store.h"
#include "objects/objects_links.h"
#include "panels/panel_links.h"
#include "quests/quest_links.h"
#include "quests/side/side_quest_links.h"
#include "shop/ads_controller.h"
#include "shop/ads_relax.h"
#include "shop/custom_pack.h"
#include "shop/daily_reward.h"
#include "shop/iap_pack_controller.h"
#include "shop/iap_purchase_road.h"
#include "shop/iap_transaction_status.h"
#include "shop/max_ads_controller.h"
#include "shop/offer_startup.h"
#include "shop/player_classify_controller.h"
#include "shop/preorder_ui.h"
#include "shop/push_notification_controller.h"
#include "shop/remove_ad.h"
#include "shop/shop_panel.h"
#include "shop/zarvo_ads.h"
#include "ui/dev/cheat_services.h"
#include "ui/economy/energy_panel.h"
#include "ui/growth/growth_pack_links.h"
#include "ui/hud/hud_seams.h"
#include "world/map/map_manager_links.h"

namespace isle::shop {
namespace {
// Runs `tick` once a frame on the persistent host, for as long as the game runs.
void TickEveryFrame(std::function<void()> tick) {
    auto* container = frame::ManagerContainer::Instance();
    if (!container) return;
    container->StartCoroutine(
        [](std::function<void()> fn) -> engine::Task {
            while (true) {
                co_await engine::NextFrame{};
                fn();
            }
        }(std::move(tick)),
        false);
}

// The store of this machine over the catalogue's tiers, and its frame tick on the persistent host.
class IAPStoreController : public frame::GameManager {
public:
    void Initialize() override {
        auto& road = IAPPurchaseRoad::Get();
        if (!road.store()) {
            std::vector<hosted::StoreProduct> products;
            if (auto* catalogue = IAPPackController::Get())
                for (const auto& tier : catalogue->packTiers) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(tier.price));
                    // The number is the one shown, so a report of it says what the player paid.
                    products.push_back({tier.id, tier.id, "", std::string(" $") + number + " ",
                                        hosted::Decimal::Parse(number).value_or(hosted::Decimal{}), "USD"});
                }
            road.Install(std::make_shared<hosted::EmbeddedStore>(engine::Runtime::Current().files().root(),
                                                                 std::move(products), [] { return NewGuid(); }));
        }
        TickEveryFrame([] { IAPPurchaseRoad::Get().Tick(); });
    }
    std::type_index GetManagerType() const override { return typeid(IAPStoreController); }
};

// The mediation service's record for the SDK's report, and its frame tick in real time: its ads take the
// screen while game time stands still.
class MediationTicker : public frame::GameManager {
public:
    void Initialize() override {
        SetMaxInfo();
        TickEveryFrame([] {
            if (auto p = MediationShared()) p->Update(engine::Runtime::Current().time().unscaledDeltaTime);
        });
    }
    std::type_index GetManagerType() const override { return typeid(MediationTicker); }
};

// The phone's ad activity covers the game: the application pauses and game time stops until it closes.
void InstallMediation() {
    auto& rt = engine::Runtime::Current();
    auto& host = rt.Get<hosted::MediationHost>();
    if (host.platform) return;
    host.platform = std::make_shared<hosted::EmbeddedMediation>([rt = &rt, scale = 1.0f](bool paused) mutable {
        if (paused) scale = std::exchange(rt->time().timeScale, 0.0f);
        else rt->time().timeScale = scale;
        engine::Log::Info("Mediation", paused ? "the ad took the screen" : "the ad gave the screen back");
        rt->Pause(paused);
    });
}

AdsController* Hub() { return AdsController::Instance(); }

// A pack button made on a caller's object, with one completion listener however often it is set up.
void SetupPackOn(engine::GameObject& go, const std::string& packName, std::function<void()> onComplete) {
    CustomPack* pack = &PackButtonOn(go);
    pack->SetupPack(packName);
    pack->onPurchaseCompleted.RemoveListener(pack->linkToken);
    pack->linkToken = 0;
    if (onComplete)
        pack->linkToken = pack->onPurchaseCompleted.AddListener([done = std::move(onComplete)](const std::string&) { done(); });
}

bool AnyShopActive() { return ShopPanel::Active() || ShopCoinPanel::Active(); }

// The quest list's test as the lower layers answered it, kept once: every splash load installs again.
struct FullScreenBefore {
    std::optional<std::function<bool()>> test;
};

void InstallHooks() {
    auto& data = data::DataLinks::Get();
    data.GetPackByName = [](const std::string& name) -> std::optional<data::WrapperPack> {
        auto* catalogue = IAPPackController::Get();
        const data::Pack* pack = catalogue ? catalogue->GetPackByName(name) : nullptr;
        if (!pack) return std::nullopt;
        return data::WrapperPack{pack->name, pack->amounts};
    };
    data.GetPackPriceByName = [](const std::string& name) {
        auto* catalogue = IAPPackController::Get();
        return catalogue ? catalogue->GetPackPriceByName(name) : 0.0f;
    };
    auto classLevel = [] {
        auto* classes = PlayerClassifyController::Get();
        return classes ? classes->GetPlayerClassifyLevel() : 0;
    };
    data.GetPlayerClassifyLevel = classLevel;
    frame::UiBehaviourServices::Get().GetPlayerClassifyLevel = classLevel;

    auto& panels = ui::PanelLinks::Get();
    panels.ShopPanelShow = [] {
        if (auto* shop = ShopPanel::Instance()) shop->Show();
    };
    panels.ShopCoinPanelShow = [] {
        if (auto* shop = ShopCoinPanel::Instance()) shop->Show();
    };
    panels.ShopPanelActive = ShopPanel::Active;
    panels.ShopCoinPanelActive = ShopCoinPanel::Active;

    // The quest list stays away under the shops too.
    auto& quests = quests::QuestLinks::Get();
    auto& before = engine::Runtime::Current().Get<FullScreenBefore>().test;
    if (!before) before = quests.IsFullScreenShopOpen;
    quests.IsFullScreenShopOpen = [test = *before] { return (test && test()) || AnyShopActive(); };

    // The ad hub behind every caller's seam.
    auto canShow = [](const std::string& p) { return Hub() && Hub()->CanShowAds(p); };
    auto ready = [] { return Hub() && Hub()->IsRewardVideoAdsReady(); };
    auto watched = [](const std::string& p) {
        if (auto* h = Hub()) h->OnWatchAdsCompleted(p);
    };
    auto show = [](std::function<void()> onReward, std::function<void()> onClosed) {
        if (auto* h = Hub()) h->ShowVideoReward(std::move(onReward), std::move(onClosed));
    };
    auto count = [](const std::string& p) { return Hub() ? Hub()->GetAdsCount(p) : 0; };
    auto cooldown = [](const std::string& p) { return Hub() ? Hub()->GetAdsCooldownSecond(p) : 0; };

    auto& ads = ui::AdsLinks::Get();
    ads.CanShowAds = canShow;
    ads.GetAdsCooldownSecond = [cooldown](const std::string& p) { return static_cast<float>(cooldown(p)); };
    ads.IsRewardVideoAdsReady = ready;
    ads.SetCoolDownAds = [](const std::string& p) {
        if (auto* h = Hub()) h->SetCoolDownAds(p);
    };
    ads.ShowVideoReward = [show](std::function<void()> onReward) { show(std::move(onReward), {}); };
    ads.OnWatchAdsCompleted = watched;

    auto& shopLinks = panels::PanelShopLinks::Get();
    shopLinks.CanShowAds = canShow;
    shopLinks.GetAdsCooldownSecond = cooldown;
    shopLinks.IsRewardVideoAdsReady = ready;
    shopLinks.ShowVideoReward = show;
    shopLinks.OnWatchAdsCompleted = watched;
    shopLinks.ShopPanelShow = panels.ShopPanelShow;

    auto& objects = objects::ObjectsLinks::Get();
    objects.AdsControllerCanShowAds = canShow;
    objects.AdsControllerIsRewardVideoAdsReady = ready;
    objects.AdsControllerShowVideoReward = show;
    objects.AdsControllerOnWatchAdsCompleted = watched;

    auto& energy = ui::EnergyPanelLinks::Get();
    energy.GetAdsQuota = [](const std::string& p) { return Hub() ? Hub()->GetAdsSettingByName(p).adsQuota : data::AdsSetting{}.adsQuota; };
    energy.GetAdsCount = count;
    energy.ShowVideoReward = show;

    auto& map = world::MapManagerLinks::Get();
    map.GetAdsSettings = [] {
        auto* classes = PlayerClassifyController::Get();
        return classes ? classes->GetAdsSettings() : data::AdsSettings{};
    };
    map.GetAdsCount = count;
    ui::CheatServices::Get().IsInterstitialAdsReady = [] { return Hub() && Hub()->IsInterstitialAdsReady(); };

    ui::GrowthPackLinks::Get().SetupPack = SetupPackOn;
    quests::SideQuestLinks::Get().SetupPack = [](engine::GameObject& go, const std::string& packName) {
        SetupPackOn(go, packName, {});
    };

    ShopPanel::AssignPrefab(&ShopPanel::BuildTemplate);
    ShopCoinPanel::AssignPrefab(&ShopCoinPanel::BuildTemplate);
    IAPTransactionStatus::AssignPrefab(&IAPTransactionStatus::BuildTemplate);
    PreorderUI::AssignPrefab(&PreorderUI::BuildTemplate);
    InstallOffers();
    InstallRemoveAds();
    InstallAdsRelax();
    InstallDailyReward();
}

// The cross-promotion provider, asked after the mediation network, with its view templates beside it.
void InstallCrossPromotion(engine::GameObject& hub) {
    engine::ComponentRegistry::Register<ZarvoAdsIcon>("ZarvoAdsIcon");
    auto* go = engine::GameObject::Create("ZarvoAdsController", &hub);
    go->AddComponent<ZarvoAdsController>()->BuildTemplates(*go);
}
}  // namespace

void InstallShop(frame::ManagerContainer& container) {
    // The hub is a scene singleton beside the container before the class table asks it to load.
    InstallMediation();
    auto* hub = engine::GameObject::Create("AdsController", &container.gameObject());
    // The providers are the hub's children, found as it registers.
    engine::GameObject::Create("MaxAdsController", hub)->AddComponent<MaxAdsController>();
    InstallCrossPromotion(*hub);
    hub->AddComponent<AdsController>();
    ToviMaxTracking::Initialize(container.gameObject());
    InitMaxSDK();
    InstallNotifications(container.gameObject());
    container.managerGroups.push_back({{std::make_shared<IAPPackController>(), std::make_shared<PlayerClassifyController>()}});
    container.managerGroups.push_back({{std::make_shared<OfferGrants>(), std::make_shared<IAPStoreController>(),
                                        std::make_shared<MediationTicker>()}});
    InstallHooks();
}

}  // namespace isle::shop

// Which hosted stand-ins the game runs on, and the seams the cloud service and the SDK facade fill.
#include "cloud/cloud_install.h"

#include <set>

#include "cloud/attribution/apps_flyer_controller.h"
#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/signin/signin_install.h"
#include "cloud/tovi_controller.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/player_info_analytics.h"
#include "engine/log.h"
#include "events/pirate_wheel.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils_analytics.h"
#include "frame/popup/popup_gift_services.h"
#include "hosted/analytics/embedded_analytics.h"
#include "hosted/attribution/embedded_attribution.h"
#include "hosted/cloud/cloud_services.h"
#include "hosted/dependency/dependency_check.h"
#include "hosted/push/embedded_push.h"
#include "hosted/remote_config/embedded_remote_config.h"
#include "objects/objects_links.h"
#include "panels/construction/construction_links.h"
#include "panels/fishing/fishing_links.h"
#include "panels/panel_links.h"
#include "quests/quest_links.h"
#include "quests/tutorial/tutorial_services.h"
#include "sdk/analytics/tovi_bug.h"
#include "shop/ads_controller.h"
#include "shop/ads_relax.h"
#include "shop/iap_purchase_road.h"
#include "shop/max_ads_controller.h"
#include "shop/push_notification_controller.h"
#include "shop/remove_ad.h"
#include "shop/shop_links.h"
#include "ui/economy/energy_panel.h"
#include "ui/growth/growth_pack_links.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/settings_services.h"
#include "world/map_objects/map_object_links.h"

namespace isle::cloud {
namespace {
using Cloud = FirebaseServiceController;

// The operation on the cloud service's instance; nothing while it is absent.
template <class F>
void OnCloud(F&& f) {
    // The instance is looked up at the moment of the call and not held, so a lambda stored in a
    // seam can outlive the component or be stored before it exists. `f` runs before this returns,
    // which is why the seams below may capture their own parameters by reference. What `f` returns
    // is dropped, so a seam that has to give an answer looks the instance up itself.
    if (auto* c = Cloud::Instance()) f(*c);
}
template <class F>
void OnAttribution(F&& f) {
    // Same rule as OnCloud: without an AppsFlyerController the report is dropped, not queued for
    // later.
    if (auto* a = AppsFlyerController::Instance()) f(*a);
}
template <class F>
void OnTovi(F&& f) {
    // The SDK facade is a component of its own, so its reports can go out while the cloud service
    // is absent, and the other way round.
    if (auto* t = ToviController::Instance()) f(*t);
}

// The remote booleans seen malformed this run, each logged once.
struct MalformedBooleans {
    // Read and filled through the runtime in remoteBool; a key goes in at its first malformed read
    // and is not taken out here.
    std::set<std::string> keys;
};

// Gives a hosted service only to the hosts that have none. A test that has put its fakes into the
// runtime before InstallCloud therefore keeps them, while a game start gets the embedded ones.
// Replacing a service without this check would throw the fakes away.
void InstallServices(engine::Runtime& rt) {
    const auto folder = rt.files().root();
    // `s` is a reference to the host's own pointer, so assigning it below installs the service in
    // the runtime and not in a local copy.
    if (auto& s = rt.Get<hosted::RemoteConfigHost>().service; !s) {
        // The two lambdas live on inside the service after this function has returned. They hold a
        // plain pointer to the runtime, which has to stay alive for as long as the service may
        // call them.
        auto* runtime = &rt;
        // A missing "remote_config" asset is passed as empty text and does not stop the start.
        // Time comes from the runtime's clock, so the service follows the same clock as the rest
        // of the game.
        s = std::make_shared<hosted::EmbeddedRemoteConfig>(
            folder, rt.assets().Get("remote_config").value_or(""),
            [runtime](const std::string& asset) { return runtime->assets().Get(asset); },
            [runtime] { return runtime->clock().NowMs(); });
    }
    if (auto& s = rt.Get<hosted::AnalyticsHost>().service; !s) s = std::make_shared<hosted::EmbeddedAnalytics>(folder);
    if (auto& s = rt.Get<hosted::AttributionHost>().service; !s) s = std::make_shared<hosted::EmbeddedAttribution>(folder);
    if (auto& s = rt.Get<hosted::DependencyHost>().service; !s) s = std::make_shared<hosted::EmbeddedDependencyCheck>();
    if (auto& s = rt.Get<hosted::PushHost>().service; !s) s = std::make_shared<hosted::EmbeddedPush>(folder);
}

// The hosted authentication behind the cloud service, as isle-cloud's client (or a test's fake) gives it.
hosted::CloudServices* Hosted() {
    // Asked anew at every use, so a connection made after the seams were filled still counts.
    // Callers get null while nothing is connected and have to check for it.
    auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
    return cloud.Connected() ? &cloud : nullptr;
}

// Reads the user the cloud service has adopted, not the one the hosted authentication reports. It
// does not ask for IsFullyAuthenticated either: a player who has signed in but whose decision is
// still open counts as signed in here.
bool SignedIn() {
    auto* c = Cloud::Instance();
    return c && c->firebaseUser.has_value();
}

// Ties the sign-in state to the hosted authentication in both directions: the service asks for the
// user and signs out through AuthenticationLinks, and a reported change comes back as
// AuthStateChanged. The save, settings, construction and quest seams then read the state the
// service has made of it.
void FillAuthenticationSeams() {
    auto& auth = AuthenticationLinks::Get();
    auth.HasDefaultInstance = [] { return Hosted() != nullptr; };
    auth.CurrentUserId = []() -> std::optional<std::string> {
        auto* cloud = Hosted();
        auto user = cloud ? cloud->Auth().CurrentUser() : std::nullopt;
        // A user with an empty id is reported as nobody. AuthStateChanged would otherwise adopt
        // the empty string as a user, since it only tests whether the optional holds a value.
        if (!user || user->userId.empty()) return std::nullopt;
        return user->userId;
    };
    // No user and a user without an email both read as an empty string; HasDefaultInstance and
    // CurrentUserId are the ones to ask whether somebody is there.
    auth.CurrentUserEmail = [] {
        auto* cloud = Hosted();
        auto user = cloud ? cloud->Auth().CurrentUser() : std::nullopt;
        return user ? user->email : std::string();
    };
    auth.SignOut = [] {
        if (auto* cloud = Hosted()) cloud->Auth().SignOut();
    };
    // The handler captures nothing and finds the service when a change is reported, so a report
    // that comes while the service is absent does nothing. When nothing is connected at the time
    // of this call, no subscription is made.
    auth.SubscribeAuthStateChanged = [] {
        if (auto* cloud = Hosted())
            cloud->Auth().StateChanged.Subscribe([] { OnCloud([](Cloud& c) { c.AuthStateChanged(); }); });
    };

    auto& d = data::DataLinks::Get();
    // An absent service reads as not authenticated, the same answer as for a player who has not
    // completed the sign-in.
    d.isFullyAuthenticated = [] {
        auto* c = Cloud::Instance();
        return c && c->IsFullyAuthenticated();
    };
    d.postData = [](bool pushAllMap, bool isUserAction) { OnCloud([&](Cloud& c) { c.PostData(pushAllMap, isUserAction); }); };
    // Needs the service, the save controller and an adopted user; with one of them missing the
    // save is left as it is. The id is computed here from the uid and handed over, so the save
    // controller needs no knowledge of how ids are made. The second argument lets it start
    // GenerateAccountIdIfNeeded, and goes through OnCloud instead of holding `c`, which may be
    // gone by the time it runs.
    d.syncAccountIdFromPlayerPrefsToGameData = [] {
        auto* c = Cloud::Instance();
        auto* dc = data::DataController::Self();
        if (!c || !dc || !c->firebaseUser) return;
        dc->SyncAccountIdFromPlayerPrefsToGameData(c->GenerateAccountIdFromFirebaseUid(*c->firebaseUser), [] {
            OnCloud([](Cloud& cloud) { cloud.GenerateAccountIdIfNeeded(); });
        });
    };
    auto& settings = ui::SettingsServices::Get();
    settings.HasCurrentUser = SignedIn;
    // The placeholder is the one UserId() itself returns without a user, so settings see a single
    // value for "not signed in", whether the service is absent or just has no user.
    settings.UserId = [] {
        auto* c = Cloud::Instance();
        return c ? c->UserId() : std::string(Cloud::NOT_LOGGED_IN_USER_ID);
    };
    // Settings, construction and quests share the one SignedIn function, so a change to it changes
    // the answer in three places.
    panels::ConstructionLinks::Get().IsSignedIn = SignedIn;
    quests::QuestLinks::Get().HasSignedInUser = SignedIn;
}

void FillFrameSeams() {
    // Two classes bear this name. The frame's one, reached by Get(), holds flags such as isTester
    // and the functions filled here; the one called Cloud in this file is the component, which may
    // be absent. Code in this namespace has to write `frame::` to reach the first.
    auto& seam = frame::FirebaseServiceController::Get();
    // Without a remote configuration service the value is an empty string, so a caller's own
    // default has to cover that case.
    seam.remoteValue = [](const std::string& key) {
        auto s = engine::Runtime::Current().Get<hosted::RemoteConfigHost>().service;
        return s ? s->GetValue(key).StringValue() : std::string();
    };
    seam.remoteBool = [](const std::string& key) {
        auto& rt = engine::Runtime::Current();
        auto s = rt.Get<hosted::RemoteConfigHost>().service;
        if (!s) return false;
        // Stays false unless BooleanValue reports text it could not read, which separates a real
        // "false" from a malformed value that merely reads false.
        bool malformed = false;
        const bool value = s->GetValue(key).BooleanValue(&malformed);
        // The order of the two tests matters: a well-formed value ends the condition before
        // insert, so its key is not recorded. `second` is true only when the key was new. A
        // malformed key read three times gives true, false, false and so one warning, while each
        // read still returns its value.
        if (malformed && rt.Get<MalformedBooleans>().keys.insert(key).second)
            engine::Log::Warn("FirebaseServiceController", "remote " + key + " is neither true nor false; it reads false");
        return value;
    };
    seam.loadUserDataForTest = [](const std::string& id, frame::FirebaseServiceController::LoadSuccess ok,
                                  frame::FirebaseServiceController::LoadFailure fail) {
        if (auto* c = Cloud::Instance()) c->LoadUserDataForTest(id, std::move(ok), std::move(fail));
        else if (fail) fail("the cloud service is gone");
    };
    seam.logIslandPlayTime = [](int island, int seconds) { OnCloud([&](Cloud& c) { c.LogIslandPlayTime(island, seconds); }); };
    seam.logAssetBundle = [](const std::string& source, const std::string& state, const std::string& bundle) {
        OnCloud([&](Cloud& c) { c.LogAssetBundle(source, state, bundle); });
    };

    // The earn and spend reports go to two receivers: logEarnResource and logSpendResource to the
    // cloud service, logResourceEarn and logResourceSpend to the SDK facade with the level added.
    // The names differ only in word order, so take care which one is edited.
    auto& currency = frame::CurrencyAnalytics::Get();
    currency.logEarnResource = [](const std::string& type, int n, const std::string& source) {
        OnCloud([&](Cloud& c) { c.LogEarnResource(type, n, source); });
    };
    currency.logSpendResource = [](const std::string& type, int n, const std::string& source) {
        OnCloud([&](Cloud& c) { c.LogSpendResource(type, n, source); });
    };
    currency.logResourceEarn = [](int level, const std::string& cur, const std::string& detail, int n, const std::string& g) {
        OnTovi([&](ToviController& t) { t.LogResourceEarn(level, cur, detail, n, g); });
    };
    currency.logResourceSpend = [](int level, const std::string& cur, const std::string& detail, int n, const std::string& g) {
        OnTovi([&](ToviController& t) { t.LogResourceSpend(level, cur, detail, n, g); });
    };
    currency.logEvent = [](const std::string& name, const std::string& parameter, int value) {
        // LogEvent is called here with a name chosen by the caller, so the tester flag is checked
        // on the spot. It is read at each event, and a change of it counts from the next one. The
        // int is widened to int64_t to choose the integer form of the parameter's value.
        OnCloud([&](Cloud& c) {
            if (!frame::FirebaseServiceController::Get().isTester) c.LogEvent(name, {{parameter, int64_t{value}}});
        });
    };

    auto& info = data::PlayerInfoAnalytics::Get();
    // Goes straight to the analytics host and not through the cloud service, so a property can be
    // set before that component exists or after it is gone.
    info.SetUserProperty = [](const std::string& name, const std::string& value) {
        if (auto s = engine::Runtime::Current().Get<hosted::AnalyticsHost>().service) s->SetUserProperty(name, value);
    };
    info.LogLevelUp = [](int level, int seconds) { OnCloud([&](Cloud& c) { c.LogLevelUp(level, seconds); }); };
    info.LogReachUserLevel = [](int level) { OnCloud([&](Cloud& c) { c.LogReachUserLevel(level); }); };
    // The level given is dropped: TrackLevel takes no argument.
    info.TrackLevel = [](int) { OnTovi([](ToviController& t) { t.TrackLevel(); }); };

    auto& popupGift = frame::PopupGiftServices::Get();
    popupGift.LogRefillEnergy = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogRefillEnergy(s); }); };
}

// Completes DataLinks, whose sign-in members were filled in FillAuthenticationSeams. The two
// functions write different members of the same table, so neither undoes the other.
void FillDataAndWorldSeams() {
    auto& d = data::DataLinks::Get();
    d.logRefillEnergy = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogRefillEnergy(s); }); };
    d.trackLevel = [] { OnTovi([](ToviController& t) { t.TrackLevel(); }); };
    // Calls ToviBug directly and so does not depend on a ToviController. The `true` says only that
    // the call was made; nothing about delivery is known at this point.
    d.logBug = [](const std::string& name, const std::string& content) {
        sdk::ToviBug::Log(name, content, {}, {}, {});
        return true;
    };
    world::MapObjectLinks::Get().LogAdsFullShow = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsFullShow(s); }); };
}

void FillUiSeams() {
    auto& ads = ui::AdsLinks::Get();
    // Returns a value, so it asks the frame's object directly; OnCloud would drop the answer.
    ads.ShouldEnergyAdsAlwaysShow = [] { return frame::FirebaseServiceController::Get().ShouldEnergyAdsAlwaysShow(); };
    ads.SetUserProperties = [] { OnTovi([](ToviController& t) { t.SetUserProperties(); }); };
    ads.LogAdsShow = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsShow(s); }); };
    ads.LogAdsClick = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsClick(s); }); };
    ads.LogAdsFullShow = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsFullShow(s); }); };
    // LogAdsView and LogAdViewed take the same two strings but have different receivers, the cloud
    // service and the SDK facade. The object and panel tables below keep the same split; swapping
    // the two would still compile and send the report to the wrong side.
    ads.LogAdsView = [](const std::string& s, const std::string& g) { OnCloud([&](Cloud& c) { c.LogAdsView(s, g); }); };
    ads.LogAdViewed = [](const std::string& s, const std::string& g) { OnTovi([&](ToviController& t) { t.LogAdViewed(s, g); }); };
    ui::EnergyPanelLinks::Get().LogRefillEnergy = [](const std::string& m) { OnCloud([&](Cloud& c) { c.LogRefillEnergy(m); }); };
    ui::GrowthPackLinks::Get().LogShowIAPPopup = [](const std::string& n) { OnCloud([&](Cloud& c) { c.LogShowIAPPopup(n); }); };
    auto& settings = ui::SettingsServices::Get();
    settings.LogAdsFullShow = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsFullShow(s); }); };
    settings.LogInAppRating = [](const std::string& r) { OnCloud([&](Cloud& c) { c.LogInAppRating(r); }); };
    settings.DeleteAccount = [] { OnCloud([](Cloud& c) { c.DeleteAccount(); }); };
    // As with loadUserDataForTest, an absent facade has to be answered, or the player's redeem
    // request would end without a result. An empty `fail` is tolerated in that case.
    settings.RedeemGiftCode = [](const std::string& code, ui::SettingsServices::RedeemSuccess ok,
                                 ui::SettingsServices::RedeemFailure fail) {
        if (auto* t = ToviController::Instance()) t->RedeemGiftCode(code, std::move(ok), std::move(fail));
        else if (fail) fail("the SDK facade is gone");
    };
}

// Each module has a link table of its own, so the same cloud method is stored in several of them.
// A new parameter on LogAdsShow, for example, has to be carried through the UI, object and panel
// tables.
void FillObjectAndQuestSeams() {
    auto& o = objects::ObjectsLinks::Get();
    o.LogAdsClick = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsClick(s); }); };
    o.LogAdsShow = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsShow(s); }); };
    o.LogAdsView = [](const std::string& s, const std::string& g) { OnCloud([&](Cloud& c) { c.LogAdsView(s, g); }); };
    o.LogAdViewed = [](const std::string& s, const std::string& g) { OnTovi([&](ToviController& t) { t.LogAdViewed(s, g); }); };
    o.LogRandom = [](const std::string& s, const std::string& m) { OnCloud([&](Cloud& c) { c.LogRandom(s, m); }); };
    o.LogSpendEnergy = [](int n, int left) { OnCloud([&](Cloud& c) { c.LogSpendEnergy(n, left); }); };
    o.LogFarmAnItem = [](const std::string& id, int n) { OnCloud([&](Cloud& c) { c.LogFarmAnItem(id, n); }); };
    o.LogOpenChest = [](const std::string& chest, const std::string& reward, int n, const std::string& level,
                        const std::string& place) { OnCloud([&](Cloud& c) { c.LogOpenChest(chest, reward, n, level, place); }); };
    o.LogBomb = [](const std::string& id, const std::string& s) { OnCloud([&](Cloud& c) { c.LogBomb(id, s); }); };
    o.LogSupply = [](const std::string& a) { OnCloud([&](Cloud& c) { c.LogSupply(a); }); };

    auto& q = quests::QuestLinks::Get();
    q.LogQuest = [](const std::string& id, bool start) { OnCloud([&](Cloud& c) { c.LogQuest(id, start); }); };
    q.LogQuestStart = [](const std::string& id, const std::string& t) { OnCloud([&](Cloud& c) { c.LogQuestStart(id, t); }); };
    q.LogQuestComplete = [](const std::string& id, const std::string& t) {
        OnCloud([&](Cloud& c) { c.LogQuestComplete(id, t); });
    };
    q.LogEventJoinEvent = [](const std::string& n) { OnCloud([&](Cloud& c) { c.LogEventJoinEvent(n); }); };
    q.LogDailyQuest = [](const std::string& id) { OnCloud([&](Cloud& c) { c.LogDailyQuest(id); }); };
    // Of the quest reports, TrackTask and TrackLevel go to the SDK facade; the others in this
    // table go to the cloud service.
    q.TrackTask = [](const std::string& task, int status, const std::string& group) {
        OnTovi([&](ToviController& t) { t.TrackTask(task, status, group); });
    };
    q.TrackLevel = [] { OnTovi([](ToviController& t) { t.TrackLevel(); }); };
    quests::TutorialServices::Get().LogTutorial = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogTutorial(s); }); };
}

void FillPanelSeams() {
    // The other member of ConstructionLinks set in this file, IsSignedIn, is filled with the
    // authentication seams.
    panels::ConstructionLinks::Get().QuestSuggestLogin = [] { return frame::FirebaseServiceController::Get().QuestSuggestLogin(); };
    auto& fishing = panels::FishingLinks::Get();
    fishing.LogFishingStart = [] { OnCloud([](Cloud& c) { c.LogFishingStart(); }); };
    fishing.LogFishingComplete = [](const std::string& id) { OnCloud([&](Cloud& c) { c.LogFishingComplete(id); }); };
    fishing.LogFishingMiss = [] { OnCloud([](Cloud& c) { c.LogFishingMiss(); }); };
    auto& p = panels::PanelCloudLinks::Get();
    p.LogAdsShow = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsShow(s); }); };
    p.LogAdsClick = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogAdsClick(s); }); };
    p.LogAdsView = [](const std::string& s, const std::string& g) { OnCloud([&](Cloud& c) { c.LogAdsView(s, g); }); };
    p.LogRefillEnergy = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogRefillEnergy(s); }); };
    p.LogAdViewed = [](const std::string& s, const std::string& g) { OnTovi([&](ToviController& t) { t.LogAdViewed(s, g); }); };
    p.LogTradeBoat = [](const std::string& s) { OnCloud([&](Cloud& c) { c.LogTradeBoat(s); }); };
}

// The store's product as the purchase reports read it.
PurchasedProduct ProductOf(const std::string& productId, const std::string& transactionId) {
    // These values stand when the store cannot be asked: no price, and USD as currency. The
    // product and transaction ids come from the caller, so a purchase can still be reported under
    // them. "Consumable" is not changed below, whatever the store says of the product.
    PurchasedProduct product{productId, "Consumable", {}, "USD", transactionId};
    // The store may not be there yet. That case and an unknown product both end in an empty
    // `shown`, and so in the same warning.
    auto* store = shop::IAPPurchaseRoad::Get().store();
    auto shown = store ? store->GetProduct(productId) : std::nullopt;
    if (!shown) {
        engine::Log::Warn("FirebaseServiceController", "the store has no product " + productId);
        return product;
    }
    product.localizedPrice = shown->localizedPrice;
    // The price is taken over as it is, but the currency only when the store names one. A product
    // with the code EUR is reported in EUR; one with an empty code keeps USD.
    if (!shown->isoCurrencyCode.empty()) product.isoCurrencyCode = shown->isoCurrencyCode;
    return product;
}

// Shop and event reports are spread over three receivers: the cloud service, the SDK facade for
// the progress of an order, and the attribution controller for ad revenue, watched ads and its own
// purchase report.
void FillShopAndEventSeams() {
    auto& s = shop::ShopLinks::Get();
    s.LogIAPProgress = [](const std::string& order, const std::string& product, int64_t status) {
        OnTovi([&](ToviController& t) { t.LogIAPProgress(order, product, status); });
    };
    s.LogFirstIAP = [](const std::string& source, int level) { OnCloud([&](Cloud& c) { c.LogFirstIAP(source, level); }); };
    s.LogInAppPurchase = [](const std::string& productId, const std::string& pack, const std::string& location,
                            const std::string& transactionId) {
        // ProductOf is called inside the lambda, so the store is not searched, and no missing
        // product is logged, while the cloud service is absent.
        OnCloud([&](Cloud& c) { c.LogInAppPurchase(ProductOf(productId, transactionId), pack, location); });
    };
    s.LogIAP = [](const std::string& source, float price) { OnCloud([&](Cloud& c) { c.LogIAP(source, price); }); };
    s.LogShowIAPPopup = [](const std::string& n) { OnCloud([&](Cloud& c) { c.LogShowIAPPopup(n); }); };
    s.LogSaleGem = [](const std::string& src, const std::string& a) { OnCloud([&](Cloud& c) { c.LogSaleGem(src, a); }); };
    s.LogSaleGemBuySuccess = [](const std::string& src, const std::string& id) {
        OnCloud([&](Cloud& c) { c.LogSaleGemBuySuccess(src, id); });
    };
    s.LogFlashSale = [](const std::string& a) { OnCloud([&](Cloud& c) { c.LogFlashSale(a); }); };
    s.LogPiggyBank = [](const std::string& level) { OnCloud([&](Cloud& c) { c.LogPiggyBank(level); }); };
    s.TrackBuyPiggyBank = [](int level) { OnCloud([&](Cloud& c) { c.TrackBuyPiggyBank(level); }); };
    s.LogDailyReward = [](int i) { OnCloud([&](Cloud& c) { c.LogDailyReward(i); }); };

    auto& m = shop::MediationLinks::Get();
    m.LogShowReward = [] { OnCloud([](Cloud& c) { c.LogShowReward(); }); };
    m.LogShowInter = [] { OnCloud([](Cloud& c) { c.LogShowInter(); }); };
    m.LogWatchCompleteInter = [] { OnCloud([](Cloud& c) { c.LogWatchCompleteInter(); }); };
    // Read from the frame's object at each call, so it works without the cloud component and
    // follows a changed value at once.
    m.GetInAppProcessedPercent = [] { return frame::FirebaseServiceController::Get().GetInAppProcessedPercen(); };
    // The revenue is passed on without conversion and labelled USD, so the caller has to hand it
    // over in US dollars. The platform is fixed as well; source, unit and format come from the ad
    // shown.
    m.LogAdImpression = [](const std::string& source, const std::string& unit, const std::string& format, double revenue) {
        OnCloud([&](Cloud& c) {
            c.LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                         {"ad_source", source},
                                         {"ad_unit_name", unit},
                                         {"ad_format", format},
                                         {"value", revenue},
                                         {"currency", "USD"}});
        });
    };
    // Attribution is not started here. The mediation side decides when, by calling this; a call
    // made while the controller is absent is lost and not repeated.
    m.StartAttribution = [] { OnAttribution([](AppsFlyerController& a) { a.StartAttribution(); }); };
    m.ReportAdRevenue = [](const std::string& network, double revenue, const std::string& unit, const std::string& type,
                           const std::string& placement) {
        OnAttribution([&](AppsFlyerController& a) { a.ReportAdRevenue(network, revenue, unit, type, placement); });
    };
    m.LogWatchAmountAds = [](const hosted::MediationAdInfo& info) {
        // The controller gets the address of the caller's object, which is sure to be valid only
        // until this call returns. It must not be kept for later use.
        OnAttribution([&](AppsFlyerController& a) { a.LogWatchAmountAds(&info); });
    };
    auto& milestones = shop::AdsMilestoneLinks::Get();
    // The two milestones go to different receivers: the count with its ad type to the cloud
    // service, the plain total to attribution. AttributionLinks below has a LogWatchAds too, which
    // leads to attribution.
    milestones.LogWatchAds = [](int total, const std::string& type) { OnCloud([&](Cloud& c) { c.LogWatchAds(total, type); }); };
    milestones.LogWatchTotalAds = [](int total) { OnAttribution([&](AppsFlyerController& a) { a.LogWatchTotalAds(total); }); };
    // This namespace's own way to the attribution controller: a caller in the cloud code goes
    // through the table and needs no check for the component.
    auto& af = AttributionLinks::Get();
    af.LogInAppPurchase = [](const PurchasedProduct& p) { OnAttribution([&](AppsFlyerController& a) { a.LogInAppPurchase(p); }); };
    af.LogInterDisplayed = [] { OnAttribution([](AppsFlyerController& a) { a.LogInterDisplayed(); }); };
    af.LogRewardDisplayed = [](const std::string& n) { OnAttribution([&](AppsFlyerController& a) { a.LogRewardDisplayed(n); }); };
    af.LogLevel = [](int level) { OnAttribution([&](AppsFlyerController& a) { a.LogLevel(level); }); };
    af.LogWatchAds = [](int n, const std::string& t) { OnAttribution([&](AppsFlyerController& a) { a.LogWatchAds(n, t); }); };
    shop::NotificationLinks::Get().LogPushLocal = [](const std::string& name, const std::string& source) {
        OnCloud([&](Cloud& c) {
            // The same tester check as in logEvent, needed because LogEvent is called directly
            // here too, with the notification's name as the event name.
            if (!frame::FirebaseServiceController::Get().isTester) c.LogEvent(name, {{"source", source}});
        });
    };
    shop::AdsRelaxLinks::Get().LogAdsRelax = [](int taken, int level, int cls) {
        OnCloud([&](Cloud& c) { c.LogAdsRelax(taken, level, cls); });
    };
    auto& r = shop::RemoveAdLinks::Get();
    r.LogRemoveAdsFull = [](const std::string& a, bool first) { OnCloud([&](Cloud& c) { c.LogRemoveAdsFull(a, first); }); };
    r.LogAdRemoveAdFull = [](const std::string& l) { OnCloud([&](Cloud& c) { c.LogAdRemoveAdFull(l); }); };
    r.LogFirstAdsFull = [](const std::string& f) { OnCloud([&](Cloud& c) { c.LogFirstAdsFull(f); }); };
    events::PirateWheelLinks::Get().TrackPirateWheel = [](const std::string& k) {
        OnCloud([&](Cloud& c) { c.TrackPirateWheel(k); });
    };
}
}  // namespace

// Has to run before the scene with the cloud components is built, so that they find the hosted
// services and seams in place when they start. The Fill functions only store lambdas that look up
// their targets when called, so none of them needs a component yet. Calling this again stores the
// same lambdas anew but keeps the services already in their hosts.
void InstallCloud(engine::Runtime& rt) {
    InstallServices(rt);
    FillAuthenticationSeams();
    FillFrameSeams();
    FillDataAndWorldSeams();
    FillUiSeams();
    FillObjectAndQuestSeams();
    FillPanelSeams();
    FillShopAndEventSeams();
    InstallSignIn(rt);
}

// From here on OnCloud, OnTovi and OnAttribution can find their targets; reports made earlier went
// nowhere. The caller chooses the object that carries the components, and with it how long they
// live.
void AddCloudServices(engine::GameObject& services) {
    services.AddComponent<FirebaseServiceController>();
    services.AddComponent<ToviController>();
    services.AddComponent<AppsFlyerController>();
    AddSignInServices(services);
}

}  // namespace isle::cloud

// The cloud service's analytics events. Each operation first returns when its skip rule holds (a tester
// device, or an argument that the row names being empty), then builds its parameters in order, logs the
// event, and last makes its twin calls. Nothing reaches the caller, failures included.
#include <random>

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/tovi_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"
#include "shop/player_classify_controller.h"

namespace isle::cloud {
namespace {
using Params = std::vector<hosted::AnalyticsParameter>;

// Turns game happenings into named analytics events, which all go out through LogEvent. Most
// methods are a skip test followed by a parameter list, and some also pass the same happening on
// through optional links to attribution or to ToviController. Numbers travel in two ways, as text
// for levels and ids and as int64 or double for amounts, so changing a parameter's type changes
// what the analytics service receives. Two methods also keep a preference so that an event is
// reported in its first form, or at all, only once.
std::string Level() { return std::to_string(data::DataWrapperInfo::Level()); }
// Sends "0" when no island is loaded.
std::string Island() {
    auto map = data::DataWrapperInfo::CurrentMap();
    return std::to_string(map ? map->id : 0);
}
// Falls back to class "0" while the classifier does not exist.
std::string PlayerClass() {
    auto* classify = shop::PlayerClassifyController::Get();
    return std::to_string(classify ? classify->GetPlayerClassifyLevel() : 0);
}
// Builds a random version 4 GUID in lower case: 32 hex digits plus 4 dashes, 36 characters in all.
std::string NewGuid() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string guid;
    for (int i = 0; i < 32; ++i) {
        // The dash goes in before digits 8, 12, 16 and 20, which gives groups of 8, 4, 4, 4 and
        // 12.
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        unsigned digit = device() % 16;
        if (i == 12) digit = 4;                  // version 4
        // Keeps the two low bits and sets the top one, so the digit is 8, 9, a or b. A drawn 6
        // becomes 8 | 2 = 10, written "a".
        if (i == 16) digit = 8 | (digit & 3);    // the variant bits
        guid += HEX[digit];
    }
    return guid;
}
}  // namespace

// Read afresh on each call from the controller of the same name in the frame namespace, so a
// change of the flag takes effect from the next event.
bool FirebaseServiceController::Tester() const { return frame::FirebaseServiceController::Get().isTester; }

// The two parameters that open many events. Callers append their own after these, which keeps
// level and island first.
std::vector<hosted::AnalyticsParameter> FirebaseServiceController::Common() {
    return {{"level", Level()}, {"island", Island()}};
}

void FirebaseServiceController::LogEvent(const std::string& name, std::vector<hosted::AnalyticsParameter> parameters) {
    auto service = engine::Runtime::Current().Get<hosted::AnalyticsHost>().service;
    // Without an analytics service the event is dropped and not kept for later.
    if (!service) return;
    // A failing service must not disturb the game, so the exception ends as a log line. The name
    // is copied into the event, not moved, and so is still there for that line.
    try {
        service->LogEvent({name, std::move(parameters)});
    } catch (const std::exception& e) {
        engine::Log::Error("FirebaseServiceController", "LogEvent " + name + ": " + e.what());
    }
}

// ---- purchases and offers ----

void FirebaseServiceController::LogInAppPurchase(const PurchasedProduct& product, const std::string& packName,
                                                 const std::string& location) {
    // Returning here also skips the attribution call below, so test purchases reach neither
    // service.
    if (Tester()) return;
    // Price and value carry the same amount. A product without a transaction id gets a fresh GUID,
    // so the parameter is never empty; two reports of such a product would carry different ids.
    LogEvent("in_app_purchased", {{"level", Level()},
                                  {"island", Island()},
                                  {"item_name", packName},
                                  {"location", location},
                                  {"item_id", product.storeId},
                                  {"item_category", product.type},
                                  {"quantity", int64_t{1}},
                                  {"price", product.localizedPrice.ToDouble()},
                                  {"currency", product.isoCurrencyCode},
                                  {"value", product.localizedPrice.ToDouble()},
                                  {"transaction_id", product.transactionId.empty() ? NewGuid() : product.transactionId}});
    // The link may be unset, in which case only the analytics event goes out. The same test guards
    // the other attribution calls.
    if (auto& twin = AttributionLinks::Get().LogInAppPurchase) twin(product);
}

// The level comes from the caller and not from Level(), and an empty source drops the event.
void FirebaseServiceController::LogFirstIAP(const std::string& source, int level) {
    if (Tester() || source.empty()) return;
    LogEvent("first_inapp", {{"level_name", std::to_string(level)}, {"source", source}});
}

// Adds the DemandIAP value from the player preferences to the source and the price, which is sent
// as a number.
void FirebaseServiceController::LogIAP(const std::string& source, double price) {
    if (Tester() || source.empty()) return;
    LogEvent("in_app_purchase_custom", {{"source", source}, {"demand", frame::PlayerPrefController::DemandIAP()},
                                        {"decimalvalue", price}});
}

// Here source is the popup's name; an empty one is still logged.
void FirebaseServiceController::LogShowIAPPopup(const std::string& source) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("popup_name", source);
    LogEvent("popup_show", std::move(p));
}

// The counterpart for button clicks, with source sent as the button's name.
void FirebaseServiceController::LogClickIAPButton(const std::string& source) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("button_name", source);
    LogEvent("iap_home_click", std::move(p));
}

// Takes the level as text already, unlike TrackBuyPiggyBank, which converts a number.
void FirebaseServiceController::LogPiggyBank(const std::string& level) {
    if (Tester()) return;
    LogEvent("piggybank_full_firsttime", {{"level_name", level}});
}

void FirebaseServiceController::TrackBuyPiggyBank(int level) {
    if (Tester()) return;
    LogEvent("track_buy_piggybank_success", {{"level_name", std::to_string(level)}});
}

// The action is what must be present; an empty source is still sent. LogSaleEnergy keeps the same
// rule.
void FirebaseServiceController::LogSaleGem(const std::string& source, const std::string& action) {
    if (Tester() || action.empty()) return;
    LogEvent("monetize_gem_salepopup_active", {{"source", source}, {"action", action}});
}

// Skips on an empty pack id, since a sale without its pack could not be told apart.
void FirebaseServiceController::LogSaleGemBuySuccess(const std::string& source, const std::string& packId) {
    if (Tester() || packId.empty()) return;
    LogEvent("monetize_gem_salepopup_buysuccess", {{"source", source}, {"packid", packId}});
}

void FirebaseServiceController::LogSaleEnergy(const std::string& source, const std::string& action) {
    if (Tester() || action.empty()) return;
    LogEvent("monetize_energy_salepopup_active", {{"source", source}, {"action", action}});
}

void FirebaseServiceController::LogFlashSale(const std::string& action) {
    if (Tester() || action.empty()) return;
    LogEvent("monetize_energy_flashsale", {{"action", action}});
}

// The action is sent under the key "source", so look for it there in the reports.
void FirebaseServiceController::LogSupply(const std::string& action) {
    if (Tester() || action.empty()) return;
    LogEvent("monetize_gem_supplypack", {{"source", action}});
}

// While the preference is 0, each call is logged with a "first_" prefix and firstShow is ignored.
// For example "show_popup" gives "first_show_popup" and leaves 0, and then "buy" gives "first_buy"
// and sets 1. After that, "buy" is logged plainly, and only if firstShow is true.
void FirebaseServiceController::LogRemoveAdsFull(const std::string& value, bool firstShow) {
    if (Tester()) return;
    auto& prefs = engine::Runtime::Current().prefs();
    if (prefs.GetInt(LOG_REMOVE_SHOW_FIRST) == 0) {
        LogEvent("track_remove_adsfull", {{"source", "first_" + value}});
        // Showing the popup alone does not spend the first report.
        if (value != "show_popup") prefs.SetInt(LOG_REMOVE_SHOW_FIRST, 1);
    } else if (firstShow) {
        LogEvent("track_remove_adsfull", {{"source", value}});
    }
}

// No tester test here or in LogFirstAdsFull, so these two events also come from tester devices.
void FirebaseServiceController::LogAdRemoveAdFull(const std::string& value) {
    LogEvent("ad_removeadfull_viewed", {{"level_name", value}});
}

void FirebaseServiceController::LogFirstAdsFull(const std::string& value) {
    LogEvent("track_first_adfull", {{"source", value}});
}

void FirebaseServiceController::LogDailyReward(int dayIndex) {
    if (Tester()) return;
    LogEvent("track_daily_reward", {{"source", std::to_string(dayIndex)}});
}

// All three numbers are sent as text, the player class included, which the caller supplies.
void FirebaseServiceController::LogAdsRelax(int rewardIndex, int level, int playerClass) {
    if (Tester()) return;
    LogEvent("track_relax_corner", {{"item_name", std::to_string(rewardIndex)},
                                    {"level_name", std::to_string(level)},
                                    {"type_of_user", std::to_string(playerClass)}});
}

// ---- ads ----

void FirebaseServiceController::LogShowInter() {
    if (Tester()) return;
    // The event has no parameters; its name alone is what gets counted.
    LogEvent("inter_attempt", {});
}

void FirebaseServiceController::LogWatchCompleteInter() {
    if (Tester()) return;
    LogEvent("af_inters", {});
    // Attribution is told only of interstitials watched to the end, not of the attempts logged by
    // LogShowInter.
    if (auto& twin = AttributionLinks::Get().LogInterDisplayed) twin();
}

void FirebaseServiceController::LogShowReward() {
    if (Tester()) return;
    LogEvent("reward_attempt", {});
}

// Shares the event name "track_ads_reward" with LogAdsView. The parameter "adshow" or "adviewed"
// tells a shown ad from a watched one.
void FirebaseServiceController::LogAdsShow(const std::string& source) {
    if (Tester() || source.empty()) return;
    LogEvent("track_ads_reward", {{"source", source}, {"adshow", int64_t{1}}});
}

void FirebaseServiceController::LogAdsClick(const std::string& source) {
    if (Tester() || source.empty()) return;
    LogEvent("track_ads_click", {{"source", source}, {"adclick", int64_t{1}}});
}

// One watched ad gives two analytics events and up to two outside reports: this event, then
// LogWatchCompleteReward with its attribution call, then Tovi. Calling LogWatchCompleteReward as
// well for the same ad would count it twice.
void FirebaseServiceController::LogAdsView(const std::string& source, const std::string& group) {
    if (Tester() || source.empty()) return;
    LogEvent("track_ads_reward", {{"source", source}, {"group", group}, {"adviewed", int64_t{1}}});
    LogWatchCompleteReward(source);
    // Tovi gets the level and player class as text, read at this moment. It is skipped when there
    // is no instance.
    if (auto* tovi = ToviController::Instance()) tovi->AdsLogReward(Level(), source, group, PlayerClass());
}

// Reached through LogAdsView as well as directly, so it keeps its own tester test.
void FirebaseServiceController::LogWatchCompleteReward(const std::string& adsName) {
    if (Tester()) return;
    LogEvent("af_rewarded", {{"ads_name", adsName}});
    if (auto& twin = AttributionLinks::Get().LogRewardDisplayed) twin(adsName);
}

void FirebaseServiceController::LogAdsFullShow(const std::string& source) {
    if (Tester() || source.empty()) return;
    LogEvent("track_ads_full", {{"source", source}});
    // Uses the same Tovi argument order as the reward call, with an empty text in the place of the
    // group.
    if (auto* tovi = ToviController::Instance()) tovi->AdsLogInterstitial(Level(), source, "", PlayerClass());
}

void FirebaseServiceController::LogWatchAds(int amount, const std::string& adType) {
    if (Tester()) return;
    // The amount is part of the event name: 10 with "inter" gives "watch_inter_10". Each new
    // amount or ad type therefore makes a new event.
    LogEvent("watch_" + adType + "_" + std::to_string(amount), {});
    if (auto& twin = AttributionLinks::Get().LogWatchAds) twin(amount, adType);
}

void FirebaseServiceController::LogWatchAdsAmount(int amount, const hosted::MediationAdInfo& impression,
                                                  double totalRevenue) {
    if (Tester()) return;
    // The running total is sent if it is above zero, and the single ad's revenue otherwise: a
    // total of 1.5 is sent as 1.5, while a total of 0 with an ad worth 0.02 sends 0.02. The
    // currency is fixed, so both must be in US dollars.
    LogEvent("ads_view_count_" + std::to_string(amount),
             {{"ad_source", impression.networkName},
              {"ad_unit", impression.adUnitIdentifier},
              {"ad_format", impression.adFormat},
              {"placement", impression.placement},
              {"currency", "USD"},
              {"revenue", totalRevenue > 0 ? totalRevenue : impression.revenue}});
}

// ---- economy and progress ----

void FirebaseServiceController::LogEarnResource(const std::string& resourceType, int amount, const std::string& source) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("resource_type", resourceType);
    p.emplace_back("resource_amount", int64_t{amount});
    p.emplace_back("resource_gain_source", source);
    LogEvent("resource_gain", std::move(p));
}

// Mirrors LogEarnResource, but under its own event name and with the key "resource_spend_source".
void FirebaseServiceController::LogSpendResource(const std::string& resourceType, int amount, const std::string& source) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("resource_type", resourceType);
    p.emplace_back("resource_amount", int64_t{amount});
    p.emplace_back("resource_spend_source", source);
    LogEvent("resource_spend", std::move(p));
}

void FirebaseServiceController::LogFarmAnItem(const std::string& itemId, int energyUsed) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("item_id", itemId);
    p.emplace_back("energy_used", int64_t{energyUsed});
    LogEvent("farm_an_item", std::move(p));
}

// Sends both the energy spent and what is left, so remaining has to be the value after the
// spending.
void FirebaseServiceController::LogSpendEnergy(int spent, int remaining) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("spend_amount", int64_t{spent});
    p.emplace_back("spend_remain", int64_t{remaining});
    LogEvent("energy_spend", std::move(p));
}

void FirebaseServiceController::LogRefillEnergy(const std::string& method) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("refill_method", method);
    LogEvent("energy_refill", std::move(p));
}

// Sends the level passed in, not the current Level(), so the report does not depend on whether the
// save has been updated yet.
void FirebaseServiceController::LogLevelUp(int level, int playSeconds) {
    if (Tester()) return;
    LogEvent("player_user_level_reach", {{"level", std::to_string(level)}, {"level_play_time_seconds", int64_t{playSeconds}}});
}

// The level is in the name as well as in the parameter: level 12 logs "user_level_reach_12".
// Attribution receives it as a number.
void FirebaseServiceController::LogReachUserLevel(int level) {
    if (Tester()) return;
    LogEvent("user_level_reach_" + std::to_string(level), {{"level", std::to_string(level)}});
    if (auto& twin = AttributionLinks::Get().LogLevel) twin(level);
}

// Logs two events for one stay. Island 3 with 600 seconds gives "island_3_play_time" with the
// number 600, then "join_map_3" with the text "600". Callers should not add LogJoinMap for the
// same stay.
void FirebaseServiceController::LogIslandPlayTime(int islandId, int playSeconds) {
    if (Tester()) return;
    LogEvent("island_" + std::to_string(islandId) + "_play_time", {{"island_play_time_seconds", int64_t{playSeconds}}});
    LogJoinMap(islandId, playSeconds);
}

void FirebaseServiceController::LogJoinMap(int islandId, int playTime) {
    if (Tester()) return;
    LogEvent("join_map_" + std::to_string(islandId), {{"level", Level()}, {"time_play", std::to_string(playTime)}});
}

// Does not use Common(), because "island" must name the island just unlocked and not the one the
// player is on.
void FirebaseServiceController::LogUnlockIsland(int islandId) {
    if (Tester()) return;
    LogEvent("island_unlock", {{"level", Level()}, {"island", std::to_string(islandId)}});
}

void FirebaseServiceController::LogUnlockProperty(const std::string& propertyId) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("property_id", propertyId);
    LogEvent("property_unlock", std::move(p));
}

// Level and zone are the caller's texts and are passed on unchecked; the current level is not read
// here.
void FirebaseServiceController::LogOpenChest(const std::string& chestId, const std::string& itemId, int quantity,
                                             const std::string& level, const std::string& zone) {
    if (Tester()) return;
    LogEvent("track_open_chest", {{"source", chestId},
                                  {"item_name", itemId},
                                  {"longvalue", int64_t{quantity}},
                                  {"level_name", level},
                                  {"zone_id", zone}});
}

// Needs both parts, as they are joined into one value: source "shop" with id "b1" becomes
// "shop_b1".
void FirebaseServiceController::LogBomb(const std::string& id, const std::string& source) {
    if (Tester() || source.empty() || id.empty()) return;
    LogEvent("track_boom", {{"item_name", source + "_" + id}});
}

void FirebaseServiceController::LogTradeBoat(const std::string& source) {
    if (Tester() || source.empty()) return;
    LogEvent("track_trade_boat", {{"source", source}});
}

void FirebaseServiceController::LogFishingStart() {
    if (Tester()) return;
    LogEvent("start_fishing", {{"level", Level()}});
}

// Identified by the fish alone, so an empty id is skipped. Starts and misses carry the level
// instead.
void FirebaseServiceController::LogFishingComplete(const std::string& fishId) {
    if (Tester() || fishId.empty()) return;
    LogEvent("complete_fishing", {{"item_name", fishId}});
}

void FirebaseServiceController::LogFishingMiss() {
    if (Tester()) return;
    LogEvent("miss_fishing", {{"level", Level()}});
}

void FirebaseServiceController::TrackPirateWheel(const std::string& action) {
    if (Tester()) return;
    LogEvent("track_pirate_wheel", {{"action", action}});
}

// The state is sent under the key "action". Only an empty source drops the event; state and bundle
// name may be blank.
void FirebaseServiceController::LogAssetBundle(const std::string& source, const std::string& state,
                                               const std::string& bundleName) {
    if (Tester() || source.empty()) return;
    LogEvent("track_download", {{"source", source}, {"action", state}, {"item_name", bundleName}});
}

// ---- quests, tutorial, account and social ----

void FirebaseServiceController::LogQuestStart(const std::string& questId, const std::string& questType) {
    if (Tester()) return;
    LogEvent("quest_start", {{"quest_id", questId}, {"quest_type", questType}});
}

void FirebaseServiceController::LogQuestComplete(const std::string& questId, const std::string& questType) {
    if (Tester()) return;
    LogEvent("quest_complete", {{"quest_id", questId}, {"quest_type", questType}});
}

// Here the key itself depends on the flag: a start sends "questStart" = 1 and an end sends
// "questDone" = 1, both under the event "track_quest".
void FirebaseServiceController::LogQuest(const std::string& questId, bool isStart) {
    if (Tester() || questId.empty()) return;
    LogEvent("track_quest", {{"level_name", questId}, {isStart ? "questStart" : "questDone", int64_t{1}}});
}

void FirebaseServiceController::LogDailyQuest(const std::string& questId) {
    if (Tester() || questId.empty()) return;
    LogEvent("daily_quest", {{"item_name", questId}});
}

void FirebaseServiceController::LogEventJoinEvent(const std::string& eventName) {
    if (Tester()) return;
    auto& prefs = engine::Runtime::Current().prefs();
    // The event name serves directly as the preference key, so it must not equal a key used for
    // something else. A tester device returns earlier and so leaves no mark.
    if (prefs.GetInt(eventName) == 1) return;
    prefs.SetInt(eventName, 1);
    // Marked before it is sent, and saved at once: each name is reported once per installation.
    prefs.Save();
    LogEvent("event_join", {{"level", Level()}, {"event_name", eventName}});
}

void FirebaseServiceController::LogTutorial(const std::string& step) {
    if (Tester() || step.empty()) return;
    LogEvent("fire_tutorial", {{"source", step}});
}

void FirebaseServiceController::LogInAppRating(const std::string& rating) {
    if (Tester()) return;
    LogEvent("in_app_rating", {{"rating", rating}});
}

void FirebaseServiceController::LogSignIn(const std::string& source) {
    if (Tester() || source.empty()) return;
    LogEvent("save_progress", {{"source", source}});
}

// The action goes out under "source", and an empty one is not logged.
void FirebaseServiceController::LogDeleteAccount(const std::string& action) {
    if (Tester() || action.empty()) return;
    LogEvent("delete_account_data", {{"source", action}});
}

// Joins both parts with an underscore, so "200" and "ok" give "200_ok". There is no tester test,
// so logins from all devices are counted.
void FirebaseServiceController::TrackLoginTovi(const std::string& responseCode, const std::string& detail) {
    LogEvent("track_tovi_api_login", {{"source", responseCode + "_" + detail}});
}

// Errors are wanted from testers too, so the flag picks the event name here instead of dropping
// the event.
void FirebaseServiceController::LogRandom(const std::string& source, const std::string& message) {
    if (Tester()) LogRandomTester(source, message);
    else LogRandomUser(source, message);
}

// Does no test of its own: calling it directly logs as a tester whatever the device is.
// LogRandomUser works the same way.
void FirebaseServiceController::LogRandomTester(const std::string& source, const std::string& message) {
    LogEvent("random_error_dev", {{"source", source}, {"message", message}});
}

void FirebaseServiceController::LogRandomUser(const std::string& source, const std::string& message) {
    LogEvent("random_error_prod", {{"source", source}, {"message", message}});
}

// A friend without a name is sent as "Unknown"; a name that is present but empty is sent as it is.
void FirebaseServiceController::LogVisitFriend(const std::string& friendUserId,
                                               const std::optional<std::string>& friendName) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("friend_user_id", friendUserId);
    p.emplace_back("friend_user_name", friendName.value_or("Unknown"));
    LogEvent("visit_friend", std::move(p));
}

void FirebaseServiceController::LogExitVisitFriend(const std::optional<std::string>& friendName) {
    if (Tester()) return;
    // Runs before the event is built, unlike the links elsewhere that follow their event. An unset
    // link is skipped and the event is still logged.
    if (auto& stop = AuthenticationLinks::Get().StopRealTimeListenerForVisitedFriend) stop();
    auto p = Common();
    p.emplace_back("friend_user_name", friendName.value_or("Unknown"));
    LogEvent("exit_visit_friend", std::move(p));
}

// Follow and unfollow would share this one event, with the action text telling them apart. The
// order here is action, target, level, and no island is sent.
void FirebaseServiceController::LogFollowUser(const std::string& targetUserId, const std::string& action) {
    if (Tester()) return;
    LogEvent("follow_user", {{"action", action}, {"target_user_id", targetUserId}, {"level", Level()}});
}

// Unlike LogFollowUser, this one starts from Common() and so includes the island the player is on.
void FirebaseServiceController::LogLikeFarm(const std::string& targetUserId, const std::string& action) {
    if (Tester()) return;
    auto p = Common();
    p.emplace_back("target_user_id", targetUserId);
    p.emplace_back("action", action);
    LogEvent("like_farm", std::move(p));
}

}  // namespace isle::cloud

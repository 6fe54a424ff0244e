/*
 * Turns ad, level and purchase calls into named events with text values and hands them to the
 * current runtime's attribution service, or drops them when there is none. The plain reports go
 * through LogEvent and Send with the player's stored level. Paid impressions also keep state in
 * the preferences, a running count and one revenue sum per milestone, so the reports carry on
 * across restarts. A purchase reports only a share of its price, worked out in decimals.
 */
#include "cloud/attribution/apps_flyer_controller.h"

#include <charconv>

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "hosted/attribution/attribution_service.h"

namespace isle::cloud {
namespace {

hosted::IAttributionService* Service() {
    // Looked up anew on each call and possibly null, so callers test it; the host keeps ownership.
    return engine::Runtime::Current().Get<hosted::AttributionHost>().service.get();
}

void Send(hosted::AttributionEvent event) {
    if (auto* s = Service()) s->SendEvent(event);
}

std::string Level() { return std::to_string(data::DataWrapperInfo::Level()); }

// The shortest text that reads back as the same float, with "." whatever the device's language.
std::string FloatText(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the returned end gives the text its length.
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string AppsFlyerController::RevenueKey(int milestone) { return "revenue_for_" + std::to_string(milestone) + "_ads"; }

void AppsFlyerController::StartAttribution() {
    if (auto* s = Service()) s->Start();
}

void AppsFlyerController::ReportAdRevenue(const std::string& network, double revenue, const std::string& adUnit,
                                          const std::string& adType, const std::string& placement) {
    if (auto* s = Service()) s->ReportAdRevenue({network, revenue, adUnit, adType, placement});
}

void AppsFlyerController::LogEvent(const std::string& name, const std::string& value) { Send({name, {{"level", value}}}); }
void AppsFlyerController::LogInterShow() { LogEvent(AF_INTERS_SHOW, Level()); }
void AppsFlyerController::LogInterDisplayed() { LogEvent(AF_INTERS_DISPLAYED, Level()); }
void AppsFlyerController::LogRewardShow() { LogEvent(AF_REWARD_SHOW, Level()); }
void AppsFlyerController::LogRewardDisplayed(const std::string& adsName) {
    Send({AF_REWARD_DISPLAYED, {{"ads_name", adsName}, {"level", Level()}}});
}
void AppsFlyerController::LogWatchTotalAds(int amount) { LogEvent("af_watch_" + std::to_string(amount) + "_ads", Level()); }
// The name carries the level passed in and the value the stored one: LogLevel(5) at stored level 4
// sends reach_user_level_5 with level 4.
void AppsFlyerController::LogLevel(int level) { LogEvent("reach_user_level_" + std::to_string(level), Level()); }
void AppsFlyerController::LogWatchAds(int amount, const std::string& adType) {
    LogEvent("watch_" + adType + "_" + std::to_string(amount), Level());
}

void AppsFlyerController::LogWatchAmountAds(const hosted::MediationAdInfo* impression) {
    if (!impression) return;
    auto& prefs = engine::Runtime::Current().prefs();
    const int n = prefs.GetInt(COUNT_ADS_REWARD, 0) + 1;
    prefs.SetInt(COUNT_ADS_REWARD, n);
    const float r = static_cast<float>(impression->revenue);
    hosted::AttributionEvent event{"", {{"level", Level()},
                                        {"ad_source", impression->networkName},
                                        {"ad_unit", impression->adUnitIdentifier},
                                        {"ad_format", impression->adFormat},
                                        {"placement", impression->placement},
                                        {"currency", "USD"},
                                        {"total_ads_watched", std::to_string(n)}}};
    // Each impression adds to all three sums, but only a milestone that divides the count reports
    // and restarts from 0. At count 6, milestone 3 sends the revenue of impressions 4 to 6 while 7
    // and 12 keep adding.
    for (int m : MILESTONES) {
        float s = prefs.GetFloat(RevenueKey(m), 0) + r;
        if (n % m == 0) {
            event.name = "ads_view_count_" + std::to_string(m);
            auto& values = event.values;
            // One event serves all milestones: at count 21 both 3 and 7 report, so the second
            // replaces the first's revenue instead of adding another entry.
            if (values.back().first == "revenue") values.back().second = FloatText(s);
            else values.emplace_back("revenue", FloatText(s));
            Send(event);
            if (auto* cloud = FirebaseServiceController::Instance()) cloud->LogWatchAdsAmount(m, *impression, s);
            s = 0;
        }
        prefs.SetFloat(RevenueKey(m), s);
    }
}

void AppsFlyerController::LogInAppPurchase(const PurchasedProduct& product) {
    Send({AF_IAP, {{"af_content_id", product.storeId},
                   {"af_revenue", GetAppsflyerRevenue(product.localizedPrice)},
                   {"af_currency", product.isoCurrencyCode}}});
}

std::string AppsFlyerController::GetAppsflyerRevenue(const hosted::Decimal& price) const {
    const float share = engine::Runtime::Current().prefs().GetFloat(IN_APP_PROCESSED_PERCENT, DEFAULT_PROCESSED_PERCENT);
    return (price * hosted::Decimal::FromFloat(share)).Format(5);
}

}  // namespace isle::cloud

// Conversion data to the install channel.
#include "sdk/analytics/tovi_appflyers.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/core/tovi_behaviour.h"

namespace isle::sdk {

// Without a core the data is dropped silently. Otherwise it ends in one of three ways: a later
// launch is ignored, a first launch sets the channel and is logged, and unreadable data is logged
// as a failure.
void ToviAppflyers::LogConversionDataSuccess(const std::string& conversionData) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    try {
        auto j = engine::ParseBoundedJson(conversionData);
        // JSON null parses without error, so it gets its own check and a clear message in the
        // failure event.
        if (j.is_null()) throw std::invalid_argument("the conversion data is null");
        auto data = j.get<AppflyersConvertData>();
        // Later launches leave here, so they can't overwrite the channel set on the first one.
        if (!data.is_first_launch) return;
        if (data.af_channel.empty()) data.af_channel = ORGANIC;
        if (data.media_source.empty()) data.media_source = ORGANIC;
        // The campaign is joined on only if there is one: source "net" with campaign "spring"
        // gives "net_spring", and with both empty the channel is "Organic".
        core->SetInstallChannel(data.campaign.empty() ? data.media_source : data.media_source + "_" + data.campaign);
        ToviAnalytics::LogEvent("appflyer_conversion_data_log", {{"af_channel", data.af_channel},
                                                                 {"media_source", data.media_source},
                                                                 {"campaign", data.campaign},
                                                                 {"install_time", data.install_time},
                                                                 {"af_status", data.af_status},
                                                                 {"data", conversionData}});
    } catch (const std::exception& e) {
        LogConversionDataFail(e.what());
    }
}

void ToviAppflyers::LogConversionDataFail(const std::string& error) {
    if (!ToviBehaviour::GetInstance()) return;
    ToviAnalytics::LogEvent("appflyer_conversion_data_log_error", {{"error", error}});
}

}  // namespace isle::sdk

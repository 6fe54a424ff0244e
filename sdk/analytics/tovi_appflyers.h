// The attribution service's first-launch conversion data: it sets the core's install channel and is
// logged as "appflyer_conversion_data_log"; its failures as "appflyer_conversion_data_log_error".
#pragma once
#include <string>

#include "sdk/core/json_fields.h"

namespace isle::sdk {

struct AppflyersConvertData {
    bool is_first_launch = false;
    std::string install_time, media_source, af_status, campaign, af_channel;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("is_first_launch", s.is_first_launch);
        v("install_time", s.install_time);
        v("media_source", s.media_source);
        v("af_status", s.af_status);
        v("campaign", s.campaign);
        v("af_channel", s.af_channel);
    }
};
ISLE_SDK_JSON_RECORD(AppflyersConvertData)

struct ToviAppflyers {
    static constexpr const char* ORGANIC = "Organic";
    static void LogConversionDataSuccess(const std::string& conversionData);
    static void LogConversionDataFail(const std::string& error);
};

}  // namespace isle::sdk

// The login answer: a 10-element MessagePack array, or a JSON object with the same keys.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/constants.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

struct LoginResponse {
    static constexpr int FIELD_COUNT = 10;

    std::string accessToken;
    int64_t utcTime = 0;  // ticks
    std::string userId;
    int32_t logBatchSize = 10;
    int32_t delayTimeSendScore = 20;
    int32_t delaySendTimePlay = 0;
    bool isTest = false;
    bool isNew = false;
    bool allowTracking = false;
    int64_t createdAt = 0;  // ticks; 0 or less means absent

    // Absent tuning values read as the values currently in force.
    static LoginResponse WithDefaults(const Constants& constants) {
        LoginResponse r;
        r.logBatchSize = constants.LogBatchSize.load();
        r.delayTimeSendScore = constants.DelayTimeSendScore.load();
        r.delaySendTimePlay = constants.DelaySendTimePlay.load();
        return r;
    }

    std::string ToMessagePack() const;
    // Reads into `defaults`: elements past the tenth are skipped, a shorter array keeps the rest.
    // nil reads as none; a wrong shape throws DecodeError.
    static std::optional<LoginResponse> FromMessagePack(const std::string& bytes, LoginResponse defaults);
    static std::optional<LoginResponse> FromMessagePack(const std::string& bytes);

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("accessToken", s.accessToken);
        v("utcTime", s.utcTime);
        v("userId", s.userId);
        v("logBatchSize", s.logBatchSize);
        v("delayTimeSendScore", s.delayTimeSendScore);
        v("delaySendTimePlay", s.delaySendTimePlay);
        v("isTest", s.isTest);
        v("isNew", s.isNew);
        v("allowTracking", s.allowTracking);
        v("createdAt", s.createdAt);
    }
    bool operator==(const LoginResponse&) const = default;
};
ISLE_SDK_JSON_RECORD(LoginResponse)

}  // namespace isle::sdk

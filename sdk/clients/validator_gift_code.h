// Redeeming a gift code the player typed, on the SDK server. Both callbacks take one text: the gift, or
// why it was refused.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/core/json_fields.h"

namespace isle::sdk {

struct GiftCodeData {
    std::string gift;
    int32_t giftType = 1;
    std::string message = "This giftcode out of quota";
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("gift", s.gift);
        v("giftType", s.giftType);
        v("message", s.message);
    }
};
ISLE_SDK_JSON_RECORD(GiftCodeData)

struct GiftCodeResult {
    int32_t code = 0;
    GiftCodeData result;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("code", s.code);
        v("result", s.result);
    }
};
ISLE_SDK_JSON_RECORD(GiftCodeResult)

struct ValidatorGiftCode {
    static constexpr const char* SERVER_ERROR = "Server error!";
    static constexpr const char* BLANK = "giftCode is blank!!";
    // Code 1 is a refusal with the server's message; any other code pays its gift, and a gift that is
    // empty counts as a server error rather than a success with nothing in it.
    static void RedeemGiftCode(const std::string& giftCode, std::function<void(const std::string&)> successCallback,
                               std::function<void(const std::string&)> errorCallback);
};

}  // namespace isle::sdk

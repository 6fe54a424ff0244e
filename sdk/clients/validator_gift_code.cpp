// The gift code client.
#include "sdk/clients/validator_gift_code.h"

#include "sdk/clients/tovi_client.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {

void ValidatorGiftCode::RedeemGiftCode(const std::string& giftCode,
                                       std::function<void(const std::string&)> successCallback,
                                       std::function<void(const std::string&)> errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    if (Utils::IsBlank(giftCode)) {
        LogUtil::LogError("giftCode is null or empty!!");
        if (errorCallback) errorCallback(BLANK);
        return;
    }
    auto fail = [errorCallback](const std::string& message) {
        if (errorCallback) errorCallback(message);
    };
    ToviClient::Get<std::optional<GiftCodeResult>>(
        *core, DomainHelper::Current().domainTovi(), "/api/giftcode/sdk/check/", UriExtension::PercentEncode(giftCode),
        [successCallback, fail](std::optional<GiftCodeResult> answer) {
            if (!answer || (answer->code != 1 && answer->result.gift.empty())) return fail(SERVER_ERROR);
            if (answer->code == 1) return fail(answer->result.message);
            if (successCallback) successCallback(answer->result.gift);
        },
        [fail](int64_t, const std::string& error) { fail(error); });
}

}  // namespace isle::sdk

// The player's subscription to the e-mail newsletter, kept by the SDK server.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace isle::sdk {

enum class SendySubscribedStatus : int32_t {
    None = 0,
    Subscribed = 1,
    Unsubscribed = 2,
    Unconfirmed = 3,
    Bounced = 4,
    SoftBounced = 5,
    Complained = 6,
};

struct ToviSendy {
    using FailCallback = std::function<void(int64_t code, const std::string& error)>;
    using Done = std::function<void()>;
    static void Subscribe(const std::string& email, const std::string& name,
                          std::optional<std::map<std::string, std::string>> customFields, Done onSuccess,
                          FailCallback onFail);
    static void UnSubscribe(const std::string& email, Done onSuccess, FailCallback onFail);
    static void Delete(const std::string& email, Done onSuccess, FailCallback onFail);
    // A number without a member is passed on as it is; a text that is no number fails with 500.
    static void CheckSubscribeStatus(const std::string& email, std::function<void(SendySubscribedStatus)> onComplete,
                                     FailCallback onFail);
};

}  // namespace isle::sdk

// The newsletter client.
#include "sdk/clients/tovi_sendy.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "sdk/clients/tovi_client.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {
namespace {

// The newsletter calls put the percent-encoded e-mail address at the end of the path and send
// through the shared web client. Subscribing, unsubscribing and deleting only report success or
// failure, while the status call turns a plain number into an enum value. If there is no core,
// each call returns without running a callback.
std::string Url(const char* path, const std::string& email) {
    return DomainHelper::Current().domainTovi() + path + UriExtension::PercentEncode(email);
}

}  // namespace

void ToviSendy::Subscribe(const std::string& email, const std::string& name,
                          std::optional<std::map<std::string, std::string>> customFields, Done onSuccess,
                          FailCallback onFail) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    std::string url = Url("/api/sendy/subscribe/", email);
    // An empty name leaves the parameter out altogether instead of sending "?name=".
    if (!name.empty()) url += "?name=" + UriExtension::PercentEncode(name);
    std::optional<std::string> body;
    // No map means a post without a body, whereas an empty map is still serialised and sent.
    if (customFields) body = ToviClient::JsonText(*customFields);
    ToviClient::SendAck(*core, url, "POST", std::move(body), std::move(onSuccess), std::move(onFail));
}

void ToviSendy::UnSubscribe(const std::string& email, Done onSuccess, FailCallback onFail) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::SendAck(*core, Url("/api/sendy/unsubscribe/", email), "GET", std::nullopt, std::move(onSuccess),
                        std::move(onFail));
}

void ToviSendy::Delete(const std::string& email, Done onSuccess, FailCallback onFail) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // Sent as a GET like the unsubscribe call; the path alone says what is to be done.
    ToviClient::SendAck(*core, Url("/api/sendy/subscribers/delete/", email), "GET", std::nullopt,
                        std::move(onSuccess), std::move(onFail));
}

void ToviSendy::CheckSubscribeStatus(const std::string& email, std::function<void(SendySubscribedStatus)> onComplete,
                                     FailCallback onFail) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed<SendySubscribedStatus>(
        *core, DomainHelper::Current().domainTovi(), "/api/sendy/subscribers/status/", UriExtension::PercentEncode(email),
        [](const std::string& answer) {
            auto n = ToviClient::ParseDecimal<int32_t>(answer);
            // The throw leaves the parser before onComplete can run. The message quotes the
            // answer, so an empty one shows up as ''.
            if (!n) throw std::invalid_argument("newsletter status '" + answer + "' is not a number");
            // The enum has int32_t as its fixed underlying type, so a number with no named member,
            // such as 7, is still a valid value. Callers that switch over the status need a
            // default branch.
            return static_cast<SendySubscribedStatus>(*n);
        },
        std::move(onComplete), std::move(onFail));
}

}  // namespace isle::sdk

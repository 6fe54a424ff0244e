// The mailbox client.
#include "sdk/clients/tovi_mail_box.h"

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// A request on the game server answered by a numeric acknowledgement; a POST when it has a body.
void AckSend(const std::string& pathAndQuery, std::optional<std::string> body, ToviMailBox::Done onSuccess,
             ToviMailBox::ErrorCallback onError) {
    // Without a core this returns silently and neither callback runs, so a caller must not wait
    // for one in that state.
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // The presence of a body decides the method, not its content: an empty id list still arrives
    // as "[]" and is posted.
    const char* method = body ? "POST" : "GET";
    core->StartCoroutine(ToviClient::Send<std::string>(
        *core, DomainHelper::Current().domainGame() + pathAndQuery, method, std::move(body),
        [onSuccess, onError](const std::string& answer) {
            // The answer arrives after this function has returned, so the lambda holds its own
            // copies of the callbacks. Each is tested before use, because calling an empty
            // std::function throws.
            if (ToviMailBox::IsNumericAck(answer)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                // The request itself was answered, hence 200; the empty text marks a refusal.
                // Transport failures take the other route, through the onError handed to Send, and
                // carry their own code such as 404.
                onError(200, "");
            }
        },
        onError, true));
}

}  // namespace

// The comparison is numeric after trimming, so " 1 ", "01" and "+1" pass. Text that does not
// parse, such as "true" or "1.0", yields an empty optional, which never equals 1.
bool ToviMailBox::IsNumericAck(const std::string& answer) {
    return ToviClient::ParseDecimal<int32_t>(Utils::Trim(answer)) == 1;
}

// The 64-bit type keeps counts beyond the 32-bit range, such as 12345678901. A caller cannot tell
// an unreadable answer from a real zero.
int64_t ToviMailBox::ParseCount(const std::string& answer) { return ToviClient::ParseDecimal<int64_t>(answer).value_or(0); }

void ToviMailBox::GetMailCount(std::function<void(int64_t)> onComplete, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // The answer is requested as plain text so that ParseCount decides its meaning. An unreadable
    // count therefore reaches onComplete as 0 and not errorCallback.
    ToviClient::Get<std::string>(
        *core, DomainHelper::Current().domainGame(), "/api/mail/count/all", "",
        [onComplete](const std::string& answer) {
            if (onComplete) onComplete(ParseCount(answer));
        },
        std::move(errorCallback));
}

void ToviMailBox::GetMailNumber(std::function<void(std::optional<MailNumnberInfo>)> onComplete,
                                ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<std::string>(
        *core, DomainHelper::Current().domainGame(), "/api/mail/mailnumber", "",
        [onComplete](const std::string& answer) {
            std::optional<MailNumnberInfo> info;
            // A failed parse is logged and leaves the record empty, and the flow goes on to the
            // callback. The caller gets none for an empty body and for a broken one alike;
            // errorCallback is left to failures of the request.
            try {
                if (!answer.empty()) info = engine::ParseBoundedJson<nlohmann::ordered_json>(answer).get<MailNumnberInfo>();
            } catch (const std::exception& e) {
                LogUtil::LogException(e);
            }
            // The caller's own failure is logged here, not reported as a request error.
            try {
                // This call has its own try block, so a throwing callback is neither mistaken for
                // a parse failure nor called twice. Only exceptions derived from std::exception
                // are held back.
                if (onComplete) onComplete(info);
            } catch (const std::exception& e) {
                LogUtil::LogException(e);
            }
        },
        std::move(errorCallback));
}

void ToviMailBox::GetMails(std::function<void(std::optional<std::vector<MailBoxItem>>)> onComplete,
                           const std::string& lang, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // Decoding is left to Get through the requested type, unlike the two counts above. The
    // callback receives an empty list for an empty body and none for text that is not JSON.
    ToviClient::Get<std::optional<std::vector<MailBoxItem>>>(*core, DomainHelper::Current().domainGame(),
                                                             "/api/mail/all", "?lang=" + UriExtension::PercentEncode(lang),
                                                             std::move(onComplete), std::move(errorCallback));
}

void ToviMailBox::ReadMail(const std::string& mailId, Done onSuccess, ErrorCallback errorCallback) {
    // Encoding keeps the id within one path segment: "a/b" is sent as "a%2Fb" and does not add a
    // level to the path.
    AckSend("/api/mail/read/" + UriExtension::PercentEncode(mailId), std::nullopt, std::move(onSuccess), std::move(errorCallback));
}

void ToviMailBox::UseMail(const std::string& mailId, Done onSuccess, ErrorCallback errorCallback) {
    AckSend("/api/mail/use/" + UriExtension::PercentEncode(mailId), std::nullopt, std::move(onSuccess), std::move(errorCallback));
}

void ToviMailBox::SubmitInput(const std::string& mailId, const std::string& inputValue, Done onSuccess,
                              ErrorCallback errorCallback) {
    // The typed text may contain query characters. Encoded, "hi&bye" becomes "hi%26bye"; left raw,
    // the "&" would start a second parameter and cut the value to "hi".
    AckSend("/api/mail/processInput/" + UriExtension::PercentEncode(mailId) +
                "?inputValue=" + UriExtension::PercentEncode(inputValue),
            std::nullopt, std::move(onSuccess), std::move(errorCallback));
}

void ToviMailBox::ActivatedTriggerPoint(const std::string& triggerPoint, Done onSuccess, ErrorCallback errorCallback) {
    AckSend("/api/mail/activated/" + UriExtension::PercentEncode(triggerPoint), std::nullopt, std::move(onSuccess),
            std::move(errorCallback));
}

void ToviMailBox::DeleteMails(const std::vector<std::string>& mailIds, Done onSuccess, ErrorCallback errorCallback) {
    // The explicit array matters when there are no ids: a default JSON value would be written as
    // null, while this one gives "[]". The request is sent in that case too.
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const auto& id : mailIds) ids.push_back(id);
    // The ids must be valid UTF-8, because dump throws on other bytes, before any request is
    // started.
    AckSend("/api/mail/delete", ids.dump(), std::move(onSuccess), std::move(errorCallback));
}

}  // namespace isle::sdk

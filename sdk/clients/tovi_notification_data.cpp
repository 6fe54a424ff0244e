// The notification client: answers are read here, an unreadable one is 200 with the parser's message.
#include "sdk/clients/tovi_notification_data.h"

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {
namespace {

// Parses a non-empty answer as T for onSuccess; none for an empty one.
template <class T>
std::function<void(std::string)> Reader(std::function<void(std::optional<T>)> onSuccess,
                                        ToviNotificationData::ErrorCallback onError) {
    // The returned function runs when the answer arrives, after Reader has ended, so it keeps
    // copies of both callbacks. An empty answer counts as success and hands over none.
    return [onSuccess, onError](const std::string& answer) {
        std::optional<T> value;
        if (!answer.empty()) {
            try {
                value = engine::ParseBoundedJson<nlohmann::ordered_json>(answer).get<T>();
            } catch (const std::exception& e) {
                // The code is 200 because the request was answered and only its text could not be
                // read. The return that follows keeps onSuccess from running after an error.
                if (onError) onError(200, e.what());
                return;
            }
        }
        // This stands outside the try block, so an exception from the caller's own callback is not
        // reported as an unreadable answer.
        if (onSuccess) onSuccess(std::move(value));
    };
}

// The error is reported right here, before the calling method returns, so callers must be ready
// for a synchronous callback. A null result means it has been dealt with and the caller only has
// to stop.
ToviBehaviour* CoreOrError(const ToviNotificationData::ErrorCallback& onError) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core && onError) onError(200, "Tovi is not Init");
    return core;
}

}  // namespace

void ToviNotificationData::GetNotificationDatas(std::function<void(Items)> onSuccess, ErrorCallback errorCallBack) {
    auto* core = CoreOrError(errorCallBack);
    if (!core) return;
    // The error callback is copied into both places because each covers another failure: Reader
    // reports an unreadable answer and Get a failed request. The success callback has one user and
    // can be moved.
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainTovi(), "/api/user/notification/datas", "",
                                 Reader<std::vector<NotificationDataItem>>(std::move(onSuccess), errorCallBack),
                                 errorCallBack);
}

void ToviNotificationData::ClaimNotificationData(const std::string& notificationId,
                                                 std::function<void(std::optional<NotificationDataItem>)> onSuccess,
                                                 ErrorCallback errorCallBack) {
    auto* core = CoreOrError(errorCallBack);
    if (!core) return;
    // The id is encoded so that a slash in it stays part of the id and does not become another
    // path level.
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainTovi(),
                                 "/api/user/notification/claim/", UriExtension::PercentEncode(notificationId),
                                 Reader<NotificationDataItem>(std::move(onSuccess), errorCallBack), errorCallBack);
}

void ToviNotificationData::ClaimNotificationDatas(const std::vector<std::string>& notificationIds,
                                                  std::function<void(Items)> onSuccess, ErrorCallback errorCallBack) {
    auto* core = CoreOrError(errorCallBack);
    if (!core) return;
    // Starting from an explicit array makes an empty id list go out as "[]" and not as null; the
    // call does not skip the request in that case.
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const auto& id : notificationIds) ids.push_back(id);
    ToviClient::Post<std::string>(*core, DomainHelper::Current().domainTovi(), "/api/user/notification/claims",
                                  ids.dump(), Reader<std::vector<NotificationDataItem>>(std::move(onSuccess), errorCallBack),
                                  errorCallBack);
}

}  // namespace isle::sdk

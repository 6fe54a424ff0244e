// The notifications the server keeps for the player: listed, then claimed one or several at a time.
// Without a core the error callback hears 200 "Tovi is not Init".
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/json_fields.h"

namespace isle::sdk {

struct NotificationDataItem {
    std::string id, campaignId, title, body, imageUrl, lang;
    std::map<std::string, std::string> customData;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("id", s.id);
        v("campaignId", s.campaignId);
        v("title", s.title);
        v("body", s.body);
        v("imageUrl", s.imageUrl);
        v("lang", s.lang);
        v("customData", s.customData);
    }
    bool operator==(const NotificationDataItem&) const = default;
};
ISLE_SDK_JSON_RECORD(NotificationDataItem)

struct ToviNotificationData {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    using Items = std::optional<std::vector<NotificationDataItem>>;  // none for an empty answer

    static void GetNotificationDatas(std::function<void(Items)> onSuccess, ErrorCallback errorCallBack);
    static void ClaimNotificationData(const std::string& notificationId,
                                      std::function<void(std::optional<NotificationDataItem>)> onSuccess,
                                      ErrorCallback errorCallBack);
    static void ClaimNotificationDatas(const std::vector<std::string>& notificationIds,
                                       std::function<void(Items)> onSuccess, ErrorCallback errorCallBack);
};

}  // namespace isle::sdk

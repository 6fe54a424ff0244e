// One mail of the player's mailbox, as the game server lists it (a JSON array of these records).
#pragma once
#include <cstdint>
#include <string>

#include "sdk/core/date_time.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

// Holds one mail as plain data, with times as raw ticks that are converted on request, and names
// its JSON keys in a single visitor list.
enum class MailContentType : int32_t { Normal = 1, Reward = 2, OpenLink = 3, Input = 4 };

struct MailBoxItem {
    std::string id;
    std::string title;
    std::string body;
    // Starts as Normal because 0 names no enumerator.
    MailContentType type = MailContentType::Normal;
    std::string reward;
    std::string rewardType;
    std::string link;
    int64_t createdAt = 0;  // ticks
    int64_t expiredAt = 0;  // ticks
    bool read = false;
    bool used = false;
    std::string metaData;

    DateTime GetCreatedAtTime() const { return DateTime::FromTicks(createdAt); }
    DateTime GetExpiredAtTime() const { return DateTime::FromTicks(expiredAt); }

    // S can be a const or a mutable record, so one list can serve writing and reading.
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("id", s.id);
        v("title", s.title);
        v("body", s.body);
        v("type", s.type);
        v("reward", s.reward);
        v("rewardType", s.rewardType);
        v("link", s.link);
        v("createdAt", s.createdAt);
        v("expiredAt", s.expiredAt);
        v("read", s.read);
        v("used", s.used);
        v("metaData", s.metaData);
    }
    // Compares every member, so a mail read back from the shorter MessagePack form differs if
    // rewardType, for example, was set.
    bool operator==(const MailBoxItem&) const = default;
};
ISLE_SDK_JSON_RECORD(MailBoxItem)

}  // namespace isle::sdk

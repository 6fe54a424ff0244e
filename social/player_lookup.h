// Finding other players: by the short account id typed into the search, by a user id a list or a
// notice holds, a batch of user ids for the follow lists, and one at random from the random-player
// endpoint. Profiles are read from the players' Main documents; nothing here keeps state between calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "ui/user_profile_data.h"

namespace isle::social {

using ui::UserProfileData;
class FollowController;

// The body of the random-player request.
struct CloudFunctionRequest {
    std::string userId;     // "anonymous" when nobody is signed in
    std::string timestamp;  // the device's UTC time, "yyyy-MM-dd HH:mm:ss"
    std::string excludeUserId;
};
ISLE_JSON_RECORD(CloudFunctionRequest, userId, timestamp, excludeUserId)

// The random-player endpoint's answer; what it lacks stays unset.
struct CloudFunctionResponse {
    std::optional<bool> success;
    std::optional<std::string> message;
    std::optional<std::string> userId;
    std::optional<std::string> username;
    std::optional<int> level;
    std::optional<std::string> avatarId;
};
// Throws std::invalid_argument (a bounded reader's refusal, a parse error or a field of the wrong kind);
// none when the text holds no object.
std::optional<CloudFunctionResponse> ReadCloudFunctionResponse(const std::string& body);

// Where the random player comes from, per runtime.
struct PlayerLookupSettings {
    std::string randomPlayerUrl;  // empty: isle-cloud's own endpoint
    int64_t randomPlayerTimeoutMs = 10'000;
    static PlayerLookupSettings& Get();
};

// 1 to 128 of A-Z, a-z, 0-9, "_" and "-": what isle-cloud takes as a document id.
bool IsValidDocumentId(const std::string& id);

class PlayerLookup {
public:
    using Found = std::function<void(const UserProfileData&)>;
    using FoundList = std::function<void(const std::vector<UserProfileData>&)>;
    using Failed = std::function<void(const std::string&)>;
    static constexpr size_t MAX_READS_IN_FLIGHT = 8;

    // A valid account id as typed goes to GetUserByAccountId, anything else to GetUserByFirebaseUid.
    static void GetUserById(const std::string& id, Found success, Failed failure);
    static void GetUserByAccountId(const std::string& typed, Found success, Failed failure);
    static void GetUserByFirebaseUid(const std::string& uid, Found success, Failed failure);
    // The profiles in the order their reads answered; missing players are left out.
    static void GetUsersByIds(const std::vector<std::string>& ids, FoundList success, Failed failure);
    static void GetRandomUserFromCloudFunction(Found success, Failed failure,
                                               const std::optional<std::string>& excludeUserId = std::nullopt);
    // POSTs `json` to `url` (with the player's id token when signed in) and reads the answer's player.
    static void CallCloudFunction(const std::string& url, const std::string& json, Found success, Failed failure);
};

// FollowController's random draw: the player drawn is kept among the players met before it is passed on.
void GetRandomUser(PlayerLookup::Found success, PlayerLookup::Failed failure,
                   const std::optional<std::string>& excludeUserId = std::nullopt);
// Every followed and following player's profile asked again (the default friend aside).
void RefreshAllUserProfilesFromFirebase(FollowController& f);

// The player's own short account id: the save's, else the one kept while none was saved; empty without.
std::string GetCurrentUserAccountId();
// "ABC-123": split in the middle from 5 characters on.
std::string GetCurrentUserAccountIdFormatted();

}  // namespace isle::social

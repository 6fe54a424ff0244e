// Lookups over the players' Main documents and the random-player endpoint.
#include "social/player_lookup.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>

#include "cloud/auth/account_id_generator.h"
#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "engine/bounded_json.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/text_format.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "hosted/cloud/cloud_services.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"

namespace isle::social {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* CLS = "FirebaseServiceController";
constexpr const char* ANONYMOUS = "anonymous";

std::string Translate(const std::string& key) { return frame::GameUtils::GetTranslateText(key); }

// Invoking an empty std::function throws std::bad_function_call, so this test lets a caller leave
// out either callback. It returns void, which is why the lookups can report and leave in one
// statement, `return Call(failure, ...)`.
template <class F, class... A>
void Call(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}

// A saved game as far as a profile needs it; a field of another kind keeps its default.
struct SavedProfile {
    std::string username, avatarId, accountId;
    int level = 1, decorScore = 0, storyProgress = 0;
    bool hasUnlockedSocial = false;
};

// A missing key, 7.5, "7" and 3000000000 all give `fallback`, so one odd field costs only itself
// and does not reject the save.
int IntOf(const Json& save, const char* key, int fallback) {
    auto it = save.find(key);
    if (it == save.end() || !it->is_number_integer()) return fallback;
    // Read at 64 bits so that the range can be tested before the cast narrows the value.
    const auto v = it->get<int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int>(v);
}
// Empty stands for a missing field, a field that is no text and a saved empty text alike; the
// profile builders do not tell them apart.
std::string TextOf(const Json& save, const char* key) {
    auto it = save.find(key);
    return it != save.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Throws (the bounded reader's refusal or a parse error) when the text is no saved game.
SavedProfile ReadSave(const std::string& text) {
    // Only the text as a whole can be refused: "[" fails here, "[]" parses and fails the object
    // test below, while "{}" passes and yields a profile of defaults.
    const Json save = engine::ParseBoundedJson<Json>(text);
    if (!save.is_object()) throw std::invalid_argument("the save is no JSON object");
    SavedProfile p;
    p.username = TextOf(save, "username");
    p.avatarId = TextOf(save, "avatarId");
    p.accountId = TextOf(save, "accountId");
    p.level = IntOf(save, "level", 1);
    p.decorScore = IntOf(save, "decorScore", 0);
    p.storyProgress = IntOf(save, "storyProgress", 0);
    if (auto it = save.find("hasUnlockedSocial"); it != save.end() && it->is_boolean()) p.hasUnlockedSocial = it->get<bool>();
    return p;
}

// A nameless player is called after the start of the user id: "k3Xw9QpLm" gives "Playerk3Xw9Q". An
// id shorter than six characters is used whole, since substr stops at the end.
std::string NameOrPlayer(const std::string& name, const std::string& userId) {
    return name.empty() ? "Player" + userId.substr(0, 6) : name;
}

// Used when one player is looked up. A level below 1 is raised to 1, and only an empty avatar
// becomes "1": a saved "0" passes through, unlike in ListProfile. The account id is the one inside
// the save, not the field beside it in the document.
UserProfileData SingleProfile(const std::string& userId, const SavedProfile& s) {
    return UserProfileData(userId, NameOrPlayer(s.username, userId), std::max(1, s.level),
                           s.avatarId.empty() ? "1" : s.avatarId, 0, s.accountId, s.decorScore, s.storyProgress,
                           s.hasUnlockedSocial);
}

// Used for batches. An empty avatar and "0" both become "1", the account id is left blank, and the
// social flag is not passed on, so it keeps the constructor's default whatever the save says.
UserProfileData ListProfile(const std::string& userId, const SavedProfile& s) {
    const bool noAvatar = s.avatarId.empty() || s.avatarId == "0";
    return UserProfileData(userId, NameOrPlayer(s.username, userId), std::max(1, s.level), noAvatar ? "1" : s.avatarId,
                           0, "", s.decorScore, s.storyProgress);
}

// The document store the game is connected to; null while isle-cloud is not.
hosted::IDocumentStore* Store() {
    // The pointer handed out is not owned by the caller, who must test it for null before use.
    auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
    return cloud.Connected() ? &cloud.Documents() : nullptr;
}

std::string ErrorText(const hosted::CloudError& e) { return e.inner.empty() ? e.message : e.message + ": " + e.inner; }

// The reads of one GetUsersByIds: at most MAX_READS_IN_FLIGHT at once, answers kept as they arrive.
struct ListLookup : std::enable_shared_from_this<ListLookup> {
    std::deque<std::string> waiting;
    // `started - answered` is the number of reads in flight; a read is counted as started before
    // it can be answered, so the unsigned difference does not wrap. `total` is fixed before the
    // first read and decides when the batch ends.
    size_t started = 0, answered = 0, total = 0;
    std::vector<UserProfileData> found;
    PlayerLookup::FoundList success;
    // Not owned. It is set and tested for null before StartMore, which uses it without a test of
    // its own.
    hosted::IDocumentStore* store = nullptr;

    void StartMore() {
        // With 20 ids and a limit of 8, the first call stops at 8 started and 0 answered. The
        // first answer makes that 8 and 1, so one more read starts, and so on until `waiting` is
        // empty.
        while (!waiting.empty() && started - answered < PlayerLookup::MAX_READS_IN_FLIGHT) {
            // A copy, not a reference: pop_front destroys the element while the id is still needed
            // by the read and its callback.
            const std::string id = waiting.front();
            waiting.pop_front();
            // Counted before the read is made, so that Answer finds its own read included however
            // soon it runs.
            ++started;
            auto read = store->Get("Main", id);
            // The shared pointer in the callback keeps the batch alive, because GetUsersByIds
            // drops its own when it returns. The object must therefore be owned by a shared_ptr,
            // as make_shared sees to there.
            read.WhenEnded([self = shared_from_this(), id](const auto& read) { self->Answer(id, read); });
        }
    }
    // Takes one ended read and moves the batch on. A failed or cancelled read, a missing document
    // and an empty save add nothing to `found`, yet each still counts as answered, since the batch
    // ends only when `answered` reaches `total`.
    void Answer(const std::string& id, const hosted::CloudResult<hosted::DocumentSnapshot>& read) {
        try {
            if (!read.IsCompleted()) {
                engine::Log::Warn("GetUsersByIds", "Lỗi load user " + id + ": " +
                                                       (read.IsCanceled() ? "cancelled" : ErrorText(read.Error())));
            } else if (auto data = read.Result().GetString("data"); read.Result().exists && data && !data->empty()) {
                try {
                    found.push_back(ListProfile(id, ReadSave(*data)));
                } catch (const std::exception& e) {
                    engine::Log::Warn("GetUsersByIds", "Lỗi parse data cho user " + id + ": " + e.what());
                    // An unreadable save still belongs to an existing player, who stays in the
                    // list under a placeholder name; the inner handler exists so that the outer
                    // one does not drop the entry.
                    found.emplace_back(id, "Unknown", 1, "1", 0, "", 0, 0);
                }
            }
        } catch (const std::exception& e) {
            engine::Log::Error("GetUsersByIds", "Lỗi xử lý user " + id + ": " + e.what());
        }
        // Reached after the handlers above as well, so one bad answer cannot keep the batch from
        // ending.
        ++answered;
        // The last answer to arrive reports the batch, even with `found` empty. Once reads have
        // started, their failures are only logged and do not reach the caller's failure callback.
        if (answered == total) {
            Call(success, found);
            return;
        }
        StartMore();
    }
};

}  // namespace

// A missing or null key leaves its field unset, while a present value of the wrong kind throws, so
// the caller can tell a sparse answer from a malformed one. "null" holds no object and gives none;
// "{}" gives a response with every field unset. Other keys are ignored.
std::optional<CloudFunctionResponse> ReadCloudFunctionResponse(const std::string& body) {
    engine::JsonLimits limits;
    // The answer is one flat object of six short fields, so these limits leave ample room while
    // bounding the work an unexpected body can cause. Twenty nested brackets, for instance, are
    // refused by the depth limit.
    limits.maxBytes = 64 * 1024;
    limits.maxDepth = 8;
    const Json j = engine::ParseBoundedJson<Json>(body, limits);
    if (!j.is_object()) return std::nullopt;
    CloudFunctionResponse r;
    auto text = [&](const char* key, std::optional<std::string>& out) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is no text");
        out = it->get<std::string>();
    };
    if (auto it = j.find("success"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) throw std::invalid_argument("\"success\" is neither true nor false");
        r.success = it->get<bool>();
    }
    if (auto it = j.find("level"); it != j.end() && !it->is_null()) {
        // The kind is tested first and `||` stops there: get<int64_t> on a text would raise the
        // JSON library's own type error instead of the invalid_argument below.
        if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
            throw std::invalid_argument("\"level\" is no 32-bit whole number");
        r.level = static_cast<int>(it->get<int64_t>());
    }
    text("message", r.message);
    text("userId", r.userId);
    text("username", r.username);
    text("avatarId", r.avatarId);
    return r;
}

// Returned by reference, so a url or timeout set on it holds for the later requests of the same
// runtime.
PlayerLookupSettings& PlayerLookupSettings::Get() { return engine::Runtime::Current().Get<PlayerLookupSettings>(); }

// The ranges are compared by hand because isalnum depends on the locale. The length counts bytes,
// and the bytes of a non-ASCII letter are refused. "abc-123" passes; "a/b" and "../x" do not,
// which keeps path characters out of the store's requests.
bool IsValidDocumentId(const std::string& id) {
    return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The order of the tests decides which message the player sees, and each of them answers within
// the call. The account id check takes the text uncleaned: "ABC123" is searched as an account id,
// while "abc-123" goes on as a user id. The callbacks are moved only into the lookup that is
// chosen.
void PlayerLookup::GetUserById(const std::string& id, Found success, Failed failure) {
    const auto me = FollowCloud::SignedInUserId();
    if (!me) return Call(failure, Translate("please_login_to_interact"));
    if (id.empty()) return Call(failure, std::string("User ID không hợp lệ"));
    if (id == *me) return Call(failure, Translate("searching_yourself"));
    if (cloud::AccountIdGenerator::IsValidAccountId(id)) return GetUserByAccountId(id, std::move(success), std::move(failure));
    GetUserByFirebaseUid(id, std::move(success), std::move(failure));
}

void PlayerLookup::GetUserByAccountId(const std::string& typed, Found success, Failed failure) {
    if (typed.empty()) return Call(failure, std::string("AccountID không hợp lệ"));
    // Cleaned before it is checked, so "abc-123" is searched as "ABC123"; from here on only the
    // cleaned form is used.
    const std::string id = cloud::AccountIdGenerator::CleanAccountId(typed);
    if (!cloud::AccountIdGenerator::IsValidAccountId(id)) return Call(failure, std::string("AccountID không đúng định dạng"));
    if (FollowCloud::SignedInUserId()) {
        auto* dc = data::DataController::Self();
        auto save = dc ? dc->CurrentGameData() : nullptr;
        // Both sides are compared in cleaned form, so a save that writes the id differently still
        // matches. With no data controller, no current game or no id in the save, the test is
        // skipped and the search goes on.
        if (save && !save->accountId.empty() && cloud::AccountIdGenerator::CleanAccountId(save->accountId) == id)
            return Call(failure, Translate("you_cannot_search_for_yourself"));
    }
    auto* store = Store();
    if (!store) return Call(failure, std::string("Lỗi tìm kiếm user: isle-cloud is not connected"));
    // At most one document is asked for. The match is on the accountId field beside the save, so
    // the profile built from the save may carry an empty account id even though the player was
    // found by one.
    auto query = store->QueryEqual("Main", "accountId", id, 1);
    query.WhenEnded([success = std::move(success), failure = std::move(failure)](const auto& query) {
        if (!query.IsCompleted())
            return Call(failure, "Lỗi tìm kiếm user: " + (query.IsCanceled() ? std::string("cancelled") : ErrorText(query.Error())));
        try {
            const auto& docs = query.Result();
            if (docs.empty()) return Call(failure, std::string("Không tìm thấy user với AccountID này"));
            const auto& doc = docs.front();
            const auto data = doc.GetString("data");
            if (!data || data->empty()) return Call(failure, std::string("User data is empty"));
            UserProfileData profile;
            // Parsing has a handler of its own so that its failure gets a text apart from that of
            // other exceptions; the reason is passed on to the caller.
            try {
                profile = SingleProfile(doc.id, ReadSave(*data));
            } catch (const std::exception& e) {
                return Call(failure, std::string("Lỗi parse user data: ") + e.what());
            }
            // The follow manager gets its own copy before `success` runs, so whatever the callback
            // does comes after the hand-over. Without a manager the lookup still succeeds.
            if (auto* f = FollowController::Registered()) f->CacheUserProfileFromInvite(std::make_shared<UserProfileData>(profile));
            Call(success, profile);
        } catch (const std::exception& e) {
            Call(failure, std::string("Exception tìm user: ") + e.what());
        }
    });
}

// Sign-in and the player's own id are not tested here; GetUserById does that before it passes an
// id on, and a direct caller goes without those tests.
void PlayerLookup::GetUserByFirebaseUid(const std::string& uid, Found success, Failed failure) {
    // A typed text is never a path: what isle-cloud cannot hold as an id is no player.
    if (!IsValidDocumentId(uid)) return Call(failure, "User with Firebase UID " + uid + " not found");
    auto* store = Store();
    if (!store) {
        engine::Log::Error("GetUserByFirebaseUid", "Exception: isle-cloud is not connected");
        return Call(failure, std::string("Exception: isle-cloud is not connected"));
    }
    auto read = store->Get("Main", uid);
    // The callbacks and the id are held by value, since the read may end after this function has
    // returned.
    read.WhenEnded([uid, success = std::move(success), failure = std::move(failure)](const auto& read) {
        if (!read.IsCompleted()) {
            const std::string why = read.IsCanceled() ? "cancelled" : ErrorText(read.Error());
            engine::Log::Error("GetUserByFirebaseUid", "Failed to get user " + uid + ": " + why);
            return Call(failure, "Failed to get user: " + why);
        }
        try {
            const auto& doc = read.Result();
            // The same text as for a malformed id above, so the caller sees one answer for "no
            // such player".
            if (!doc.exists) return Call(failure, "User with Firebase UID " + uid + " not found");
            const auto data = doc.GetString("data");
            if (!data || data->empty()) return Call(failure, std::string("User data is empty"));
            UserProfileData profile;
            try {
                profile = SingleProfile(uid, ReadSave(*data));
            } catch (const std::exception& e) {
                engine::Log::Error("GetUserByFirebaseUid", "Failed to parse user data for " + uid + ": " + e.what());
                // The parser's reason goes to the log alone, whereas the search by account id
                // includes it in the failure text.
                return Call(failure, std::string("Failed to parse user data"));
            }
            if (auto* f = FollowController::Registered()) f->CacheUserProfileFromInvite(std::make_shared<UserProfileData>(profile));
            Call(success, profile);
        } catch (const std::exception& e) {
            engine::Log::Error("GetUserByFirebaseUid", "Exception processing user " + uid + ": " + e.what());
            Call(failure, std::string("Exception processing user: ") + e.what());
        }
    });
}

// Ids are filtered first, then read through a ListLookup. An id given twice is read twice and, if
// found, listed twice. `failure` is used only before the first read starts.
void PlayerLookup::GetUsersByIds(const std::vector<std::string>& ids, FoundList success, Failed failure) {
    if (!FollowCloud::SignedInUserId()) return Call(failure, Translate("please_login_to_interact"));
    auto lookup = std::make_shared<ListLookup>();
    for (const auto& id : ids) {
        if (id.empty()) continue;
        if (!IsValidDocumentId(id)) {
            engine::Log::Warn("GetUsersByIds", "Lỗi load user " + id + ": no such player");
            continue;
        }
        lookup->waiting.push_back(id);
    }
    // Counted after the filter: for {"u1", "", "a/b"} it is 1. Counting the skipped ids too would
    // leave the batch waiting for answers that do not come.
    lookup->total = lookup->waiting.size();
    // Success is otherwise reported by Answer alone, which would not run without a read. Since
    // this comes before the store test, an empty batch succeeds even while isle-cloud is not
    // connected.
    if (lookup->total == 0) return Call(success, std::vector<UserProfileData>{});
    lookup->store = Store();
    if (!lookup->store) {
        engine::Log::Error("GetUsersByIds", "Lỗi khởi tạo: isle-cloud is not connected");
        return Call(failure, std::string("Lỗi khởi tạo: isle-cloud is not connected"));
    }
    lookup->success = std::move(success);
    // Last, because the reads it starts rely on `store`, `total` and `success` being set.
    lookup->StartMore();
}

// Prepares the body and the url, then leaves the sending to CallCloudFunction. The handler turns
// whatever throws during the preparation into a failure callback.
void PlayerLookup::GetRandomUserFromCloudFunction(Found success, Failed failure,
                                                  const std::optional<std::string>& excludeUserId) {
    std::string json, url;
    try {
        CloudFunctionRequest request;
        request.userId = FollowCloud::SignedInUserId().value_or(ANONYMOUS);
        request.timestamp = engine::TextFormat::FormatUtc(engine::Runtime::Current().clock().NowMs(), "yyyy-MM-dd HH:mm:ss");
        request.excludeUserId = excludeUserId.value_or("");
        // The JSON type keeps insertion order, so the fields go out as the record lists them:
        // userId, timestamp, excludeUserId.
        json = Json(request).dump();
        url = PlayerLookupSettings::Get().randomPlayerUrl;
        // A url from the settings is taken as it is and needs no connection to isle-cloud. Only an
        // empty one asks the connected service, and the throw shares the handler below.
        if (url.empty()) {
            auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
            if (!cloud.Connected()) throw std::runtime_error("isle-cloud is not connected");
            url = cloud.RandomPlayerUrl();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("GetRandomUserFromCloudFunction", std::string("Exception: ") + e.what());
        return Call(failure, std::string("Lỗi khởi tạo request: ") + e.what());
    }
    CallCloudFunction(url, json, std::move(success), std::move(failure));
}

// The sending is wrapped in `send`, because it either runs at once without a token or waits for
// one. It holds the url, the body and both callbacks by value, so it outlives this call when the
// token comes later.
void PlayerLookup::CallCloudFunction(const std::string& url, const std::string& json, Found success, Failed failure) {
    auto send = [url, json, success = std::move(success), failure = std::move(failure)](const std::string& idToken) {
        engine::HttpRequest request;
        try {
            request.method = "POST";
            request.url = url;
            request.body = json;
            request.headers.emplace_back("Content-Type", "application/json");
            if (!idToken.empty()) request.headers.emplace_back("Authorization", "Bearer " + idToken);
            request.timeoutMs = PlayerLookupSettings::Get().randomPlayerTimeoutMs;
            // Connecting may not be given longer than the whole request: with a timeout of 300 ms
            // the connect limit comes down to 300 at most, while a smaller one stays.
            request.connectTimeoutMs = std::min<int64_t>(request.connectTimeoutMs, request.timeoutMs);
        } catch (const std::exception& e) {
            engine::Log::Error("CallCloudFunction", std::string("Exception creating request: ") + e.what());
            return Call(failure, std::string("Exception creating request: ") + e.what());
        }
        engine::Runtime::Current().Get<engine::HttpClient>().Send(std::move(request), [success, failure](engine::HttpResult r) {
            try {
                if (!r.IsSuccess()) {
                    std::string why = r.error;
                    // An answer refused by its status alone has no error text of its own, so 503
                    // becomes "HTTP status 503".
                    if (why.empty() && r.outcome == engine::HttpOutcome::Answered) why = "HTTP status " + std::to_string(r.status);
                    return Call(failure, why.empty() ? std::string("Unknown HTTP error") : "HTTP request failed: " + why);
                }
                std::optional<CloudFunctionResponse> answer;
                try {
                    answer = ReadCloudFunctionResponse(r.body);
                } catch (const std::exception& e) {
                    return Call(failure, std::string("Lỗi parse response: ") + e.what());
                }
                // Text without an object, a missing "success" and a false one all fail here; the
                // endpoint must say true outright. A missing or empty message is replaced by a
                // fixed text.
                if (!answer || !answer->success.value_or(false)) {
                    const std::string why =
                        "Cloud Function error: " + (answer && answer->message && !answer->message->empty()
                                                        ? *answer->message
                                                        : std::string("Unknown error from Cloud Function"));
                    engine::Log::Error("CallCloudFunction", why);
                    return Call(failure, why);
                }
                // Taken as sent, without the substitutes used for saves: a missing name or avatar
                // stays empty and a missing level is 0.
                UserProfileData profile(answer->userId.value_or(""), answer->username.value_or(""), answer->level.value_or(0),
                                        answer->avatarId.value_or(""), 0, "", 0, 0);
                try {
                    Call(success, profile);
                } catch (const std::exception& e) {
                    Call(failure, std::string("Lỗi parse response: ") + e.what());
                }
            } catch (const std::exception& e) {
                engine::Log::Error("CallCloudFunction", std::string("Exception processing response: ") + e.what());
                Call(failure, std::string("Exception processing response: ") + e.what());
            }
        });
    };
    // isle-cloud knows the asking player by the id token alone; signed out, the request goes without.
    auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
    if (!FollowCloud::SignedInUserId() || !cloud.Connected()) return send("");
    auto token = cloud.Auth().GetIdToken();
    // A token request that fails or is cancelled does not stop the draw; the request then goes out
    // without the Authorization header.
    token.WhenEnded([send](const auto& token) { send(token.IsCompleted() ? token.Result() : std::string()); });
}

// The callbacks are copied, not moved, because the handler below still needs `failure`. That
// handler covers what throws before the call returns; what fails later comes through the callback
// passed on.
void GetRandomUser(PlayerLookup::Found success, PlayerLookup::Failed failure, const std::optional<std::string>& excludeUserId) {
    try {
        PlayerLookup::GetRandomUserFromCloudFunction(
            [success](const UserProfileData& p) {
                if (auto* f = FollowController::Registered()) f->CacheUserProfileInGeneralCache(std::make_shared<UserProfileData>(p));
                Call(success, p);
            },
            failure, excludeUserId);
    } catch (const std::exception& e) {
        engine::Log::Error("FollowController", std::string("FollowController: Exception getting random user: ") + e.what());
        Call(failure, std::string("error_getting_random_user"));
    }
}

void RefreshAllUserProfilesFromFirebase(FollowController& f) {
    // The ids are gathered before the first update, so neither cached list is being walked should
    // an update change it. A player in both lists is asked for twice.
    std::vector<std::string> ids;
    for (const auto* cache : {&f.cachedFollowingUsers, &f.cachedFollowerUsers})
        for (const auto& p : *cache)
            if (p && p->userId != frame::Constants::SpecialID::FRIEND_ID) ids.push_back(p->userId);
    for (const auto& id : ids) f.UpdateUserProfileFromFirebase(id);
}

std::string GetCurrentUserAccountId() {
    if (auto* dc = data::DataController::Self()) {
        // A missing controller, no current game and a save without an id all fall through to the
        // preference below.
        if (auto save = dc->CurrentGameData(); save && !save->accountId.empty()) return save->accountId;
    }
    return engine::Runtime::Current().prefs().GetString(cloud::FirebaseServiceController::TEMP_ACCOUNT_ID, "");
}

std::string GetCurrentUserAccountIdFormatted() {
    return cloud::AccountIdGenerator::FormatAccountIdForDisplay(GetCurrentUserAccountId());
}

}  // namespace isle::social

// Another player on isle-cloud, played from outside the game under test: it signs in through the
// provider stand-ins with an account of its own, keeps its Main document, and follows and likes a
// player with the batches the game's own follow and like write.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/http_client.h"
#include "hosted/cloud/http_cloud.h"

namespace isle::app {

class SocialPeer {
public:
    SocialPeer(engine::HttpClient& http, const std::string& root, const std::filesystem::path& folder,
               const std::string& account)
        : auth_(http, root, folder, [] { return NowMs(); }), providers_(http, root, account), store_(http, root, &auth_) {
        std::filesystem::create_directories(folder);
    }

    // Completes with the user id (empty when the sign-in failed).
    hosted::CloudResult<std::string> SignIn(const std::string& provider = "google") {
        hosted::CloudResult<std::string> done;
        auto login = providers_.LogIn(provider, "");
        login.OnEnded([this, login, done, provider] {
            if (!login.IsCompleted() || login.Result().outcome != hosted::ProviderLogin::Outcome::Credential)
                return done.Complete("");
            auto user = auth_.SignInWithCredential({provider, login.Result().token, "", ""});
            user.OnEnded([this, user, done] {
                uid = user.IsCompleted() ? user.Result().userId : "";
                done.Complete(uid);
            });
        });
        return done;
    }

    // The Main document a player's save upload leaves: the save as JSON text, the account id beside it.
    hosted::CloudResult<hosted::Done> WriteMain(const std::string& name, int level, const std::string& avatarId,
                                                bool hasUnlockedSocial = true) {
        name_ = name, level_ = level, avatarId_ = avatarId;
        const nlohmann::ordered_json save = {{"username", name},    {"level", level},       {"avatarId", avatarId},
                                             {"accountId", ""},     {"decorScore", 0},      {"storyProgress", 0},
                                             {"hasUnlockedSocial", hasUnlockedSocial}};
        hosted::WriteBatch b;
        b.Set("Main", uid, {{"data", save.dump()}});
        b.Merge("Follows", uid, {{"likes", 0}});
        return store_.Commit(std::move(b));
    }

    // Both documents in one batch: the target in this player's "following", this player in the target's
    // "follower".
    hosted::CloudResult<hosted::Done> Follow(const std::string& targetUid, const hosted::CloudJson& targetMap) {
        hosted::WriteBatch b;
        b.Merge("Follows", uid, {}, {hosted::FieldTransform::Union("following", hosted::CloudJson::array({targetMap}))});
        b.Merge("Follows", targetUid, {}, {hosted::FieldTransform::Union("follower", hosted::CloudJson::array({OwnMap()}))});
        return store_.Commit(std::move(b));
    }

    // The target's count up by one with this player first among its recent likes, and the farm in this
    // player's "likedUsers".
    hosted::CloudResult<hosted::Done> Like(const std::string& targetUid, int64_t unixSeconds) {
        hosted::CloudJson recent = {{"userId", uid}, {"username", name_}, {"timestamp", unixSeconds}};
        hosted::WriteBatch b;
        b.Update("Follows", targetUid, {},
                 {hosted::FieldTransform::Increment("likes", 1), hosted::FieldTransform::Prepend("recentLikes", recent, 5)});
        b.Merge("Follows", uid, {}, {hosted::FieldTransform::Union("likedUsers", hosted::CloudJson::array({targetUid}))});
        return store_.Commit(std::move(b));
    }

    hosted::CloudResult<hosted::DocumentSnapshot> Read(const std::string& collection, const std::string& id) {
        return store_.Get(collection, id);
    }
    // Any batch of this player's own documents (a save it uploaded on another device).
    hosted::CloudResult<hosted::Done> Commit(hosted::WriteBatch batch) { return store_.Commit(std::move(batch)); }

    // The Main documents that carry the account id, as the game's search asks for them.
    hosted::CloudResult<std::vector<hosted::DocumentSnapshot>> FindByAccountId(const std::string& accountId) {
        return store_.QueryEqual("Main", "accountId", accountId, 1);
    }

    std::string uid;

private:
    static int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    hosted::CloudJson OwnMap() const {
        return {{"userId", uid}, {"username", name_}, {"level", level_}, {"avatarId", avatarId_},
                {"likes", 0},    {"accountId", ""},   {"decorScore", 0}, {"storyProgress", 0}};
    }
    hosted::HttpAuthService auth_;
    hosted::HttpSignInProviders providers_;
    hosted::HttpDocumentStore store_;
    std::string name_, avatarId_;
    int level_ = 1;
};

}  // namespace isle::app

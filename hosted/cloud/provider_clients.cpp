// The provider clients' stand-ins: each log-in asks isle-cloud's provider endpoint for the named account.
#include "hosted/cloud/provider_clients.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/secure_store.h"

namespace isle::hosted {
namespace {
constexpr const char* CLS = "SignInStandIn";

using Providers = std::function<ISignInProviders*()>;

// Runs `then` with the provider's answer; an unreachable provider reads as a failure.
void LogInThen(const Providers& providers, const std::string& provider, const std::string& nonce,
               std::function<void(const ProviderLogin&)> then) {
    // Asked anew at each log-in, so a provider connected after the client was made is found.
    // Either the function or what it returns may be empty.
    ISignInProviders* p = providers ? providers() : nullptr;
    if (!p) {
        ProviderLogin failed;
        failed.outcome = ProviderLogin::Outcome::Failed;
        failed.error = "the sign-in provider is not connected";
        // Here `then` runs before LogInThen returns; with a provider it runs when the log-in ends.
        then(failed);
        return;
    }
    auto answer = p->LogIn(provider, nonce);
    answer.WhenEnded([then = std::move(then)](const auto& answer) {
        if (answer.IsCompleted()) return then(answer.Result());
        ProviderLogin failed;
        failed.outcome = ProviderLogin::Outcome::Failed;
        // Prefers the detail to the general message. If isle-cloud can't be reached, the player's
        // error is what the transfer said, or "isle-cloud cannot be reached" when it said nothing.
        failed.error = answer.Error().inner.empty() ? answer.Error().message : answer.Error().inner;
        then(failed);
    });
}

// Keeps its log-in in the secure store, so it outlasts a restart: the constructor reads it, a
// successful log-in writes it through Keep, and LogOut deletes it. Token and name change together.
class StandInFacebook : public IFacebookClient {
public:
    static constexpr const char* KEPT = "stand_in_facebook_login";
    StandInFacebook(engine::Runtime& rt, Providers providers) : rt_(&rt), providers_(std::move(providers)) {
        if (auto kept = engine::SecureStore::Of(rt).Get(KEPT)) {
            // Parsing without exceptions gives a discarded value for broken text; that is no
            // object, and the client starts logged out.
            auto j = nlohmann::json::parse(*kept, nullptr, false);
            if (j.is_object() && j.value("token", "") != "") {
                token_ = FacebookAccessToken{j.value("token", ""), j.value("userId", "")};
                name_ = j.value("name", "");
            }
        }
    }
    bool IsInitialized() const override { return initialized_; }
    // Completes within the call, so the callback runs before Init returns. A restored token is
    // there even before Init.
    void Init(std::function<void()> done) override {
        initialized_ = true;
        if (done) done();
    }
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return token_.has_value(); }
    std::optional<FacebookAccessToken> CurrentAccessToken() const override { return token_; }
    // The permissions are not sent on; the provider gets only its name and an empty nonce.
    void LogInWithReadPermissions(const std::vector<std::string>&, std::function<void(const std::string&)> onResult) override {
        LogInThen(providers_, "facebook", "", [this, alive = alive_, onResult](const ProviderLogin& login) {
            // The answer may come after the client is gone. The flag is shared with the callback,
            // so it can be read then, while the members could not.
            if (!*alive) return;
            if (login.outcome == ProviderLogin::Outcome::Credential) {
                token_ = FacebookAccessToken{login.token, login.providerUserId};
                name_ = login.name;
                Keep();
            }
            // A cancelled log-in also gives an empty text and leaves any earlier token in place,
            // so an empty text alone does not prove a new log-in.
            if (onResult) onResult(login.outcome == ProviderLogin::Outcome::Failed ? login.error : std::string());
        });
    }
    void LogOut() override {
        token_.reset();
        name_.clear();
        engine::SecureStore::Of(*rt_).Delete(KEPT);
    }
    // Answers from the kept log-in within the call, without a request. Having no token is checked
    // before the query, so a logged-out client gets that error even for an unsupported one.
    void GraphGet(const std::string& query, std::function<void(const GraphResult&)> onResult) override {
        GraphResult r;
        if (!token_) r.error = "An active access token must be used to query information about the current user.";
        else if (query.rfind("me/picture", 0) == 0) r.texture = "UI/Setting/SignInFB";
        else if (query == "me?fields=name") r.result = {{"id", token_->userId}, {"name", name_}};
        else r.error = "Unsupported get request: " + query;
        if (onResult) onResult(r);
    }
    // Callbacks hold their own reference to the flag, so it still exists when they look at it.
    ~StandInFacebook() override { *alive_ = false; }

private:
    // Needs token_ to be set, as it is read unchecked. If the store refuses, the log-in still
    // holds until the client is destroyed.
    void Keep() {
        nlohmann::json j = {{"token", token_->tokenString}, {"userId", token_->userId}, {"name", name_}};
        if (!engine::SecureStore::Of(*rt_).Set(KEPT, j.dump())) engine::Log::Warn(CLS, "the Facebook log-in cannot be kept");
    }
    // Used again by Keep and LogOut, so the runtime must outlive the client.
    engine::Runtime* rt_;
    Providers providers_;
    bool initialized_ = false;
    std::optional<FacebookAccessToken> token_;
    std::string name_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Turns the provider's outcome into Google's form. A credential leaves the status at its default;
// only a failure carries a message.
GoogleSignInAnswer GoogleAnswerOf(const ProviderLogin& login) {
    GoogleSignInAnswer a;
    switch (login.outcome) {
        case ProviderLogin::Outcome::Credential:
            a.user = {login.providerUserId, login.name, login.token, ""};
            break;
        case ProviderLogin::Outcome::Cancelled:
            a.status = GoogleSignInAnswer::Status::Cancelled;
            break;
        case ProviderLogin::Outcome::Failed:
            a.status = GoogleSignInAnswer::Status::Failed;
            a.message = login.error;
            break;
    }
    return a;
}

// Holds no log-in of its own, which is why Configure and SignOut have nothing to do. Each sign-in,
// silent or not, asks the provider again.
class StandInGoogle : public IGoogleSignInClient {
public:
    explicit StandInGoogle(Providers providers) : providers_(std::move(providers)) {}
    void Configure(bool, const std::string&) override {}
    void SignIn(std::function<void(const GoogleSignInAnswer&)> onAnswer) override { Ask(std::move(onAnswer)); }
    void SignInSilently(std::function<void(const GoogleSignInAnswer&)> onAnswer) override { Ask(std::move(onAnswer)); }
    void SignOut() override {}

private:
    void Ask(std::function<void(const GoogleSignInAnswer&)> onAnswer) {
        // Captures only the caller's function and not the client, so unlike the Facebook client it
        // needs no flag for answers that come late.
        LogInThen(providers_, "google", "", [onAnswer = std::move(onAnswer)](const ProviderLogin& login) {
            if (onAnswer) onAnswer(GoogleAnswerOf(login));
        });
    }
    Providers providers_;
};

// Both kinds of log-in make the same request. Unlike Facebook and Google, the nonce is passed on
// to the provider.
class StandInApple : public IAppleSignInClient {
public:
    explicit StandInApple(Providers providers) : providers_(std::move(providers)) {}
    void LoginWithAppleId(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) override {
        Ask(nonce, std::move(onAnswer));
    }
    void QuickLogin(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) override {
        Ask(nonce, std::move(onAnswer));
    }
    void GetCredentialState(const std::string&, std::function<void(std::optional<AppleCredentialState>, const std::string&,
                                                                   const std::string&)> onAnswer) override {
        // Every user id is reported as authorized, within the call; no lookup is made.
        if (onAnswer) onAnswer(AppleCredentialState::Authorized, "", "");
    }
    void Update() override {}

private:
    void Ask(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) {
        LogInThen(providers_, "apple", nonce, [onAnswer = std::move(onAnswer)](const ProviderLogin& login) {
            AppleLoginAnswer a;
            // Everything but a credential becomes an error, since a cancelled log-in has no status
            // of its own here. The caller tells the two apart by the code, "Canceled" or "Failed",
            // and the credential fields stay unset.
            if (login.outcome != ProviderLogin::Outcome::Credential) {
                a.isError = true;
                a.errorCode = login.outcome == ProviderLogin::Outcome::Cancelled ? "Canceled" : "Failed";
                a.errorText = login.error;
            } else {
                a.userId = login.providerUserId;
                a.identityToken = login.token;
                a.authorizationCode = login.authorizationCode;
            }
            if (onAnswer) onAnswer(a);
        });
    }
    Providers providers_;
};
}  // namespace

std::shared_ptr<IFacebookClient> MakeStandInFacebook(engine::Runtime& rt, Providers providers) {
    return std::make_shared<StandInFacebook>(rt, std::move(providers));
}
std::shared_ptr<IGoogleSignInClient> MakeStandInGoogle(Providers providers) {
    return std::make_shared<StandInGoogle>(std::move(providers));
}
// The runtime goes unused, as this client stores nothing between runs.
std::shared_ptr<IAppleSignInClient> MakeStandInApple(engine::Runtime&, Providers providers) {
    return std::make_shared<StandInApple>(std::move(providers));
}

}  // namespace isle::hosted

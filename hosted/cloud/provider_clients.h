// The sign-in providers' own clients as the game calls them: Facebook (log-in with read permissions, its
// access token, graph queries), Google (silent and interactive sign-in with an id token) and Sign in
// with Apple (log-in with a nonce, the credential state of a user). The stand-ins ask isle-cloud's
// provider endpoints for the account the setting names; tests script their own. Answers come on the
// main thread, from the clients' Update.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosted/cloud/auth_service.h"

namespace isle::engine {
class Runtime;
}

namespace isle::hosted {

// ---- Facebook

struct FacebookAccessToken {
    std::string tokenString;
    std::string userId;
};
// A graph answer: an error text, or a picture (its key), or a result dictionary.
struct GraphResult {
    std::string error;
    std::string texture;
    nlohmann::json result = nlohmann::json::object();
};

class IFacebookClient {
public:
    virtual ~IFacebookClient() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
    // The result's error text, empty when there is none.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const std::string& error)> onResult) = 0;
    virtual void LogOut() = 0;
    virtual void GraphGet(const std::string& query, std::function<void(const GraphResult&)> onResult) = 0;
    virtual void Update() {}
};

// ---- Google

struct GoogleUser {
    std::string userId;
    std::string displayName;
    std::string idToken;
    std::string imageUrl;
};
struct GoogleSignInAnswer {
    enum class Status { Succeeded, Cancelled, Failed };
    Status status = Status::Succeeded;
    GoogleUser user;
    std::string message;  // the failure's
};

class IGoogleSignInClient {
public:
    virtual ~IGoogleSignInClient() = default;
    virtual void Configure(bool requestIdToken, const std::string& webClientId) = 0;
    // May throw when the sign-in cannot start.
    virtual void SignIn(std::function<void(const GoogleSignInAnswer&)> onAnswer) = 0;
    virtual void SignInSilently(std::function<void(const GoogleSignInAnswer&)> onAnswer) = 0;
    virtual void SignOut() = 0;
    virtual void Update() {}
};

// ---- Apple

enum class AppleCredentialState { Revoked, Authorized, NotFound, Transferred };
struct AppleLoginAnswer {
    bool isError = false;
    std::string errorCode;  // the authorization error code's name
    std::string errorText;
    bool isAppleIdCredential = true;
    std::string userId;
    std::string identityToken;
    std::string authorizationCode;
};

class IAppleSignInClient {
public:
    virtual ~IAppleSignInClient() = default;
    // `nonce` is the SHA-256 text of the raw nonce.
    virtual void LoginWithAppleId(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) = 0;
    virtual void QuickLogin(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) = 0;
    // The state, or an error (code name, text).
    virtual void GetCredentialState(const std::string& userId,
                                    std::function<void(std::optional<AppleCredentialState>, const std::string& errorCode,
                                                       const std::string& error)> onAnswer) = 0;
    // Lets the client deliver its callbacks; called every frame.
    virtual void Update() = 0;
};

// The runtime's provider clients (Runtime::Get<SignInClients>()). Apple's factory is empty where the
// platform has no Sign in with Apple.
struct SignInClients {
    std::shared_ptr<IFacebookClient> facebook;
    std::shared_ptr<IGoogleSignInClient> google;
    std::function<std::shared_ptr<IAppleSignInClient>()> makeApple;
};

// The stand-ins over isle-cloud's provider endpoints (`providers` is asked when a log-in starts, so the
// connection may come later); the Facebook log-in is kept in the data folder's secure store, as the real
// client keeps its own.
std::shared_ptr<IFacebookClient> MakeStandInFacebook(engine::Runtime& rt, std::function<ISignInProviders*()> providers);
std::shared_ptr<IGoogleSignInClient> MakeStandInGoogle(std::function<ISignInProviders*()> providers);
std::shared_ptr<IAppleSignInClient> MakeStandInApple(engine::Runtime& rt, std::function<ISignInProviders*()> providers);

}  // namespace isle::hosted

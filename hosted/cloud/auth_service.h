// Sign-in as the game sees it: the provider clients (Facebook, Google, Apple) that give a credential
// for an account, and the hosted authentication service that exchanges one for a cloud user, keeps it
// across runs and renews its expired id token. Answers end on the main thread.
#pragma once
#include <optional>
#include <string>

#include "engine/event.h"
#include "hosted/cloud/cloud_result.h"

namespace isle::hosted {

struct CloudUser {
    std::string userId;  // stable per provider account
    std::string email;
    std::string providerId;  // "facebook", "google" or "apple"
    std::string displayName;
};

// What a provider gave: Facebook's access token, Google's id token, or Apple's identity token with its
// authorization code (and the raw nonce whose SHA-256 Apple was given).
struct Credential {
    std::string provider;
    std::string token;
    std::string rawNonce;
    std::string authorizationCode;
};

struct ProviderLogin {
    enum class Outcome { Credential, Cancelled, Failed };
    Outcome outcome = Outcome::Credential;
    std::string error;  // for Failed
    std::string token;
    std::string authorizationCode;  // Apple's
    std::string providerUserId;
    std::string name;
};

class ISignInProviders {
public:
    virtual ~ISignInProviders() = default;
    // `nonceSha256` is Apple's (the hex SHA-256 of the raw nonce), empty for the others. Completes with
    // the outcome; faults only when the provider cannot be reached.
    virtual CloudResult<ProviderLogin> LogIn(const std::string& provider, const std::string& nonceSha256) = 0;
};

class IAuthService {
public:
    virtual ~IAuthService() = default;
    virtual std::optional<CloudUser> CurrentUser() const = 0;
    // Adopts the user before the answer completes, so StateChanged comes first.
    virtual CloudResult<CloudUser> SignInWithCredential(const Credential& credential) = 0;
    // Revokes the session on the service and forgets the user at once.
    virtual void SignOut() = 0;
    // The current id token, renewed first when it has expired; empty when signed out.
    virtual CloudResult<std::string> GetIdToken() = 0;

    engine::Event<> StateChanged;  // the current user changed
};

}  // namespace isle::hosted

// The game's side of isle-cloud over HTTP/JSON (engine::HttpClient, so transfers run off the frame and
// answers end on the main thread): the document store with long-poll listeners, the authentication
// service keeping its user in the data folder, and the provider stand-ins' client for a named account.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/http_client.h"
#include "hosted/cloud/auth_service.h"
#include "hosted/cloud/document_store.h"

namespace isle::hosted {

using UnixMsClock = std::function<int64_t()>;

class HttpAuthService : public IAuthService {
public:
    static constexpr const char* FILE_NAME = "cloud_user.json";
    // An id token this close to its end is renewed before use.
    static constexpr int64_t RENEW_MARGIN_MS = 60'000;

    // `root` is isle-cloud's ("http://127.0.0.1:<port>"); the user is kept in `folder`.
    HttpAuthService(engine::HttpClient& http, std::string root, std::filesystem::path folder, UnixMsClock clock);
    ~HttpAuthService() override;

    std::optional<CloudUser> CurrentUser() const override;
    CloudResult<CloudUser> SignInWithCredential(const Credential& credential) override;
    void SignOut() override;
    CloudResult<std::string> GetIdToken() override;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

class HttpDocumentStore : public IDocumentStore {
public:
    // Requests carry the id token of `auth` when it holds a user; without `auth` none.
    HttpDocumentStore(engine::HttpClient& http, std::string root, IAuthService* auth);
    ~HttpDocumentStore() override;

    CloudResult<DocumentSnapshot> Get(const std::string& collection, const std::string& id) override;
    CloudResult<std::vector<DocumentSnapshot>> QueryEqual(const std::string& collection, const std::string& field,
                                                          const CloudJson& value, size_t limit) override;
    CloudResult<Done> Commit(WriteBatch batch) override;
    ListenerRegistration Listen(const std::string& collection, const std::string& id, OnSnapshot onSnapshot,
                                OnListenError onError = {}) override;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Asks isle-cloud's provider stand-ins for a credential of the account the setting names.
class HttpSignInProviders : public ISignInProviders {
public:
    HttpSignInProviders(engine::HttpClient& http, std::string root, std::string account);
    CloudResult<ProviderLogin> LogIn(const std::string& provider, const std::string& nonceSha256) override;

private:
    engine::HttpClient& http_;
    std::string root_;
    std::string account_;
};

// The message of a failed answer: isle-cloud's {"StatusCode", "Message"}, or what the transfer said.
CloudError CloudErrorOf(const engine::HttpResult& result);

}  // namespace isle::hosted

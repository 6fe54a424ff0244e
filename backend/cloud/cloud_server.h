// isle-cloud: the game's document database and sign-in service over HTTP/JSON (API in hosted/README.md),
// on the back-end's listener. Listeners are long polls parked without a worker: answered when the
// document passes the client's version, or after `listenWaitMs` with what stands. Sign-in takes tokens
// of its own provider stand-ins (Facebook, Google, Apple) for a named account.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/cloud/cloud_database.h"
#include "backend/http_listener.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend::cloud {

struct CloudOptions {
    std::string host = "127.0.0.1";
    int port = 0;                          // 0 picks a free port
    std::string databasePath = ":memory:";  // SQLite
    ListenerLimits connections;
    int64_t listenWaitMs = 25'000;
    int64_t idTokenLifetimeSeconds = 60 * 60;
    int64_t providerTokenLifetimeSeconds = 10 * 60;
    // The default friend, seeded from `seedFolder` (Main.json, Map_0.json, Follows.json) when missing.
    std::string friendId;
    std::string seedFolder;
    std::function<int64_t()> clockUnixMs;  // the system clock when empty
};

class CloudServer {
public:
    // On SQLite at options.databasePath; throws std::runtime_error when it cannot be opened.
    explicit CloudServer(CloudOptions options);
    CloudServer(CloudOptions options, std::unique_ptr<CloudDatabase> database);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Seeds, binds and serves; false when the address cannot be bound or a seed is malformed (logged).
    bool Start();
    void Stop();
    int port() const { return port_; }
    std::string Root() const;  // "http://127.0.0.1:<port>"
    CloudDatabase& Database() { return *db_; }
    size_t WaitingListeners();

private:
    struct Waiter {
        DocKey key;
        int64_t after = 0;
        std::string viewer;
        int64_t deadlineMs = 0;
        AnswerLater answer;
    };

    void Handle(const httplib::Request& req, httplib::Response& res, const HttpListener::Park& park);
    // The signed-in caller: empty without a token; none after answering 401 for a bad one.
    std::optional<std::string> Caller(const httplib::Request& req, httplib::Response& res);
    void HandleGet(const DocKey& key, const std::string& caller, httplib::Response& res);
    void HandleQuery(const Json& body, const std::string& caller, httplib::Response& res);
    void HandleCommit(const Json& body, const std::string& caller, httplib::Response& res);
    void HandleListen(const httplib::Request& req, const DocKey& key, const std::string& caller, httplib::Response& res,
                      const HttpListener::Park& park);
    void HandleRandomPlayer(const Json& body, const std::string& caller, httplib::Response& res);
    void HandleProviderLogin(const std::string& provider, const Json& body, httplib::Response& res);
    void HandleSignIn(const Json& body, httplib::Response& res);
    void HandleRefresh(const Json& body, httplib::Response& res);
    void HandleSignOut(const Json& body, httplib::Response& res);

    std::string SnapshotText(const DocKey& key, const StoredDoc& doc, const std::string& viewer) const;
    // Answers the waiters of `keys` whose version the documents have passed (all of them with `all`).
    void Offer(const std::vector<DocKey>& keys);
    void Expiries();  // the listeners' clock thread
    bool Seed();
    std::string Sign(const std::string& text) const;
    int64_t NowMs() const;

    CloudOptions options_;
    std::unique_ptr<CloudDatabase> db_;
    std::string secret_;
    std::unique_ptr<HttpListener> listener_;
    int port_ = 0;

    std::mutex waitMutex_;
    std::condition_variable waitChanged_;
    std::multimap<DocKey, std::shared_ptr<Waiter>> waiters_;
    bool stopping_ = false;
    std::thread expiries_;
};

}  // namespace isle::backend::cloud

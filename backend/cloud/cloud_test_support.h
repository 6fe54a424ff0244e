// What the isle-cloud tests share: a server on a throw-away folder, the game's HTTP clients signed in
// through the provider stand-ins, and frames that drain their answers.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_store.h"
#include "backend/cloud/cloud_server.h"
#include "engine/http_client.h"
#include "engine/main_thread_queue.h"
#include "hosted/cloud/document_store_env.h"
#include "hosted/cloud/http_cloud.h"

namespace isle::backend::cloud::testing {

// A folder of its own under the system's temporary one, removed at the end.
class TempFolder {
public:
    TempFolder() : path_(std::filesystem::temp_directory_path() / ("isle-cloud-" + RandomHex(8))) {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A clock both sides read, moved by the test.
struct TestClock {
    std::shared_ptr<std::atomic<int64_t>> now = std::make_shared<std::atomic<int64_t>>(1'767'225'600'000);
    std::function<int64_t()> Source() const {
        return [n = now] { return n->load(); };
    }
    void Advance(int64_t ms) { *now += ms; }
};

// A player of the game against the server: its own data folder, its sign-in and its store.
struct CloudPlayer {
    CloudPlayer(engine::HttpClient& http, const std::string& root, const std::filesystem::path& folder,
                const TestClock& clock, const std::string& account)
        : auth(http, root, folder, clock.Source()), providers(http, root, account), store(http, root, &auth) {}
    hosted::HttpAuthService auth;
    hosted::HttpSignInProviders providers;
    hosted::HttpDocumentStore store;
};

// Drains the main-thread queue until `done`, for at most a minute of real time.
inline bool DrainUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        queue.Drain();
        std::this_thread::yield();
    }
    return true;
}

template <class T>
hosted::CloudResult<T> Await(engine::MainThreadQueue& queue, hosted::CloudResult<T> r) {
    EXPECT_TRUE(DrainUntil(queue, [&] { return r.Ended(); }));
    return r;
}

// Signs `player` in through the provider stand-in of `provider`; the user id, empty on failure.
inline std::string SignIn(engine::MainThreadQueue& queue, CloudPlayer& player, const std::string& provider = "google") {
    const std::string raw = "0123456789abcdef0123456789abcdef";
    const std::string nonce = provider == "apple" ? Sha256Hex(raw) : std::string();
    auto login = Await(queue, player.providers.LogIn(provider, nonce));
    if (!login.IsCompleted() || login.Result().outcome != hosted::ProviderLogin::Outcome::Credential) return {};
    hosted::Credential c{provider, login.Result().token, provider == "apple" ? raw : "", login.Result().authorizationCode};
    auto user = Await(queue, player.auth.SignInWithCredential(c));
    return user.IsCompleted() ? user.Result().userId : std::string();
}

// The contract's stores: eight clients of one player and one of another, over one server or several
// sharing a database (client i on server i mod n).
class HttpContractEnv : public hosted::contract::DocumentStoreEnv {
public:
    using MakeServers = std::function<std::vector<std::unique_ptr<CloudServer>>(const std::filesystem::path&)>;
    explicit HttpContractEnv(MakeServers makeServers) : http_(queue_) {
        servers_ = makeServers(folder_.path());
        if (servers_.empty()) return;
        for (auto& s : servers_) {
            if (!s || !s->Start()) return;
        }
        for (size_t i = 0; i < CLIENTS; ++i) {
            players_.push_back(std::make_unique<CloudPlayer>(http_, servers_[i % servers_.size()]->Root(),
                                                             Folder("one" + std::to_string(i)), clock_, "player-one"));
            uid_ = SignIn(queue_, *players_.back());
        }
        other_ = std::make_unique<CloudPlayer>(http_, servers_.back()->Root(), Folder("two"), clock_, "player-two");
        otherUid_ = SignIn(queue_, *other_);
    }
    hosted::IDocumentStore& Client(size_t i) override { return players_.at(i)->store; }
    hosted::IDocumentStore& OtherClient() override { return other_->store; }
    std::string UserId() override { return uid_; }
    std::string OtherUserId() override { return otherUid_; }
    void Frame() override { queue_.Drain(); }
    bool Ready() const { return !uid_.empty() && !otherUid_.empty(); }

private:
    std::filesystem::path Folder(const std::string& name) {
        auto p = folder_.path() / name;
        std::filesystem::create_directories(p);
        return p;
    }
    TempFolder folder_;
    TestClock clock_;
    engine::MainThreadQueue queue_;
    engine::HttpClient http_;
    std::vector<std::unique_ptr<CloudServer>> servers_;
    std::vector<std::unique_ptr<CloudPlayer>> players_;
    std::unique_ptr<CloudPlayer> other_;
    std::string uid_, otherUid_;
};

// The throw-away PostgreSQL of the test run (its CTest fixture writes where it listens into the file
// named by ISLE_TEST_POSTGRES), with a fresh database for each caller; empty without one.
std::string FreshPostgresDatabase();

}  // namespace isle::backend::cloud::testing

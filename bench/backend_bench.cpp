// isle-backend's rate over loopback with 8 keep-alive clients: an event post and a login against the
// trivial route (the server time) in the same run, and the login again with 10,000 players stored.
// Each iteration is 8 clients sending 250 requests each; items per second is requests a second. Beside
// them, the disk's own rate of durable writes in the same folder, one flush after another: a stored
// request is answered only after a flush, though the server runs several flushes at once.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "backend/backend_server.h"
#include "engine/log.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"

namespace {

using namespace isle;

constexpr int CLIENTS = 8;
constexpr int REQUESTS_PER_CLIENT = 250;

std::string LoginBody(const std::string& deviceId) {
    sdk::LoginInfo info;
    info.appId = "isle";
    info.deviceId = deviceId;
    info.version = "1.0";
    info.os = 1;
    return info.ToMessagePack();
}

// A server on a database file of its own, with `players` devices logged in once.
struct Backend {
    explicit Backend(int players)
        : folder(std::filesystem::temp_directory_path() / ("isle_backend_bench_" + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        backend::BackendOptions options;
        options.databasePath = (folder / "backend.db").string();
        server = std::make_unique<backend::BackendServer>(options);
        server->Start();
        Parallel([&](httplib::Client& c, int client) {
            for (int i = client; i < players; i += CLIENTS) {
                c.Post(backend::BackendServer::LOGIN_MSGPACK_PATH, LoginBody("player-" + std::to_string(i)),
                       "application/x-msgpack");
            }
        });
    }
    ~Backend() {
        server.reset();
        std::filesystem::remove_all(folder);
    }
    // Runs `work` on CLIENTS threads, each with a keep-alive client of its own.
    template <class Work>
    void Parallel(const Work& work) {
        std::vector<std::thread> threads;
        for (int i = 0; i < CLIENTS; ++i) {
            threads.emplace_back([&, i] {
                httplib::Client c("127.0.0.1", server->port());
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);  // as the game's client sends
                work(c, i);
            });
        }
        for (auto& t : threads) t.join();
    }
    std::filesystem::path folder;
    std::unique_ptr<backend::BackendServer> server;
};

// Every client sends REQUESTS_PER_CLIENT requests made by `send`; failures are counted.
template <class Send>
void Run(benchmark::State& state, Backend& backend, const Send& send) {
    std::atomic<int> failed{0};
    for (auto _ : state) {
        backend.Parallel([&](httplib::Client& c, int client) {
            for (int i = 0; i < REQUESTS_PER_CLIENT; ++i) {
                auto r = send(c, client, i);
                if (!r || r->status != 200) ++failed;
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * CLIENTS * REQUESTS_PER_CLIENT);
    state.counters["failed"] = failed.load();
}

void BM_Backend_Reference_ServerTime(benchmark::State& state) {
    Backend backend(0);
    Run(state, backend, [](httplib::Client& c, int, int) { return c.Get(backend::BackendServer::TIME_PATH); });
}

// One 4-KB block rewritten in place and flushed, as often as the disk allows: flushes a second.
void BM_Backend_Reference_Flush(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("isle_backend_flush_" + std::to_string(::getpid()));
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    bool ok = fd >= 0 && ::pwrite(fd, block.data(), block.size(), 0) == static_cast<ssize_t>(block.size()) &&
              ::fsync(fd) == 0;
    for (auto _ : state)
        for (int i = 0; i < REQUESTS_PER_CLIENT && ok; ++i)
            ok = ::pwrite(fd, block.data(), block.size(), 0) == static_cast<ssize_t>(block.size()) && ::fdatasync(fd) == 0;
    if (!ok) state.SkipWithError("the flush file could not be written");
    state.SetItemsProcessed(state.iterations() * REQUESTS_PER_CLIENT);
    if (fd >= 0) ::close(fd);
    std::filesystem::remove(file);
}

// A page of ten events with three parameters each, posted by a logged-in client.
void BM_Backend_EventPost(benchmark::State& state) {
    Backend backend(0);
    std::vector<std::string> tokens;
    for (int i = 0; i < CLIENTS; ++i) {
        httplib::Client c("127.0.0.1", backend.server->port());
        auto r = c.Post(backend::BackendServer::LOGIN_MSGPACK_PATH, LoginBody("poster-" + std::to_string(i)),
                        "application/x-msgpack");
        tokens.push_back(r ? sdk::LoginResponse::FromMessagePack(r->body).value_or(sdk::LoginResponse{}).accessToken : "");
    }
    std::string page = "\x9a";  // ten events: ["level_end", [["level", "12"], ["result", "win"], ["coins", "340"]]]
    for (int i = 0; i < 10; ++i) {
        page += std::string("\x92\xa9level_end\x93", 12);
        page += std::string("\x92\xa5level\xa2" "12", 10) + std::string("\x92\xa6result\xa3win", 12) +
                std::string("\x92\xa5" "coins\xa3" "340", 11);
    }
    Run(state, backend, [&](httplib::Client& c, int client, int) {
        return c.Post(backend::BackendServer::EVENTS_MSGPACK_PATH, {{"Authorization", "Bearer " + tokens[client]}},
                      page, "application/x-msgpack");
    });
}

// Logins of returning players (each a new token for a known device).
void Logins(benchmark::State& state, int players) {
    Backend backend(players);
    std::vector<std::string> bodies;
    for (int i = 0; i < CLIENTS * 16; ++i) bodies.push_back(LoginBody("player-" + std::to_string(i)));
    Run(state, backend, [&](httplib::Client& c, int client, int i) {
        return c.Post(backend::BackendServer::LOGIN_MSGPACK_PATH, bodies[client * 16 + i % 16], "application/x-msgpack");
    });
}
void BM_Backend_Login(benchmark::State& state) { Logins(state, CLIENTS * 16); }
void BM_Backend_Login_10kPlayers(benchmark::State& state) { Logins(state, 10'000); }

BENCHMARK(BM_Backend_Reference_ServerTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backend_Reference_Flush)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backend_EventPost)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backend_Login)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backend_Login_10kPlayers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// isle-cloud per storage engine over loopback. Commits: 8 keep-alive clients each committing 250 batches
// (an increment of the player's own Follows, as likes land); items per second is commits a second.
// Beside them, the disk's own rate of durable writes in the same folder, flush after flush. Listener
// latency: a long poll parked on a document, then a commit of it from another client; the time from the
// commit's sending to the listener's answer, beside a plain read's round trip on the same server.
// PostgreSQL runs when ISLE_BENCH_POSTGRES holds a libpq address ("host=... port=... user=... dbname=...").
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_store.h"
#include "backend/cloud/cloud_server.h"
#include "backend/cloud/postgres_cloud_database.h"
#include "backend/cloud/sqlite_cloud_database.h"
#include "engine/log.h"

namespace {

using namespace isle;
using Json = nlohmann::json;

// One iteration of the commit benchmarks is 8 x 250 = 2,000 commits.
constexpr int CLIENTS = 8;
// Also the number of flushes in one iteration of the disk reference.
constexpr int COMMITS_PER_CLIENT = 250;

// A server on the chosen storage engine, with a scratch folder of its own. The constructor does
// not throw when no PostgreSQL address is given or the server does not start; it leaves `server`
// null, so callers must test that before SignIn or Client, which both read its port.
struct Cloud {
    explicit Cloud(bool postgres)
        : folder(std::filesystem::temp_directory_path() / ("isle_cloud_bench_" + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        // The folder's name depends only on the process id, so successive instances in one run
        // reuse it. Clearing it first gives each an empty SQLite file, and means two instances
        // must not be alive together.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::unique_ptr<backend::cloud::CloudDatabase> db;
        if (postgres) {
            const char* conninfo = std::getenv("ISLE_BENCH_POSTGRES");
            // An empty variable counts as unset. Returning here leaves the server null, which
            // makes the benchmark skip.
            if (!conninfo || !*conninfo) return;
            db = std::make_unique<backend::cloud::PostgresCloudDatabase>(conninfo);
        } else {
            db = std::make_unique<backend::cloud::SqliteCloudDatabase>((folder / "cloud.db").string());
        }
        // The server takes ownership of the database, so resetting the server releases both.
        server = std::make_unique<backend::cloud::CloudServer>(backend::cloud::CloudOptions{}, std::move(db));
        if (!server->Start()) server.reset();
    }
    ~Cloud() {
        // Members are destroyed only after this body ends, so the server is reset by hand to let
        // go of its files before the folder is deleted.
        server.reset();
        std::filesystem::remove_all(folder);
    }
    // A signed-in player's user id and id token.
    std::pair<std::string, std::string> SignIn(const std::string& account) {
        // Two steps: the provider login turns an account name into a provider token, and the
        // sign-in exchanges that for the user id and id token. Failure at either step gives a pair
        // of empty strings.
        httplib::Client c("127.0.0.1", server->port());
        auto login = c.Post("/v1/providers/google/login", Json{{"account", account}}.dump(), "application/json");
        if (!login || login->status != 200) return {};
        const std::string token = Json::parse(login->body)["token"];
        auto user = c.Post("/v1/auth/signin", Json{{"provider", "google"}, {"token", token}}.dump(), "application/json");
        if (!user || user->status != 200) return {};
        const Json j = Json::parse(user->body);
        return {j["userId"], j["idToken"]};
    }
    httplib::Client Client() {
        httplib::Client c("127.0.0.1", server->port());
        c.set_keep_alive(true);
        // Sends small requests at once instead of letting Nagle's algorithm hold them back, which
        // would show up as latency.
        c.set_tcp_nodelay(true);
        // Long enough for a parked long poll, which sends nothing until its document changes.
        c.set_read_timeout(60, 0);
        return c;
    }
    std::filesystem::path folder;
    std::unique_ptr<backend::cloud::CloudServer> server;
};

// The body is one write in an array, with one transform in an array: {"writes": [{"op": "merge",
// "collection": "Follows", "id": uid, "transforms": [{"field": "likes", "increment": 1}]}]}. As
// the id is the player's own, clients signed in as different players never commit to the same
// document.
std::string Increment(const std::string& uid) {
    return Json{{"writes", {{{"op", "merge"}, {"collection", "Follows"}, {"id", uid},
                             {"transforms", {{{"field", "likes"}, {"increment", 1}}}}}}}}
        .dump();
}

void Commits(benchmark::State& state, bool postgres) {
    Cloud cloud(postgres);
    if (!cloud.server) return state.SkipWithError("no database (ISLE_BENCH_POSTGRES names PostgreSQL's)");
    std::vector<std::pair<std::string, std::string>> players;
    // Signing in happens before the loop, so its requests are not part of the commit rate.
    for (int i = 0; i < CLIENTS; ++i) players.push_back(cloud.SignIn("bench-" + std::to_string(i)));
    std::atomic<int> failed{0};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int i = 0; i < CLIENTS; ++i) {
            // The index is copied because the loop moves on while the thread runs. The rest is
            // captured by reference, which holds because the threads are joined within the same
            // iteration.
            threads.emplace_back([&, i] {
                auto c = cloud.Client();
                const std::string body = Increment(players[i].first);
                for (int n = 0; n < COMMITS_PER_CLIENT; ++n) {
                    auto r = c.Post("/v1/commit", {{"Authorization", "Bearer " + players[i].second}}, body, "application/json");
                    // Atomic, as all eight threads may add to it. A missing answer counts as a
                    // failure, just like a status other than 200.
                    if (!r || r->status != 200) ++failed;
                }
            });
        }
        // The iteration ends with the slowest client, and its time includes starting the threads
        // and opening their connections.
        for (auto& t : threads) t.join();
    }
    // Failed commits are included here, so the rate can be taken at face value only when the
    // `failed` counter is 0.
    state.SetItemsProcessed(state.iterations() * CLIENTS * COMMITS_PER_CLIENT);
    state.counters["failed"] = failed.load();
}

void BM_Cloud_Commits_Sqlite(benchmark::State& state) { Commits(state, false); }
void BM_Cloud_Commits_Postgres(benchmark::State& state) { Commits(state, true); }

// One 4-KB block rewritten in place and flushed, as often as the disk allows: flushes a second.
void BM_Cloud_Reference_Flush(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("isle_cloud_flush_" + std::to_string(::getpid()));
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    bool ok = fd >= 0;
    // The block goes to offset 0 each time, so after the first write the file no longer grows and
    // fdatasync has mainly data to flush. The first failure clears `ok`, which stops further
    // writes and is reported after the loop.
    for (auto _ : state)
        for (int i = 0; i < COMMITS_PER_CLIENT && ok; ++i)
            ok = ::pwrite(fd, block.data(), block.size(), 0) == static_cast<ssize_t>(block.size()) && ::fdatasync(fd) == 0;
    if (!ok) state.SkipWithError("the flush file could not be written");
    state.SetItemsProcessed(state.iterations() * COMMITS_PER_CLIENT);
    if (fd >= 0) ::close(fd);
    std::filesystem::remove(file);
}

// Times either a plain read (`reference`) or the path from a commit to the parked listener's
// answer. Both report their own seconds through SetIterationTime, so they must be registered with
// UseManualTime.
void ListenerLatency(benchmark::State& state, bool postgres, bool reference) {
    Cloud cloud(postgres);
    if (!cloud.server) return state.SkipWithError("no database (ISLE_BENCH_POSTGRES names PostgreSQL's)");
    const auto [uid, token] = cloud.SignIn("listened");
    auto writer = cloud.Client();
    // A client of its own, because its connection is held by the long poll while the writer
    // commits.
    auto poller = cloud.Client();
    const std::string body = Increment(uid);
    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
    // Makes sure the document exists before the first read asks for it.
    writer.Post("/v1/commit", auth, body, "application/json");
    for (auto _ : state) {
        if (reference) {
            const auto start = std::chrono::steady_clock::now();
            auto r = writer.Get(("/v1/documents/Follows/" + uid).c_str());
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!r || r->status != 200) state.SkipWithError("a read failed");
            continue;
        }
        // The current version is read off the clock and handed to the poll as `after`, so that the
        // poll waits for the next commit rather than answering with what is already stored.
        const auto now = poller.Get(("/v1/documents/Follows/" + uid).c_str());
        const int64_t version = now ? Json::parse(now->body)["version"].get<int64_t>() : 0;
        std::chrono::steady_clock::time_point answered;
        std::thread listen([&] {
            poller.Get(("/v1/listen/Follows/" + uid + "?after=" + std::to_string(version)).c_str());
            // Written by the listening thread and read only after join, which orders the two
            // without a lock.
            answered = std::chrono::steady_clock::now();
        });
        while (cloud.server->WaitingListeners() == 0) std::this_thread::yield();
        // The clock starts only once the server reports a waiting listener. A commit sent sooner
        // could land before the poll was parked, and the time would then include the poll's own
        // setup.
        const auto start = std::chrono::steady_clock::now();
        writer.Post("/v1/commit", auth, body, "application/json");
        listen.join();
        // Uses the moment the listener was answered, so neither the writer's wait for its own
        // reply nor the join adds to the figure.
        state.SetIterationTime(std::chrono::duration<double>(answered - start).count());
    }
}

void BM_Cloud_ListenerLatency_Sqlite(benchmark::State& state) { ListenerLatency(state, false, false); }
void BM_Cloud_Reference_ReadLatency_Sqlite(benchmark::State& state) { ListenerLatency(state, false, true); }
void BM_Cloud_ListenerLatency_Postgres(benchmark::State& state) { ListenerLatency(state, true, false); }
void BM_Cloud_Reference_ReadLatency_Postgres(benchmark::State& state) { ListenerLatency(state, true, true); }

}  // namespace

BENCHMARK(BM_Cloud_Reference_Flush)->Unit(benchmark::kMillisecond);
// Wall time, since the main thread mostly sleeps in join and its CPU time would say little about
// the rate.
BENCHMARK(BM_Cloud_Commits_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cloud_Commits_Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();
// Manual time leaves out each iteration's preparation, such as the version read and the start of
// the listening thread.
BENCHMARK(BM_Cloud_Reference_ReadLatency_Sqlite)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Cloud_ListenerLatency_Sqlite)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Cloud_Reference_ReadLatency_Postgres)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Cloud_ListenerLatency_Postgres)->Unit(benchmark::kMicrosecond)->UseManualTime();

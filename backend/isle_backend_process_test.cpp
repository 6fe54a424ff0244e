// isle-backend as a process of its own, and the in-process start: the SDK configures, logs in and
// reads the server time from either.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "backend/in_process_backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/clients/validator_gift_code.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"
#include "sdk/core/tovi_time.h"

// Runs the back-end as a spawned process and inside the test's own process, and drives both over
// loopback connections. The spawning helper learns the server's root from a pipe on its standard
// output, and the tests feed that root to the SDK settings or take its port for plain clients. SDK
// tests load settings and step a runtime before the shared configure, log-in and time check, which
// pumps that runtime until the callbacks have run. The load test holds raw sockets open beside
// ordinary requests, and the last one measures the server's peak memory.
extern char** environ;

namespace isle::backend {
namespace {

using sdk::testing::PumpUntil;

// Starts the executable on a free port and reads the root it prints.
class BackendProcess {
public:
    // A false result after a successful spawn keeps pid_, so Wait can still collect the exit
    // status of a server that refused its arguments.
    bool Start(std::vector<std::string> extra = {}) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = ISLE_BACKEND_EXE;
        std::vector<std::string> args{exe, "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change from here until the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its write end so that fgets meets end of file when the child exits
        // without printing; otherwise it would block forever.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        FILE* out = fdopen(fds[0], "r");
        char line[256] = {0};
        bool got = out && std::fgets(line, sizeof line, out) != nullptr;
        if (out) std::fclose(out);
        std::string text = line;
        const std::string marker = "listening on ";
        auto at = text.find(marker);
        if (!got || at == std::string::npos) return false;
        // A line "listening on " followed by a root ending in ":4567" and a newline gives that
        // root, with the line ending stripped below.
        root_ = text.substr(at + marker.size());
        while (!root_.empty() && (root_.back() == '\n' || root_.back() == '\r')) root_.pop_back();
        return true;
    }
    ~BackendProcess() {
        // Skipped once Wait has collected the process. Otherwise waitpid blocks until the
        // terminated server is gone, which leaves no zombie.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    const std::string& root() const { return root_; }
    // The last colon is the one before the port, as the scheme has one too. Call it after a
    // successful Start: on an empty root stoi throws.
    int port() const { return std::stoi(root_.substr(root_.rfind(':') + 1)); }
    // A line of the process's /proc status in kB, such as "VmHWM" (its peak memory); -1 when unread.
    long StatusKb(const std::string& name) const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            // The colon keeps a longer name with the same beginning from matching. stol skips the
            // padding and stops at the unit, so "VmHWM:   5120 kB" gives 5120.
            if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
        }
        return -1;
    }
    // The exit status once the process has ended by itself.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // The pid may be reused once collected, so it is forgotten before the destructor could
        // signal it.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    std::string root_;
};

// The callbacks write to locals by reference, so the function pumps until they have run. A failed
// ASSERT here ends just this helper; the calling test goes on.
void ConfigureLogInAndReadTime(engine::Runtime& rt) {
    auto& core = sdk::ToviCore::Instance();
    bool configured = false;
    core.GetConfig([&](const sdk::ConfigResponse& c) {
        // The environment from the answer is set before Init, so that the log-in starts with the
        // server's own addresses.
        core.SetEnvironment(c.environment);
        core.Init();
        configured = true;
    });
    ASSERT_TRUE(PumpUntil(rt, [&] { return configured && core.IsLoggedIn(); }));
    std::optional<sdk::DateTime> time;
    // The error callback does nothing, so a failed read shows up as the pump below giving up.
    sdk::ToviTime::GetUTCTime([&](sdk::DateTime t) { time = t; }, [](const std::string&) {});
    ASSERT_TRUE(PumpUntil(rt, [&] { return time.has_value(); }));
    // Also checks the unit: the same moment in seconds would be about a thousand times smaller and
    // fail.
    EXPECT_GT(time->UnixMilliseconds(), 1'700'000'000'000);
}

TEST(IsleBackendProcess, TheSdkTalksToAServerStartedApart) {
    BackendProcess process;
    ASSERT_TRUE(process.Start());
    ASSERT_EQ(process.root().rfind("http://127.0.0.1:", 0), 0u) << process.root();
    engine::Log::SetConsoleEnabled(false);
    {
        engine::Runtime rt;
        rt.prefs().SetString("CountryCode", "VN");
        rt.assets().Set("sdk/ToviSettings", R"({"appId":"isle","backendRoot":")" + process.root() + R"("})");
        sdk::ToviInitialization::LoadSettings();
        // Must come after LoadSettings, whose root makes the call return before it builds a
        // server. The domain check at the end confirms that the SDK still uses the separate
        // process.
        EXPECT_EQ(StartInProcessBackend(rt.files().Path("backend.db")), nullptr);  // settings point elsewhere
        rt.Step(0.02f);
        ConfigureLogInAndReadTime(rt);
        EXPECT_EQ(sdk::DomainHelper::Current().domainSSO(), process.root());
    }
    engine::Log::SetConsoleEnabled(true);
}

TEST(IsleBackendProcess, ServesItsSeedFileAndRefusesAFaultyOne) {
    // The pid in the name keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("isle_seed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // server reads it.
    std::ofstream(dir / "good.json") << R"({"giftCodes":[{"code":"WELCOME","gift":"gem:5","quota":10}]})";
    std::ofstream(dir / "bad.json") << R"({"giftCodes":[{"code":"WELCOME"}]})";
    {
        BackendProcess bad;
        // The server exits without printing its root, so Start fails. The exit status then tells a
        // faulty seed, 1, from a file that is not there, 2.
        EXPECT_FALSE(bad.Start({"--seed", (dir / "bad.json").string()}));
        EXPECT_EQ(bad.Wait(), 1);
        BackendProcess missing;
        EXPECT_FALSE(missing.Start({"--seed", (dir / "none.json").string()}));
        EXPECT_EQ(missing.Wait(), 2);
    }
    BackendProcess process;
    ASSERT_TRUE(process.Start({"--seed", (dir / "good.json").string(), "--db", (dir / "backend.db").string()}));
    engine::Log::SetConsoleEnabled(false);
    {
        engine::Runtime rt;
        rt.prefs().SetString("CountryCode", "VN");
        rt.assets().Set("sdk/ToviSettings", R"({"appId":"isle","backendRoot":")" + process.root() + R"("})");
        sdk::ToviInitialization::LoadSettings();
        rt.Step(0.02f);
        ConfigureLogInAndReadTime(rt);
        std::optional<std::string> gift;
        sdk::ValidatorGiftCode::RedeemGiftCode("WELCOME", [&](const std::string& g) { gift = g; },
                                               [&](const std::string& e) { gift = "error " + e; });
        ASSERT_TRUE(PumpUntil(rt, [&] { return gift.has_value(); }));
        EXPECT_EQ(*gift, "gem:5");
    }
    engine::Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(dir);
}

TEST(IsleBackendProcess, TheGameStartsItsOwnBackEndByDefault) {
    engine::Log::SetConsoleEnabled(false);
    {
        engine::Runtime rt;  // the shipped settings name no roots
        rt.prefs().SetString("CountryCode", "VN");
        // Started before LoadSettings, so the settings are loaded with the SDK already pointed at
        // this server. Declared after the runtime, it is also destroyed before it.
        auto server = StartInProcessBackend(rt.files().Path("backend.db"));
        ASSERT_NE(server, nullptr);
        sdk::ToviInitialization::LoadSettings();
        ASSERT_TRUE(sdk::ToviInitialization::Initialized());
        rt.Step(0.02f);
        ConfigureLogInAndReadTime(rt);
        EXPECT_EQ(sdk::DomainHelper::Current().domainTovi(), server->Root());
        // The count comes from the server object itself, which proves that the log-in reached this
        // instance.
        EXPECT_GE(server->RequestCount(BackendServer::LOGIN_MSGPACK_PATH), 1u);
    }
    engine::Log::SetConsoleEnabled(true);
}

// A loopback connection of the test's own, non-blocking.
class Socket {
public:
    explicit Socket(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);  // completes in the background
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }
    // MSG_NOSIGNAL matters because the server may have closed the connection already, and SIGPIPE
    // would end the test. The result is ignored for the same reason.
    void Send(const std::string& bytes) { (void)!::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

// Waits for each socket to become readable and gives what one read returns: "" for a close by the
// server, "(none)" for a socket that stayed silent until `until`.
std::vector<std::string> ReadEach(const std::vector<std::unique_ptr<Socket>>& sockets, Clock::time_point until) {
    std::vector<std::string> got(sockets.size(), "(none)");
    std::vector<bool> done(sockets.size(), false);
    size_t left = sockets.size();
    while (left > 0 && Clock::now() < until) {
        std::vector<pollfd> fds;
        std::vector<size_t> which;
        for (size_t i = 0; i < sockets.size(); ++i) {
            // Finished sockets are left out, since a closed one stays readable and would be
            // counted again. `which` maps back: with sockets 0 and 2 left, fds[1] belongs to
            // socket 2.
            if (!done[i]) {
                fds.push_back({sockets[i]->fd(), POLLIN, 0});
                which.push_back(i);
            }
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        // The wait is at least 1 ms because a negative time-out would make poll block without end.
        // A time-out or an interruption goes back to the loop's deadline check.
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(wait, 1))) <= 0) continue;
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!fds[k].revents) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fds[k].fd, buffer, sizeof buffer, 0);
            // A reset connection, where recv gives -1, counts as closed just like an orderly end,
            // where it gives 0.
            got[which[k]] = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
            done[which[k]] = true;
            --left;
        }
    }
    return got;
}

TEST(IsleBackendProcess, IdleAndTricklingConnectionsNeverStarveNormalRequests) {
    BackendProcess process;
    ASSERT_TRUE(process.Start({"--head-timeout-ms", "3000", "--idle-timeout-ms", "3000"}));
    const std::string request = "GET /api/time/utctime HTTP/1.1\r\nHost: isle\r\n\r\n";
    std::vector<std::unique_ptr<Socket>> idle, trickling;
    // Together 456 connections stay open, far above the default of 16 workers, so giving each one
    // a worker would leave none for the requests measured below.
    for (int i = 0; i < 256; ++i) idle.push_back(std::make_unique<Socket>(process.port()));
    for (int i = 0; i < 200; ++i) trickling.push_back(std::make_unique<Socket>(process.port()));
    // The idle ones are kept alive after one answer each.
    for (auto& s : idle) {
        pollfd p{s->fd(), POLLOUT, 0};
        // Writable means the background connect has finished; a request sent earlier could be
        // lost.
        ASSERT_EQ(::poll(&p, 1, 5000), 1);
        s->Send(request);
    }
    const auto answers = ReadEach(idle, Clock::now() + std::chrono::seconds(10));
    for (const auto& a : answers) ASSERT_EQ(a.rfind("HTTP/1.1 200 OK", 0), 0u) << a;
    size_t trickled = 0;
    auto trickle = [&] {
        // Each call sends one more byte of the request to every socket, "G" and then "E", so no
        // head is complete while the test runs.
        for (auto& s : trickling) s->Send(request.substr(trickled, 1));
        ++trickled;
    };
    trickle();
    auto lastTrickle = Clock::now();

    std::vector<int64_t> latenciesMs;
    int failures = 0;
    for (int i = 0; i < 100; ++i) {
        if (Clock::now() - lastTrickle >= std::chrono::seconds(1)) {
            trickle();
            lastTrickle = Clock::now();
        }
        // A new client each time means that every measured request also has to get its connection
        // accepted.
        httplib::Client client("127.0.0.1", process.port());
        client.set_read_timeout(5, 0);
        const auto start = Clock::now();
        auto r = client.Get("/api/time/utctime");
        latenciesMs.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        if (!r || r->status != 200) ++failures;
        ::poll(nullptr, 0, 15);  // spread over the trickle's first seconds
    }
    EXPECT_EQ(failures, 0);
    std::sort(latenciesMs.begin(), latenciesMs.end());
    // Index 94 of the 100 sorted times is the 95th smallest, so up to five requests may be slower.
    EXPECT_LT(latenciesMs[94], 1000) << "p95 " << latenciesMs[94] << " ms, slowest " << latenciesMs.back() << " ms";
    // The hundred 15 ms pauses alone take 1.5 s, enough for a second byte; without it the sockets
    // would merely be silent after one byte.
    EXPECT_GE(trickled, 2u);

    // Every slow connection is closed by the server within its time-out and the time it is checked in.
    const auto idleClosed = ReadEach(idle, Clock::now() + std::chrono::seconds(6));
    const auto trickleClosed = ReadEach(trickling, Clock::now() + std::chrono::seconds(6));
    // The answers were read earlier, so "" means a close with nothing sent before it; a socket
    // still open would give "(none)".
    EXPECT_EQ(std::count(idleClosed.begin(), idleClosed.end(), ""), 256);
    EXPECT_EQ(std::count(trickleClosed.begin(), trickleClosed.end(), ""), 200);
    httplib::Client after("127.0.0.1", process.port());
    auto r = after.Get("/api/time/utctime");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST(IsleBackendProcess, ADeeplyNestedBodyIsRefusedWithoutGrowingTheServer) {
    BackendProcess process;
    ASSERT_TRUE(process.Start());
    httplib::Client client("127.0.0.1", process.port());
    client.set_read_timeout(30, 0);
    // Answering one request first puts start-up and first-use memory into the baseline.
    ASSERT_TRUE(client.Get("/api/time/utctime"));
    // The peak does not fall when memory is freed, so even a short-lived growth during the request
    // is seen.
    const long before = process.StatusKb("VmHWM");
    ASSERT_GT(before, 0);
    // These 5 MiB of opening brackets fit the default 8 MiB body limit, so the nesting is what
    // gets refused, not the size.
    auto r = client.Post(BackendServer::LOGIN_JSON_PATH, std::string(5 << 20, '['), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    const long grownKb = process.StatusKb("VmHWM") - before;
#if defined(__SANITIZE_THREAD__)
    const long budgetKb = 4 * 16 * 1024;  // ThreadSanitizer's shadow is a few times the memory it covers
#else
    // 16 MiB is about three times the body. Keeping even 16 bytes for each bracket would take 80
    // MiB and fail.
    const long budgetKb = 16 * 1024;
#endif
    EXPECT_LT(grownKb, budgetKb) << "the peak grew by " << grownKb << " kB";
}

}  // namespace
}  // namespace isle::backend

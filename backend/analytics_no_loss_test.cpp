// No event is lost: 10,000 events are logged while isle-backend, a process of its own on loopback,
// refuses, is down, times out (stopped with SIGSTOP), accepts and is restarted; the game process is
// killed during a pass and started again. Every event ends in the back-end's store or a spill file.
// The game runs as this test binary again (AnalyticsNoLossChild.Game) with its role in the environment.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "backend/backend_store.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/core/tovi_core.h"

extern char** environ;

namespace isle::backend {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int TOTAL_EVENTS = 10'000;
constexpr int FIRST_RUN_EVENTS = 7'000;
constexpr int FINAL_BURST = 1'000;  // logged at once while the back-end is stopped, then the kill
constexpr auto PHASE_TIMEOUT = std::chrono::seconds(60);

// ---- the game process -------------------------------------------------------------------------------

// The engine's client with a short time-out, so a stopped back-end costs a second, not thirty.
class ShortTimeoutClient final : public sdk::IWebClient {
public:
    sdk::WebResponse Send(const sdk::WebRequest& request) override {
        sdk::WebRequest r = request;
        r.timeoutSeconds = std::min(r.timeoutSeconds, 1);
        return inner_.Send(r);
    }

private:
    sdk::EngineWebClient inner_;
};

void Report(int fd, const std::string& line) {
    std::string text = line + "\n";
    [[maybe_unused]] auto n = ::write(fd, text.data(), text.size());
}

bool SpillFilesLeft(const fs::path& folder) {
    if (!fs::exists(folder / "EventData")) return false;
    for (const auto& e : fs::directory_iterator(folder / "EventData")) {
        if (e.path().extension() == ".jsonl") return true;
    }
    return false;
}

int RunGame() {
    const fs::path folder = std::getenv("ISLE_NOLOSS_DIR");
    const std::string root = std::getenv("ISLE_NOLOSS_ROOT");
    const int from = std::atoi(std::getenv("ISLE_NOLOSS_FROM"));
    const int to = std::atoi(std::getenv("ISLE_NOLOSS_TO"));
    const bool drain = std::getenv("ISLE_NOLOSS_DRAIN") != nullptr;
    const int out = std::atoi(std::getenv("ISLE_NOLOSS_OUT"));
    const int in = std::atoi(std::getenv("ISLE_NOLOSS_IN"));
    engine::Log::SetConsoleEnabled(false);

    engine::RuntimeOptions options;
    options.dataFolder = folder;
    options.clock = std::make_shared<engine::SystemClock>();
    engine::Runtime rt(options);
    rt.Get<sdk::ToviStatics>().webClient = std::make_shared<ShortTimeoutClient>();
    rt.assets().Set("sdk/ToviSettings", R"({"appId":"isle","requestTimeOut":1,"backgroundInterval":100,)"
                                        R"("backgroundIntervalMax":200,"backendRoot":")" + root + R"("})");
    sdk::ToviInitialization::LoadSettings();
    rt.Step(0.02f);
    auto& core = sdk::ToviCore::Instance();
    core.Init();

    const auto deadline = Clock::now() + PHASE_TIMEOUT * 2;
    auto frame = [&] {
        rt.Step(0.1f);  // game time runs ahead of the wall clock: login retries come quickly
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    auto log = [&](int seq) { sdk::ToviAnalytics::LogEvent("noloss", {{"seq", seq}}); };
    const int steady = drain ? to : to - FINAL_BURST;
    int next = from;
    while (next < steady) {
        if (Clock::now() > deadline) return 3;
        for (int i = 0; i < 40 && next < steady; ++i) log(next++);
        Report(out, "logged " + std::to_string(next));
        frame();
    }
    if (!drain) {
        // Told to go once the back-end is stopped: the next pass hangs on this burst until it is killed.
        char go = 0;
        if (::read(in, &go, 1) != 1) return 4;
        while (next < to) log(next++);
        Report(out, "logged " + std::to_string(next));
        while (Clock::now() < deadline) frame();
        return 5;
    }
    auto queue = sdk::AnalyticsStatics::Current().Queue();
    while (Clock::now() < deadline) {
        frame();
        if (queue->Count() == 0 && queue->unsettled() == 0 && !SpillFilesLeft(folder)) {
            Report(out, "drained");
            return 0;
        }
    }
    return 6;
}

TEST(AnalyticsNoLossChild, Game) {
    if (!std::getenv("ISLE_NOLOSS_DIR")) GTEST_SKIP() << "runs only as the game process of the no-loss test";
    const int code = RunGame();
    std::fflush(nullptr);
    ::_exit(code);
}

// ---- the test ---------------------------------------------------------------------------------------

struct Process {
    pid_t pid = -1;
    int out = -1;  // its reports
    int in = -1;   // our orders
    std::string buffered;

    ~Process() { Kill(SIGKILL); }
    void Kill(int sig) {
        if (pid > 0) {
            ::kill(pid, sig);
            if (sig == SIGKILL || sig == SIGTERM) Wait(std::chrono::seconds(10));
        }
        if (out >= 0) ::close(out);
        if (in >= 0) ::close(in);
        out = in = -1;
    }
    void Signal(int sig) const { ::kill(pid, sig); }
    // Exit code, or -1 when it did not end in time (then it is killed).
    int Wait(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (pid > 0) {
            int status = 0;
            pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                pid = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // The next line it reports, or none after the time-out.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (true) {
            auto nl = buffered.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffered.substr(0, nl);
                buffered.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || out < 0) return std::nullopt;
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(out, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            buffered.append(buf, static_cast<size_t>(n));
        }
    }
};

// Starts `argv` with extra environment, its stdout (or fd ISLE_NOLOSS_OUT) on a pipe.
std::unique_ptr<Process> Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                               bool reportOnStdout) {
    int outPipe[2], inPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(inPipe) != 0) return nullptr;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::map<std::string, std::string> all = env;
    if (!reportOnStdout) {
        all["ISLE_NOLOSS_OUT"] = std::to_string(outPipe[1]);
        all["ISLE_NOLOSS_IN"] = std::to_string(inPipe[0]);
    }
    for (const auto& [k, v] : all) envText.push_back(k + "=" + v);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (reportOnStdout) ::dup2(outPipe[1], STDOUT_FILENO);
        ::close(outPipe[0]);
        ::close(inPipe[1]);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDERR_FILENO);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(inPipe[0]);
    auto p = std::make_unique<Process>();
    p->pid = pid;
    p->out = outPipe[0];
    p->in = inPipe[1];
    return p;
}

// Memory-backed when the machine has it: the back-end commits every page.
fs::path ScratchRoot() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

class AnalyticsNoLoss : public ::testing::Test {
protected:
    void SetUp() override {
        base = ScratchRoot() / ("isle_noloss_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "game");
    }
    void TearDown() override {
        backend.reset();
        game.reset();
        fs::remove_all(base);
    }
    void StartBackend(bool maintenance) {
        std::vector<std::string> argv{ISLE_BACKEND_EXE, "--db", (base / "backend.db").string(), "--port",
                                      std::to_string(port)};
        if (maintenance) argv.insert(argv.end(), {"--maintenance", "down for the test"});
        backend = Spawn(argv, {}, true);
        ASSERT_TRUE(backend);
        auto line = backend->ReadLine(std::chrono::seconds(20));
        ASSERT_TRUE(line && line->find("listening on http://127.0.0.1:") != std::string::npos)
            << line.value_or("no answer");
        port = std::stoi(line->substr(line->rfind(':') + 1));
    }
    void KillBackend() { backend->Kill(SIGKILL); }
    void StartGame(int from, int to, bool drain) {
        std::map<std::string, std::string> env{{"ISLE_NOLOSS_DIR", (base / "game").string()},
                                               {"ISLE_NOLOSS_ROOT", "http://127.0.0.1:" + std::to_string(port)},
                                               {"ISLE_NOLOSS_FROM", std::to_string(from)},
                                               {"ISLE_NOLOSS_TO", std::to_string(to)}};
        if (drain) env["ISLE_NOLOSS_DRAIN"] = "1";
        game = Spawn({"/proc/self/exe", "--gtest_filter=AnalyticsNoLossChild.Game"}, env, false);
        ASSERT_TRUE(game);
        // The child's copy of /proc/self/exe is this binary; its pipe ends were passed by number.
    }
    // Waits until the game reports at least `count` events logged.
    void WaitLogged(int count) {
        const auto end = Clock::now() + PHASE_TIMEOUT;
        while (logged < count) {
            ASSERT_LT(Clock::now(), end) << "the game stalled at " << logged;
            auto line = game->ReadLine(std::chrono::milliseconds(500));
            if (line && line->rfind("logged ", 0) == 0) logged = std::stoi(line->substr(7));
        }
    }
    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    fs::path base;
    int port = 0;
    int logged = 0;
    std::unique_ptr<Process> backend, game;
};

TEST_F(AnalyticsNoLoss, EveryEventEndsInTheStoreOrASpillFile) {
    engine::Log::SetConsoleEnabled(false);
    StartBackend(false);
    StartGame(0, FIRST_RUN_EVENTS, false);

    WaitLogged(1'200);
    KillBackend();             // refused: nothing listens
    WaitLogged(2'400);
    StartBackend(true);        // refused: 600 maintenance for every page
    WaitLogged(3'600);
    KillBackend();
    StartBackend(false);       // restarted: accepts again, the tokens kept in its database
    WaitLogged(4'800);
    backend->Signal(SIGSTOP);  // time-outs
    Pause(1'500);
    backend->Signal(SIGCONT);
    WaitLogged(FIRST_RUN_EVENTS - FINAL_BURST);
    Pause(500);                // accepts some pages and replays the spill files

    // The game is killed during a pass: the last burst hangs on the stopped back-end.
    backend->Signal(SIGSTOP);
    ASSERT_EQ(::write(game->in, "g", 1), 1);
    WaitLogged(FIRST_RUN_EVENTS);
    Pause(400);
    game->Kill(SIGKILL);
    backend->Signal(SIGCONT);  // it still serves the request the dead game had sent

    StartGame(FIRST_RUN_EVENTS, TOTAL_EVENTS, true);
    WaitLogged(TOTAL_EVENTS);
    std::optional<std::string> drained;
    const auto end = Clock::now() + PHASE_TIMEOUT;
    while (!drained && Clock::now() < end) {
        auto line = game->ReadLine(std::chrono::milliseconds(500));
        if (line && *line == "drained") drained = line;
    }
    EXPECT_TRUE(drained) << "the game did not drain its queue and spill files in time";
    EXPECT_EQ(game->Wait(std::chrono::seconds(30)), 0);
    backend->Kill(SIGTERM);

    // Every event is in the store, or still in a spill file.
    std::map<int, int> seen;
    int64_t pages = 0;
    {
        BackendStore store((base / "backend.db").string());
        for (const auto& page : store.Pages()) {
            ++pages;
            for (const auto& e : sdk::EventPage::FromMessagePack(page.body)) {
                if (auto* p = e.Find("seq")) ++seen[std::stoi(p->value)];
            }
        }
    }
    int spilled = 0;
    if (fs::exists(base / "game" / "EventData")) {
        for (const auto& f : fs::directory_iterator(base / "game" / "EventData")) {
            std::ifstream in(f.path());
            std::string line;
            while (std::getline(in, line)) {
                auto e = sdk::EventItem::FromRecordJson(line);
                if (e && e->Find("seq")) {
                    ++seen[std::stoi(e->Find("seq")->value)];
                    ++spilled;
                }
            }
        }
    }
    int missing = 0, duplicates = 0;
    for (int i = 0; i < TOTAL_EVENTS; ++i) {
        auto it = seen.find(i);
        if (it == seen.end()) {
            ++missing;
        } else {
            duplicates += it->second - 1;
        }
    }
    // Duplicates are pages the back-end stored while the game stopped waiting: a time-out spilled
    // them, or the kill left them in the journal; both are sent again.
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(seen.size(), static_cast<size_t>(TOTAL_EVENTS));
    RecordProperty("duplicates", duplicates);
    RecordProperty("pages", static_cast<int>(pages));
    std::cout << "no-loss: " << TOTAL_EVENTS << " events, " << pages << " pages stored, " << spilled
              << " still spilled, " << missing << " missing, " << duplicates << " duplicates\n";
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace isle::backend

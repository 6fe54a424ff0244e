// isle-backend as a process of its own, and the in-process start: the SDK configures, logs in and
// reads the server time from either.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

extern char** environ;

namespace isle::backend {
namespace {

using sdk::testing::PumpUntil;

// Starts the executable on a free port and reads the root it prints.
class BackendProcess {
public:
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
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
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
        root_ = text.substr(at + marker.size());
        while (!root_.empty() && (root_.back() == '\n' || root_.back() == '\r')) root_.pop_back();
        return true;
    }
    ~BackendProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    const std::string& root() const { return root_; }
    // The exit status once the process has ended by itself.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    std::string root_;
};

void ConfigureLogInAndReadTime(engine::Runtime& rt) {
    auto& core = sdk::ToviCore::Instance();
    bool configured = false;
    core.GetConfig([&](const sdk::ConfigResponse& c) {
        core.SetEnvironment(c.environment);
        core.Init();
        configured = true;
    });
    ASSERT_TRUE(PumpUntil(rt, [&] { return configured && core.IsLoggedIn(); }));
    std::optional<sdk::DateTime> time;
    sdk::ToviTime::GetUTCTime([&](sdk::DateTime t) { time = t; }, [](const std::string&) {});
    ASSERT_TRUE(PumpUntil(rt, [&] { return time.has_value(); }));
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
        EXPECT_EQ(StartInProcessBackend(rt.files().Path("backend.db")), nullptr);  // settings point elsewhere
        rt.Step(0.02f);
        ConfigureLogInAndReadTime(rt);
        EXPECT_EQ(sdk::DomainHelper::Current().domainSSO(), process.root());
    }
    engine::Log::SetConsoleEnabled(true);
}

TEST(IsleBackendProcess, ServesItsSeedFileAndRefusesAFaultyOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("isle_seed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "good.json") << R"({"giftCodes":[{"code":"WELCOME","gift":"gem:5","quota":10}]})";
    std::ofstream(dir / "bad.json") << R"({"giftCodes":[{"code":"WELCOME"}]})";
    {
        BackendProcess bad;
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
        auto server = StartInProcessBackend(rt.files().Path("backend.db"));
        ASSERT_NE(server, nullptr);
        sdk::ToviInitialization::LoadSettings();
        ASSERT_TRUE(sdk::ToviInitialization::Initialized());
        rt.Step(0.02f);
        ConfigureLogInAndReadTime(rt);
        EXPECT_EQ(sdk::DomainHelper::Current().domainTovi(), server->Root());
        EXPECT_GE(server->RequestCount(BackendServer::LOGIN_MSGPACK_PATH), 1u);
    }
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace isle::backend

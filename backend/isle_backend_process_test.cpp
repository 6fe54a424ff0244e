// isle-backend as a process of its own, and the in-process start: the SDK configures, logs in and
// reads the server time from either.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "backend/in_process_backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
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
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = ISLE_BACKEND_EXE;
        char* argv[] = {exe.data(), const_cast<char*>("--port"), const_cast<char*>("0"), nullptr};
        int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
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

// Test support of the back-end: a loopback server on a database file, and games that log in to it.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/backend_server.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"

namespace isle::sdk::testing {

// A back-end on a database file of the test, and a game that starts and logs in against it; several
// games on other devices may follow one another.
class LoopbackGame : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        folder = std::filesystem::temp_directory_path() /
                 ("isle_loopback_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        StartServer();
    }
    void TearDown() override {
        rt.reset();
        server.reset();
        std::filesystem::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
    void StartServer() {
        backend::BackendOptions options;
        options.databasePath = (folder / "backend.db").string();
        options.testerDeviceIds = testerDeviceIds;
        server = std::make_unique<backend::BackendServer>(options);
        ASSERT_TRUE(server->Start());
    }
    // A game on `deviceId`, its core started but not logged in.
    void StartGame(const std::string& deviceId, const std::string& countryCode = "VN") {
        rt.reset();
        rt = std::make_unique<engine::Runtime>();
        rt->device().deviceUniqueIdentifier = deviceId;
        rt->prefs().SetString("CountryCode", countryCode);
        rt->assets().Set("sdk/ToviSettings",
                         R"({"appId":"isle","requestTimeOut":2,"backendRoot":")" + server->Root() + R"("})");
        ToviInitialization::LoadSettings();
        rt->Step(0.02f);
        core = &ToviCore::Instance();
    }
    void LogIn() {
        core->Init();
        ASSERT_TRUE(PumpUntil(*rt, [&] { return core->IsLoggedIn(); }));
    }
    std::vector<std::string> testerDeviceIds;  // set before StartServer
    std::filesystem::path folder;
    std::unique_ptr<backend::BackendServer> server;
    std::unique_ptr<engine::Runtime> rt;
    ToviCore* core = nullptr;
};


}  // namespace isle::sdk::testing

// Test support of the back-end: a loopback server on a database file, and games that log in to it.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "backend/backend_server.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"

namespace isle::sdk::testing {

// The plans, among those of `statements`, that read the whole of a table holding rows per player (one
// with a user_id column): EXPLAIN QUERY PLAN on a connection of its own to the database file.
inline std::vector<std::string> PlayerTableScans(const std::string& databaseFile, const std::set<std::string>& statements) {
    std::vector<std::string> scans;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databaseFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"cannot open " + databaseFile};
    }
    auto perPlayer = [&](const std::string& table) {
        bool found = false;
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &info, nullptr) == SQLITE_OK) {
            while (sqlite3_step(info) == SQLITE_ROW) {
                found |= std::string(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))) == "user_id";
            }
        }
        sqlite3_finalize(info);
        return found;
    };
    for (const std::string& sql : statements) {
        bool control = false;  // transaction control and schema statements have no plan to read
        for (const char* word : {"BEGIN", "COMMIT", "ROLLBACK", "END", "PRAGMA", "CREATE", "SAVEPOINT", "RELEASE"}) {
            control |= sql.rfind(word, 0) == 0;
        }
        if (control) continue;
        sqlite3_stmt* plan = nullptr;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) != SQLITE_OK) {
            scans.push_back("cannot explain (" + std::string(sqlite3_errmsg(db)) + "): " + sql);
            sqlite3_finalize(plan);
            continue;
        }
        while (sqlite3_step(plan) == SQLITE_ROW) {
            const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
            if (detail.rfind("SCAN ", 0) != 0) continue;
            const std::string table = detail.substr(5, detail.find(' ', 5) - 5);
            if (perPlayer(table)) scans.push_back(detail + " in: " + sql);
        }
        sqlite3_finalize(plan);
    }
    sqlite3_close(db);
    return scans;
}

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
        // Every statement the test's requests ran finds the rows of one player through an index.
        std::lock_guard lock(statementsMutex);
        for (const auto& scan : PlayerTableScans((folder / "backend.db").string(), statements)) ADD_FAILURE() << scan;
        std::filesystem::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
    void StartServer() {
        backend::BackendOptions options;
        options.databasePath = (folder / "backend.db").string();
        options.testerDeviceIds = testerDeviceIds;
        server = std::make_unique<backend::BackendServer>(options);
        server->ObserveStatements([this](const std::string& sql) {
            std::lock_guard lock(statementsMutex);
            statements.insert(sql);
        });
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
    std::mutex statementsMutex;
    std::set<std::string> statements;  // every text the stores ran
};


}  // namespace isle::sdk::testing

// The store's schema: made on a new database, found again on an existing one, refused on a file that is
// not a database (without leaking the connection); stores sharing one connection keep their
// transactions apart.
#include "backend/backend_store.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

#include "backend/backend_server.h"
#include "backend/gift_code_store.h"
#include "backend/sqlite_statement.h"
#include "backend/user_store.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

namespace fs = std::filesystem;

struct ScratchFolder {
    fs::path dir = fs::temp_directory_path() / ("isle_store_" + std::to_string(::getpid()));
    ScratchFolder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ScratchFolder() { fs::remove_all(dir); }
};

TEST(BackendStore, ReopensWhatANewDatabaseKept) {
    ScratchFolder scratch;
    const std::string path = (scratch.dir / "backend.db").string();
    std::string userId;
    {
        BackendStore store(path);
        const StoredUser user = store.LoginDevice("app", "device", 10);
        EXPECT_TRUE(user.isNew);
        userId = user.userId;
        store.SaveToken("hash", userId, 11);
        store.StorePage({userId, 12, "application/msgpack", "body", 3});
    }
    BackendStore store(path);
    const StoredUser again = store.LoginDevice("app", "device", 20);
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(again.userId, userId);
    EXPECT_EQ(again.createdAt, 10);
    EXPECT_EQ(store.UserForToken(userId, "hash", 0), userId);
    EXPECT_EQ(store.UserForToken(userId, "hash", 11), std::nullopt);  // not issued after 11
    EXPECT_EQ(store.UserForToken("someone else", "hash", 0), std::nullopt);
    EXPECT_EQ(store.UserForOldToken("hash", 0), std::nullopt);
    ASSERT_EQ(store.Pages().size(), 1u);
    EXPECT_EQ(store.Pages()[0].eventCount, 3);
}

// Files written before tokens were kept by user hold a table of tokens found by their hash alone.
TEST(BackendStore, AnOlderFilesTokensPassUntilTheirUserLogsInAgainAndTheirTableGoesOnceEmpty) {
    ScratchFolder scratch;
    const std::string path = (scratch.dir / "backend.db").string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        for (const char* sql : {
                 "PRAGMA journal_mode = WAL",
                 "CREATE TABLE users (app_id TEXT NOT NULL, device_id TEXT NOT NULL, user_id TEXT NOT NULL,"
                 " created_at INTEGER NOT NULL, PRIMARY KEY (app_id, device_id))",
                 "CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, issued_at INTEGER NOT NULL)",
                 "CREATE INDEX tokens_by_user ON tokens (user_id)",
                 "INSERT INTO users VALUES ('app', 'd1', 'u1', 1), ('app', 'd2', 'u2', 2)",
                 "INSERT INTO tokens VALUES ('h1', 'u1', 100), ('h2', 'u2', 100)",
             }) {
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
    }
    auto hasOldTable = [&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        const bool found = Statement(db, "SELECT 1 FROM sqlite_master WHERE name = 'tokens'").Step();
        sqlite3_close(db);
        return found;
    };
    {
        BackendStore store(path);
        EXPECT_EQ(store.UserForOldToken("h1", 99), "u1");
        EXPECT_EQ(store.UserForOldToken("h1", 100), std::nullopt);  // issued too long ago
        EXPECT_EQ(store.UserForOldToken("unknown", 0), std::nullopt);
        EXPECT_EQ(store.UserForToken("u1", "h1", 0), std::nullopt);  // an old token is no new one

        const StoredUser again = store.Login("app", "d1", "n1", 200);
        EXPECT_EQ(again.userId, "u1");
        EXPECT_FALSE(again.isNew);
        EXPECT_EQ(store.UserForOldToken("h1", 0), std::nullopt);  // one live token a device
        EXPECT_EQ(store.UserForToken("u1", "n1", 0), "u1");
        EXPECT_EQ(store.UserForOldToken("h2", 0), "u2");
    }
    EXPECT_TRUE(hasOldTable());
    {
        BackendStore store(path);
        EXPECT_EQ(store.UserForOldToken("h2", 0), "u2");
        store.Login("app", "d2", "n2", 300);
        EXPECT_EQ(store.UserForOldToken("h2", 0), std::nullopt);
    }
    BackendStore store(path);
    EXPECT_FALSE(hasOldTable());
    EXPECT_EQ(store.UserForToken("u1", "n1", 0), "u1");
    EXPECT_EQ(store.UserForToken("u2", "n2", 0), "u2");
    store.RevokeAllTokens();
    EXPECT_EQ(store.UserForToken("u1", "n1", 0), std::nullopt);
}

// The tables and indexes of the file at `path`, read on a connection of its own.
std::set<std::string, std::less<>> FileSchema(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    auto names = SchemaObjects(db);
    sqlite3_close(db);
    return names;
}

TEST(BackendSchema, ASchemaIsInPlaceOnlyWhenEachOfItsStatementsMakesANameTheFileHas) {
    const std::set<std::string, std::less<>> present = {"mails", "mail_flags", "mails_by_user"};
    struct Case {
        const char* schema;
        bool inPlace;
    } cases[] = {
        {"CREATE TABLE IF NOT EXISTS mails (seq INTEGER);", true},
        {"CREATE TABLE IF NOT EXISTS mails (seq INTEGER); CREATE TABLE IF NOT EXISTS mail_flags(a TEXT)", true},
        {"\n  CREATE INDEX IF NOT EXISTS mails_by_user ON mails (seq);;", true},
        {"CREATE UNIQUE INDEX IF NOT EXISTS mails_by_user ON mails (seq);", true},
        {"", true},
        {"CREATE TABLE IF NOT EXISTS mails (seq INTEGER); CREATE TABLE IF NOT EXISTS mail_triggers (a TEXT);", false},
        {"CREATE INDEX IF NOT EXISTS mails_by_seq ON mails (seq);", false},
        {"CREATE TABLE mails (seq INTEGER);", false},  // without IF NOT EXISTS it is not a no-op
        {"CREATE TABLE IF NOT EXISTS \"mails\" (seq INTEGER);", false},
        {"CREATE TABLE IF NOT EXISTS mails (seq INTEGER); INSERT INTO mails VALUES (1);", false},
        {"PRAGMA user_version = 2;", false},
        {"create table if not exists mails (seq INTEGER);", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SchemaInPlace(c.schema, present), c.inPlace) << c.schema;
}

// A file made before some tables or indexes existed gets each of them when the back-end opens it, as a new
// file does; a file that has them all is opened as it is.
TEST(BackendSchema, AnOlderFileGetsEveryTableAndIndexANewOneHas) {
    engine::Log::SetConsoleEnabled(false);
    ScratchFolder scratch;
    const std::string fresh = (scratch.dir / "fresh.db").string();
    const std::string older = (scratch.dir / "older.db").string();
    auto open = [](const std::string& path) {
        BackendOptions options;
        options.databasePath = path;
        BackendServer server(options);
    };
    open(fresh);
    const auto full = FileSchema(fresh);
    for (const char* name : {"users", "user_tokens", "board_players", "user_invites", "season_rank", "mail_triggers",
                             "exp_runs_by_user", "ad_actions", "session_times"})
        EXPECT_TRUE(full.count(name)) << name;
    open(fresh);
    EXPECT_EQ(FileSchema(fresh), full);

    // The older code's file: the same, less what came later, with a row in a table both have.
    open(older);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(older.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "DROP TABLE user_tokens; DROP TABLE user_invites; DROP INDEX season_rank;"
                               " DROP TABLE board_players; DROP TABLE mail_triggers;"
                               " INSERT INTO users VALUES ('app', 'device', 'kept', 5);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_NE(FileSchema(older), full);
    open(older);
    EXPECT_EQ(FileSchema(older), full);
    BackendStore store(older);
    EXPECT_EQ(store.LoginDevice("app", "device", 9).userId, "kept");
    engine::Log::SetConsoleEnabled(true);
}

TEST(BackendStore, RefusesAFileThatIsNotADatabase) {
    ScratchFolder scratch;
    const fs::path path = scratch.dir / "backend.db";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 200; ++i) out << "this is not a database ";
    }
    EXPECT_THROW(BackendStore{path.string()}, std::runtime_error);
}

// A player at the key limit: each further key is refused and its transaction rolled back, while another
// store on the same connection writes from another thread. A write that slipped into the refused
// transaction would be undone with it, or the transaction would fail to begin.
TEST(SharedConnection, AStoresRolledBackTransactionTakesNoOtherStoresWrite) {
    engine::Log::SetConsoleEnabled(false);
    ScratchFolder scratch;
    const std::string path = (scratch.dir / "backend.db").string();
    constexpr int WRITES = 60;
    {
        auto connection = OpenConnection(path);
        UserStore users(connection);
        GiftCodeStore codes(connection);
        auto post = [&](const nlohmann::ordered_json& body) {
            httplib::Request req;
            req.method = "POST";
            req.path = "/api/user/set/custom/data";
            req.body = body.dump();
            httplib::Response res;
            users.Handle(req, res, "full", "");
            return res.status;
        };
        for (size_t batch = 0; batch < UserStore::MAX_KEYS_PER_PLAYER / UserStore::MAX_KEYS_PER_REQUEST; ++batch) {
            nlohmann::ordered_json keys;
            for (size_t k = 0; k < UserStore::MAX_KEYS_PER_REQUEST; ++k)
                keys["k" + std::to_string(batch) + "_" + std::to_string(k)] = "v";
            ASSERT_EQ(post(keys), 200);
        }
        std::thread refused([&] {
            for (int i = 0; i < WRITES; ++i) EXPECT_EQ(post({{"over" + std::to_string(i), "v"}}), 413);
        });
        for (int i = 0; i < WRITES; ++i) codes.AddGiftCode({"code" + std::to_string(i), "gems", 1, 1});
        refused.join();
        EXPECT_EQ(users.CustomData("full").size(), UserStore::MAX_KEYS_PER_PLAYER);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    {
        Statement count(db, "SELECT COUNT(*) FROM gift_codes");
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(count.Int(0), WRITES);
    }
    sqlite3_close(db);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace isle::backend

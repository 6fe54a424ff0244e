// The store's schema: made on a new database, found again on an existing one, refused on a file that is
// not a database (without leaking the connection).
#include "backend/backend_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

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
    EXPECT_EQ(store.UserForToken("hash", 0), userId);
    ASSERT_EQ(store.Pages().size(), 1u);
    EXPECT_EQ(store.Pages()[0].eventCount, 3);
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

}  // namespace
}  // namespace isle::backend

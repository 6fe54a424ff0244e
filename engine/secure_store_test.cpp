// The secure store keeps its secrets in a file of its own that only this user may read, across starts,
// and deletes all of them at once; an unreadable file is set aside.
#include "engine/secure_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::engine {
namespace {
namespace fs = std::filesystem;

struct SecureFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("isle-secure-" + std::to_string(::getpid()));
    fs::path file = dir / SecureStore::FILE_NAME;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SecureFolder, SecretsOutliveTheGameInAnOwnerOnlyFileAndDeleteAllEmptiesIt) {
    {
        SecureStore store(file);
        ASSERT_TRUE(store.Set("apple_user", "u-1"));
        ASSERT_TRUE(store.Set("token", "t-2"));
        ASSERT_TRUE(store.Delete("apple_user"));
        EXPECT_TRUE(store.Delete("never-set"));
    }
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    SecureStore again(file);
    EXPECT_FALSE(again.HasKey("apple_user"));
    EXPECT_EQ(again.Get("token").value_or(""), "t-2");
    ASSERT_TRUE(again.DeleteAll());
    EXPECT_FALSE(SecureStore(file).HasKey("token"));
}

TEST_F(SecureFolder, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
    ASSERT_TRUE(WriteFileAtomic(file, "{not json"));
    LogCapture log;
    SecureStore store(file);
    EXPECT_FALSE(store.HasKey("token"));
    EXPECT_TRUE(log.Contains("kept aside"));
    EXPECT_TRUE(fs::exists(file.string() + ".invalid"));
}

}  // namespace
}  // namespace isle::engine

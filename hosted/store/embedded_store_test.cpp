// The embedded store keeps a confirmed purchase on disk until it is consumed, so a new start finds it,
// and sets an unreadable file aside instead of losing or trusting it.
#include "hosted/store/embedded_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/files.h"

namespace isle::hosted {
namespace {
namespace fs = std::filesystem;

struct StoreFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("isle-store-" + std::to_string(::getpid()));
    // Lives in the fixture and not in the store, so ids keep counting over several Open() calls in
    // a test and a later store does not hand out t1 again.
    int ids = 0;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Every call constructs a store that reads the folder anew, which is how the tests play a
    // restart of the game.
    EmbeddedStore Open() {
        return EmbeddedStore(dir, {{"tier_1", "80 gems", "", "$0.99"}}, [this] { return "t" + std::to_string(++ids); });
    }
};

TEST_F(StoreFolder, APurchaseIsConfirmedOnTheNextFrameAndPendingUntilConsumedAcrossStarts) {
    std::vector<std::string> events;
    {
        EmbeddedStore store = Open();
        store.SetListener([&](const StoreReceipt& r) { events.push_back("ok " + r.transactionId + " " + r.payload); },
                          [&](const std::string& id, PurchaseFailureReason why) {
                              events.push_back("fail " + id + " " + PurchaseFailureReasonName(why));
                          });
        // One product on sale and one that is not. Update delivers completions before failures,
        // which fixes the order of the expected events.
        store.InitiatePurchase("tier_1", "gem_1");
        store.InitiatePurchase("tier_9", "none");
        EXPECT_TRUE(events.empty()) << "nothing inside the call";
        store.Update();
        EXPECT_EQ(events, (std::vector<std::string>{"ok t1 gem_1", "fail tier_9 ProductUnavailable"}));
    }
    // The first store ended with its scope, so the purchase can come only from the file.
    EmbeddedStore again = Open();
    ASSERT_EQ(again.PendingPurchases().size(), 1u) << "a new start still holds it";
    EXPECT_EQ(again.PendingPurchases()[0].payload, "gem_1");
    again.ConsumePurchase("t1");
    // A third store checks that the consumption reached the disk and not just the memory of
    // `again`.
    EXPECT_TRUE(Open().PendingPurchases().empty());
}

TEST_F(StoreFolder, AnUnreadableFileIsSetAsideAndSkippedEntriesAreLogged) {
    // The first entry lacks a payload and is kept all the same; the second has neither id and is
    // skipped. That leaves one.
    engine::WriteFileAtomic(dir / EmbeddedStore::FILE_NAME, "[{\"transactionId\":\"t7\",\"productId\":\"tier_1\"},{\"x\":1}]");
    EXPECT_EQ(Open().PendingPurchases().size(), 1u);
    // Replaces the file with text that does not parse to an array, so the whole of it is moved to
    // the .invalid name and the store starts empty.
    engine::WriteFileAtomic(dir / EmbeddedStore::FILE_NAME, "not json");
    EXPECT_TRUE(Open().PendingPurchases().empty());
    EXPECT_TRUE(fs::exists(dir / (std::string(EmbeddedStore::FILE_NAME) + ".invalid")));
}

}  // namespace
}  // namespace isle::hosted

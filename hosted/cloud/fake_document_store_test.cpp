// The fake store keeps the contract, and answers as its script says.
#include "hosted/cloud/fake_document_store.h"

#include <gtest/gtest.h>

#include "hosted/cloud/document_store_contract.h"

namespace isle::hosted {
namespace {

// Runs the shared contract suite on the fake store, then tests what belongs to the fake alone: its
// script and a commit made to fault. FakeEnv returns one store for both players and every client
// index, so they all see the same documents, and a Frame is one Update of it.
class FakeEnv : public contract::DocumentStoreEnv {
public:
    IDocumentStore& Client(size_t) override { return store; }
    IDocumentStore& OtherClient() override { return store; }
    std::string UserId() override { return "player-one"; }
    std::string OtherUserId() override { return "player-two"; }
    void Frame() override { store.Update(); }
    FakeDocumentStore store;
};

using contract::DocumentStoreContract;
INSTANTIATE_TEST_SUITE_P(Fake, DocumentStoreContract,
                         ::testing::Values(contract::DocumentStoreKind{"fake", [] { return std::make_unique<FakeEnv>(); }}),
                         [](const auto& info) { return info.param.name; });

TEST(FakeDocumentStore, AnswersAsScripted) {
    FakeDocumentStore store;
    using K = FakeDocumentStore::Step::Kind;
    // The steps go to the four requests below in the order of the calls.
    store.script = {{K::Answer, 2, {}}, {K::Fault, 0, {"write failed", "disk full"}}, {K::Cancel, 0, {}}, {K::Hang, 0, {}}};
    auto late = store.Get("Main", "u");
    auto faulted = store.Get("Main", "u");
    auto cancelled = store.Get("Main", "u");
    auto hung = store.Get("Main", "u");
    store.Update();
    EXPECT_FALSE(late.Ended());
    // The fault arrives although the earlier request still waits: a delayed answer does not hold
    // up later ones.
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_EQ(faulted.Error().message, "write failed");
    EXPECT_EQ(faulted.Error().inner, "disk full");
    EXPECT_TRUE(cancelled.IsCanceled());
    store.Update();
    EXPECT_FALSE(late.Ended());
    // The third Update ends the delay of 2.
    store.Update();
    EXPECT_TRUE(late.IsCompleted());
    for (int i = 0; i < 10; ++i) store.Update();
    EXPECT_FALSE(hung.Ended());
    // The hung request counts too, since requests are logged before the script is read.
    EXPECT_EQ(store.requests.size(), 4u);
}

TEST(FakeDocumentStore, AFaultedCommitChangesNothing) {
    FakeDocumentStore store;
    WriteBatch b;
    b.Set("Main", "u", {{"data", "x"}});
    // The script must be set before Commit, which takes its step during the call.
    store.script = {{FakeDocumentStore::Step::Kind::Fault, 0, {"offline", ""}}};
    auto r = store.Commit(std::move(b));
    store.Update();
    EXPECT_TRUE(r.IsFaulted());
    EXPECT_FALSE(store.Peek("Main", "u").exists);
}

}  // namespace
}  // namespace isle::hosted

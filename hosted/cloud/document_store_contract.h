// What every document store keeps to, run on the fake, and through HTTP on each engine of isle-cloud.
// Include it in one test source of a test program and instantiate DocumentStoreContract there with the
// stores to check.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "hosted/cloud/document_store.h"
#include "hosted/cloud/document_store_env.h"

namespace isle::hosted::contract {

// Checks through IDocumentStore what the stores must have in common: atomic batches, transforms,
// version preconditions, queries and listeners. The test parameter makes an environment, which
// hands out the clients and the user id that names most documents. Answers arrive while frames
// run, so the tests wait with FramesUntil, directly or through Await, Commits and Read, which
// build on one another. A new test should wait the same way, since a result looked at straight
// after the call may still be pending.
class DocumentStoreContract : public ::testing::TestWithParam<DocumentStoreKind> {
protected:
    void SetUp() override {
        env_ = GetParam().make();
        // GTEST_SKIP returns from SetUp, so a null environment is not asked for its user id, and
        // the test body does not run.
        if (!env_) GTEST_SKIP() << GetParam().name << " is not at hand in this run";
        uid_ = env_->UserId();
    }
    IDocumentStore& Store() { return env_->Client(0); }

    // Frames until `done`, or false after `limit` of them (a loaded machine's disk flushes slowly).
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is checked before the deadline, so one that already holds costs no frame,
        // and one met by the last frame still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            env_->Frame();
            std::this_thread::yield();
        }
        return true;
    }
    // The result handed in shares its state with the store's copy, which is how the ending is seen
    // here. After a time-out the expectation fails and the result comes back still pending, so
    // IsCompleted is false for the caller.
    template <class T>
    CloudResult<T> Await(CloudResult<T> r) {
        EXPECT_TRUE(FramesUntil([&] { return r.Ended(); }));
        return r;
    }
    bool Commits(WriteBatch b) {
        // Await returns by value; binding it to a const reference keeps the result alive to the
        // end of the scope.
        const auto& r = Await(Store().Commit(std::move(b)));
        return r.IsCompleted();
    }
    DocumentSnapshot Read(const std::string& collection, const std::string& id) {
        auto r = Await(Store().Get(collection, id));
        // Only the request has to succeed: a missing document is a completed read with exists
        // false. After a fault the default snapshot is returned, which also looks missing, but the
        // test has then failed already.
        EXPECT_TRUE(r.IsCompleted()) << r.Error().message << ": " << r.Error().inner;
        return r.Result();
    }

    std::unique_ptr<DocumentStoreEnv> env_;
    std::string uid_;
};

inline CloudJson J(const char* text) { return CloudJson::parse(text); }

// Stores may keep a map's keys in an order of their own (PostgreSQL's JSONB does).
inline ::testing::AssertionResult Same(const CloudJson& got, const CloudJson& want) {
    // The == of ordered_json would not do, because it keeps an object as a list of pairs and so
    // compares the key order too.
    if (DeepEqual(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got.dump() << " is not " << want.dump();
}

TEST_P(DocumentStoreContract, ABatchWhoseUpdateMeetsAMissingDocumentChangesNothing) {
    WriteBatch first;
    first.Set("Follows", uid_, J(R"({"likes": 1})"));
    ASSERT_TRUE(Commits(std::move(first)));

    WriteBatch b;
    b.Merge("Follows", uid_, J(R"({"likes": 2})"), {FieldTransform::Union("likedUsers", J(R"(["x"])"))});
    b.Set("Map_3", uid_, J(R"({"data": "island"})"));
    // The failing write comes last, behind a merge and a set that would succeed alone. A store
    // that applied writes as it went would leave likes at 2, a likedUsers list or a Map_3 document
    // behind.
    b.Update("Map_4", uid_, J(R"({"data": "never"})"));
    const auto& r = Await(Store().Commit(std::move(b)));
    EXPECT_TRUE(r.IsFaulted());
    EXPECT_FALSE(r.Error().message.empty());

    const auto follows = Read("Follows", uid_);
    EXPECT_TRUE(Same(follows.fields, J(R"({"likes": 1})")));
    EXPECT_FALSE(Read("Map_3", uid_).exists);
    EXPECT_FALSE(Read("Map_4", uid_).exists);
}

TEST_P(DocumentStoreContract, SetMergeUpdateAndDelete) {
    WriteBatch merge;
    merge.Merge("Main", uid_, J(R"({"a": 1, "b": 2})"));
    ASSERT_TRUE(Commits(std::move(merge)));  // a merge creates
    WriteBatch more;
    more.Merge("Main", uid_, J(R"({"b": 3, "c": [1]})"));
    ASSERT_TRUE(Commits(std::move(more)));
    EXPECT_TRUE(Same(Read("Main", uid_).fields, J(R"({"a": 1, "b": 3, "c": [1]})")));

    WriteBatch update;
    update.Update("Main", uid_, J(R"({"a": "one"})"));
    ASSERT_TRUE(Commits(std::move(update)));
    EXPECT_TRUE(Same(Read("Main", uid_).fields, J(R"({"a": "one", "b": 3, "c": [1]})")));

    WriteBatch set;
    // 0.25 is exact in binary, so it can be compared with plain equality, and the time needs more
    // than 32 bits, so a store that narrows whole numbers fails.
    set.Set("Main", uid_, J(R"({"data": "{}", "randIndex": 0.25, "lastSaveTime": 1767225600123})"));
    ASSERT_TRUE(Commits(std::move(set)));
    const auto main = Read("Main", uid_);
    EXPECT_EQ(main.fields.size(), 3u);  // a set replaces the whole document
    EXPECT_EQ(main.GetDouble("randIndex"), 0.25);
    EXPECT_EQ(main.GetInt64("lastSaveTime"), 1767225600123);

    WriteBatch del;
    del.Delete("Main", uid_);
    del.Delete("Map_9", uid_);  // missing: counts as done
    ASSERT_TRUE(Commits(std::move(del)));
    EXPECT_FALSE(Read("Main", uid_).exists);
}

TEST_P(DocumentStoreContract, ArrayRemoveNeedsEveryKeyEqual) {
    WriteBatch set;
    set.Set("Follows", uid_, J(R"({"following": [
        {"userId": "a", "level": 1},
        {"userId": "b", "level": 2, "storyProgress": 16},
        "c", {"userId": "d", "level": 3}]})"));
    ASSERT_TRUE(Commits(std::move(set)));
    WriteBatch remove;
    // The empty field map changes nothing itself, which leaves the transform as the only change.
    // Three of the four operands match; the second does not, because the stored map also holds
    // storyProgress, so one element stays.
    remove.Update("Follows", uid_, CloudJson::object(),
                  {FieldTransform::Remove("following", J(R"([
                      {"level": 1, "userId": "a"},
                      {"userId": "b", "level": 2},
                      "c",
                      {"userId": "d", "level": 3.0}])"))});
    ASSERT_TRUE(Commits(std::move(remove)));
    // Key order does not matter, a missing key does, and numbers compare by value.
    EXPECT_TRUE(Same(Read("Follows", uid_).fields["following"], J(R"([{"userId": "b", "level": 2, "storyProgress": 16}])")));
}

TEST_P(DocumentStoreContract, Transforms) {
    WriteBatch set;
    set.Set("Follows", uid_, J(R"({
        "likedUsers": ["a"],
        "likes": 41,
        "score": 1.5,
        "follower": [{"userId": "me", "level": 1}, {"userId": "x"}, "me", {"userId": "me", "level": 7}],
        "recentLikes": [{"userId": "1"}, {"userId": "2"}, {"userId": "3"}, {"userId": "4"}, {"userId": "5"}]})"));
    ASSERT_TRUE(Commits(std::move(set)));
    WriteBatch b;
    // Each operand has an edge: "b" comes twice but is added once; newList and visits do not exist
    // yet and start from nothing; both maps of "me" go whatever their level, and so does the plain
    // text "me". The prepend makes six recent likes and keeps five, so the one with userId "5"
    // drops off the end.
    b.Update("Follows", uid_, CloudJson::object(),
             {FieldTransform::Union("likedUsers", J(R"(["a", "b", "b"])")),
              FieldTransform::Union("newList", J(R"([{"k": 1}])")),
              FieldTransform::Increment("likes", 1),
              FieldTransform::Increment("score", 0.25),
              FieldTransform::Increment("visits", 3),
              FieldTransform::RemoveMapsByKey("follower", "userId", "me"),
              FieldTransform::Prepend("recentLikes", J(R"({"userId": "new"})"), 5)});
    ASSERT_TRUE(Commits(std::move(b)));
    const auto doc = Read("Follows", uid_);
    EXPECT_TRUE(Same(doc.fields["likedUsers"], J(R"(["a", "b"])")));
    EXPECT_TRUE(Same(doc.fields["newList"], J(R"([{"k": 1}])")));
    // GetInt64 gives none for a float, so this also fails a store that turns 41 + 1 into 42.0.
    EXPECT_EQ(doc.GetInt64("likes"), 42);
    EXPECT_EQ(doc.GetDouble("score"), 1.75);
    EXPECT_EQ(doc.GetInt64("visits"), 3);
    EXPECT_TRUE(Same(doc.fields["follower"], J(R"([{"userId": "x"}])")));
    EXPECT_TRUE(Same(doc.fields["recentLikes"], J(R"([{"userId": "new"}, {"userId": "1"}, {"userId": "2"}, {"userId": "3"}, {"userId": "4"}])")));

    // Recent likes that are not a list of entries give way to the new one.
    WriteBatch odd;
    // One text among the entries is enough to spoil the list: the well-formed map with userId "2"
    // is dropped as well.
    odd.Set("Follows", uid_, J(R"({"recentLikes": ["1", {"userId": "2"}]})"));
    ASSERT_TRUE(Commits(std::move(odd)));
    WriteBatch prepend;
    prepend.Update("Follows", uid_, CloudJson::object(), {FieldTransform::Prepend("recentLikes", J(R"({"userId": "new"})"), 5)});
    ASSERT_TRUE(Commits(std::move(prepend)));
    EXPECT_TRUE(Same(Read("Follows", uid_).fields["recentLikes"], J(R"([{"userId": "new"}])")));

    // A removal alone makes no document.
    WriteBatch onMissing;
    // A merge with fields creates its document; this one has none, so the commit must complete and
    // still leave nothing behind.
    onMissing.Merge("Map_7", uid_, CloudJson::object(), {FieldTransform::Remove("tiles", J(R"([1])"))});
    ASSERT_TRUE(Commits(std::move(onMissing)));
    EXPECT_FALSE(Read("Map_7", uid_).exists);
}

TEST_P(DocumentStoreContract, VersionPreconditions) {
    WriteBatch create;
    create.Set("Main", uid_, J(R"({"n": 1})")).ifVersion = 0;  // only while missing
    ASSERT_TRUE(Commits(std::move(create)));
    const auto first = Read("Main", uid_);
    EXPECT_GT(first.version, 0);

    WriteBatch again;
    // The same precondition that let the first set through now fails, because the document exists
    // and its version is above 0.
    again.Set("Main", uid_, J(R"({"n": 99})")).ifVersion = 0;
    EXPECT_TRUE(Await(Store().Commit(std::move(again))).IsFaulted());

    WriteBatch next;
    next.Update("Main", uid_, J(R"({"n": 2})")).ifVersion = first.version;
    ASSERT_TRUE(Commits(std::move(next)));
    const auto second = Read("Main", uid_);
    // Only a rise is asked for, not a step of one, so stores may number their versions as they
    // like.
    EXPECT_GT(second.version, first.version);

    WriteBatch stale;
    stale.Update("Main", uid_, J(R"({"n": 3})")).ifVersion = first.version;
    // This write has no precondition of its own, so its absence afterwards shows that one stale
    // version stops the whole batch.
    stale.Set("Map_0", uid_, J(R"({"data": "x"})"));
    EXPECT_TRUE(Await(Store().Commit(std::move(stale))).IsFaulted());
    EXPECT_TRUE(Same(Read("Main", uid_).fields, J(R"({"n": 2})")));
    EXPECT_FALSE(Read("Map_0", uid_).exists);
}

TEST_P(DocumentStoreContract, QueryByEqualityWithALimit) {
    WriteBatch mine;
    mine.Set("Main", uid_, J(R"({"accountId": "QZ7K2M", "data": "mine"})"));
    ASSERT_TRUE(Commits(std::move(mine)));
    WriteBatch theirs;
    theirs.Set("Main", env_->OtherUserId(), J(R"({"accountId": "QZ7K2M", "data": "theirs"})"));
    ASSERT_TRUE(Await(env_->OtherClient().Commit(std::move(theirs))).IsCompleted());

    const auto& one = Await(Store().QueryEqual("Main", "accountId", "QZ7K2M", 1));
    ASSERT_TRUE(one.IsCompleted());
    ASSERT_EQ(one.Result().size(), 1u);
    // Two documents match and the limit is one. Either is a right answer, as the query promises no
    // order.
    EXPECT_TRUE(one.Result()[0].id == uid_ || one.Result()[0].id == env_->OtherUserId());
    const auto& all = Await(Store().QueryEqual("Main", "accountId", "QZ7K2M", 10));
    EXPECT_EQ(all.Result().size(), 2u);
    EXPECT_TRUE(Await(Store().QueryEqual("Main", "accountId", "NONE00", 10)).Result().empty());
}

TEST_P(DocumentStoreContract, ListenerSeesTheLatestNeverAnOlderOne) {
    std::vector<DocumentSnapshot> seen;
    // The callback writes to a local by reference, so `seen` has to outlive the listening.
    auto reg = Store().Listen("Follows", uid_, [&](const DocumentSnapshot& s) { seen.push_back(s); });
    ASSERT_TRUE(FramesUntil([&] { return !seen.empty(); }));
    EXPECT_FALSE(seen[0].exists);

    // The commits are sent without waiting for one another, so several may be under way at once.
    for (int i = 1; i <= 5; ++i) {
        WriteBatch b;
        b.Merge("Follows", uid_, CloudJson::object(), {FieldTransform::Increment("likes", 1)});
        Store().Commit(std::move(b));
    }
    // Waits for the final count and not for a number of snapshots, because close commits may
    // arrive as one. The versions must rise strictly, which rules out a repeated snapshot as well
    // as an older one.
    ASSERT_TRUE(FramesUntil([&] { return seen.back().GetInt64("likes") == 5; }));
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].version, seen[i - 1].version);

    // Another client's commit reaches it too; a stopped listener hears nothing more.
    WriteBatch other;
    other.Update("Follows", uid_, J(R"({"likes": 100})"));
    ASSERT_TRUE(Await(env_->Client(1).Commit(std::move(other))).IsCompleted());
    ASSERT_TRUE(FramesUntil([&] { return seen.back().GetInt64("likes") == 100; }));
    reg.Stop();
    const size_t count = seen.size();
    WriteBatch after;
    after.Update("Follows", uid_, J(R"({"likes": 101})"));
    ASSERT_TRUE(Commits(std::move(after)));
    // The commit has already been answered; the extra frames give a delivery that comes late the
    // chance to show up in the count.
    for (int i = 0; i < 20; ++i) env_->Frame();
    EXPECT_EQ(seen.size(), count);
}

TEST_P(DocumentStoreContract, EightClientsIncrementExactly) {
    constexpr int EACH = 1000;
    int completed = 0, failed = 0;
    // Each client keeps one commit in flight, so the clients' commits interleave.
    std::vector<int> left(DocumentStoreEnv::CLIENTS, EACH);
    // Sends one commit for client c and, when that ends, calls itself for the next. It captures
    // itself and the counters by reference, so they must live until the last answer. A store that
    // answers inside Commit makes it recurse, since OnEnded then runs the callback at once.
    std::function<void(size_t)> next = [&](size_t c) {
        // Tested before it is lowered: a client starting at 1000 passes for 1000 down to 1 and
        // stops at 0, which makes exactly EACH commits.
        if (left[c]-- <= 0) return;
        WriteBatch b;
        b.Merge("Follows", uid_, CloudJson::object(), {FieldTransform::Increment("likes", 1)});
        auto r = env_->Client(c).Commit(std::move(b));
        // The callback holds r, and r's state holds the callback, until the result ends; Finish
        // moves the callbacks out of the state, which breaks the ring.
        r.OnEnded([&, r, c] {
            (r.IsCompleted() ? completed : failed)++;
            next(c);
        });
    };
    for (size_t c = 0; c < DocumentStoreEnv::CLIENTS; ++c) next(c);
    // Failures count towards the end too, so a failed commit is reported by the check below
    // instead of as a time-out. The literal 8 has to agree with CLIENTS, or the total is never met
    // exactly.
    ASSERT_TRUE(FramesUntil([&] { return completed + failed == EACH * 8; }, std::chrono::seconds(250)));
    EXPECT_EQ(failed, 0);
    // An increment lost to a concurrent one would leave fewer than 8000, even with every commit
    // reported as completed.
    EXPECT_EQ(Read("Follows", uid_).GetInt64("likes"), EACH * 8);
}

TEST_P(DocumentStoreContract, AWriteIsAnsweredWhileSixtyFourListenersWait) {
    std::vector<ListenerRegistration> regs;
    // -1 marks a listener that has heard nothing. The first snapshot of a missing document carries
    // version 0, so 0 already counts as heard.
    std::vector<int64_t> latest(64, -1);
    for (int i = 0; i < 64; ++i) {
        // The listeners are dealt out to the clients in turn. The callback copies i, which changes
        // with the loop, but refers to `latest`, whose size is fixed beforehand.
        regs.push_back(env_->Client(i % DocumentStoreEnv::CLIENTS)
                           .Listen("Map_" + std::to_string(i), uid_,
                                   [&latest, i](const DocumentSnapshot& s) { latest[i] = s.version; }));
    }
    ASSERT_TRUE(FramesUntil([&] { return std::count(latest.begin(), latest.end(), -1) == 0; }));
    WriteBatch b;
    // No listener follows this document, so the write tests only that waiting listeners do not
    // hold up an answer. The Map_63 write then goes to a document that the last listener does
    // follow.
    b.Set("Main", uid_, J(R"({"data": "answered"})"));
    EXPECT_TRUE(Commits(std::move(b)));
    WriteBatch island;
    island.Set("Map_63", uid_, J(R"({"data": "island"})"));
    EXPECT_TRUE(Commits(std::move(island)));
    // A version above 0 can only come from a snapshot taken after the commit, as the first one
    // reported a document never written.
    EXPECT_TRUE(FramesUntil([&] { return latest[63] > 0; }));
    for (auto& r : regs) r.Stop();
}

}  // namespace isle::hosted::contract

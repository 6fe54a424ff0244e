// isle-cloud as a server: listeners parked without workers and answered in time, slow and idle clients,
// a restart on the same file, the default friend's seed and the random player.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "backend/cloud/cloud_test_support.h"

namespace isle::backend::cloud {
namespace {

using testing::Await;
using testing::CloudPlayer;

// A client that connects and sends what it is told, then nothing more.
class RawClient {
public:
    // Connects at once. A failed socket or connect doesn't throw but leaves connected_ false,
    // which the first Send then reports.
    explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would hold the same descriptor, and both destructors would close it.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    // A send cut short counts as a failure. MSG_NOSIGNAL turns a write to a connection the server
    // has closed into an error return; the default SIGPIPE would end the whole test program.
    bool Send(const std::string& bytes) {
        return connected_ && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    int fd_;
    bool connected_ = false;
};

class CloudServerTest : public ::testing::Test {
protected:
    // The path and the clock are set here whatever the caller passed, so a second Start in a test
    // opens the same database file and goes on from the same time. The ASSERT leaves only this
    // helper, not the test that called it.
    void Start(CloudOptions options = {}) {
        options.databasePath = (folder.path() / "cloud.db").string();
        options.clockUnixMs = clock.Source();
        server = std::make_unique<CloudServer>(options);
        ASSERT_TRUE(server->Start());
    }
    // Needs a started server, because the player is given its Root() here. The reference stays
    // valid when more players are added, since the vector holds pointers, and a test can find a
    // player again by its order of creation.
    CloudPlayer& Player(const std::string& account) {
        std::filesystem::create_directories(folder.path() / account);
        players.push_back(std::make_unique<CloudPlayer>(http, server->Root(), folder.path() / account, clock, account));
        return *players.back();
    }
    // Commits a batch of one write and drains the queue until it has ended; a refusal by the
    // server gives false.
    bool Set(CloudPlayer& p, const std::string& collection, const std::string& id, const hosted::CloudJson& fields) {
        hosted::WriteBatch b;
        b.Set(collection, id, fields);
        return Await(queue, p.store.Commit(std::move(b))).IsCompleted();
    }

    // Members are destroyed from last to first: the players go before the HTTP client and the
    // queue they use, and the server goes before the folder with its database is removed.
    testing::TempFolder folder;
    testing::TestClock clock;
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    std::unique_ptr<CloudServer> server;
    std::vector<std::unique_ptr<CloudPlayer>> players;
};

TEST_F(CloudServerTest, AListenerIsAnsweredAfterItsWaitWithWhatStands) {
    CloudOptions options;
    options.connections.workers = 1;  // a parked listener holding the worker would stop the next request
    Start(options);
    auto& ana = Player("ana");
    const std::string uid = testing::SignIn(queue, ana);
    ASSERT_TRUE(Set(ana, "Follows", uid, {{"likes", 1}}));
    // The version that stands now is passed as `after`, so the request finds nothing newer and has
    // to wait.
    const int64_t version = server->Database().Read({"Follows", uid}).version;

    httplib::Client poller("127.0.0.1", server->port());
    poller.set_read_timeout(60, 0);
    std::optional<httplib::Result> answer;
    // The blocking Get runs on its own thread, so this one can drain the queue. `answer` is
    // written there and read here only after the join.
    std::thread t([&] { answer.emplace(poller.Get(("/v1/listen/Follows/" + uid + "?after=" + std::to_string(version)).c_str())); });
    // The clock may move only once the listener is parked; a listener that arrived after the jump
    // would begin its wait at the later time.
    ASSERT_TRUE(testing::DrainUntil(queue, [&] { return server->WaitingListeners() == 1; }));
    // The one worker is free for other requests while the listener waits.
    EXPECT_TRUE(Await(queue, ana.store.Get("Main", uid)).IsCompleted());
    // Moves the shared test clock by 25 seconds at once, which must be enough to end the
    // listener's wait.
    clock.Advance(25'000);
    t.join();
    // The first check is that the thread stored a result, the second that this result holds a
    // response and not a connection error.
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->status, 200);
    EXPECT_EQ(Json::parse((*answer)->body)["version"], version);
    EXPECT_EQ(server->WaitingListeners(), 0u);
}

TEST_F(CloudServerTest, SlowAndIdleClientsStopNeitherAListenerNorAWrite) {
    CloudOptions options;
    // Two workers face more than a thousand open connections: if an unfinished request kept a
    // worker, the two slow clients below would use up both and the write at the end would stall.
    options.connections.workers = 2;
    options.connections.idleTimeoutMs = 60'000;
    options.connections.headTimeoutMs = 60'000;
    Start(options);
    auto& ana = Player("ana");
    auto& ben = Player("ben");
    const std::string uid = testing::SignIn(queue, ana);
    ASSERT_FALSE(testing::SignIn(queue, ben).empty());

    std::vector<int64_t> seen;
    auto listener = ben.store.Listen("Follows", uid, [&](const hosted::DocumentSnapshot& s) { seen.push_back(s.version); });
    // Waiting for the first snapshot before the write makes the write's own snapshot the second
    // one, which the count at the end relies on.
    ASSERT_TRUE(testing::DrainUntil(queue, [&] { return !seen.empty(); }));

    // Held by pointer because a RawClient can be neither copied nor moved. The connections stay
    // open until the test returns.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 1024; ++i) idle.push_back(std::make_unique<RawClient>(server->port()));
    RawClient headNeverFinished(server->port());
    // Stops in the middle of a header name, so the blank line that ends a request head never
    // comes.
    ASSERT_TRUE(headNeverFinished.Send("POST /v1/commit HTTP/1.1\r\nHost: x\r\nContent-Le"));
    RawClient bodyByTheByte(server->port());
    // Here the head is complete and promises 5000 bytes, but with the 20 single bytes sent next
    // only 21 arrive.
    ASSERT_TRUE(bodyByTheByte.Send("POST /v1/commit HTTP/1.1\r\nContent-Length: 5000\r\n\r\n{"));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(bodyByTheByte.Send("\""));

    ASSERT_TRUE(Set(ana, "Follows", uid, {{"likes", 7}}));
    ASSERT_TRUE(testing::DrainUntil(queue, [&] { return seen.size() == 2; }));
    EXPECT_GT(seen[1], seen[0]);
    listener.Stop();
}

TEST_F(CloudServerTest, ARestartKeepsDocumentsAndSignIns) {
    Start();
    auto& ana = Player("ana");
    const std::string uid = testing::SignIn(queue, ana);
    ASSERT_TRUE(Set(ana, "Main", uid, {{"data", "{\"level\": 4}"}}));
    // Issued by the first server and shown to the second, so the 200 below means that the sign-in
    // was read back from the database file.
    const std::string token = Await(queue, ana.auth.GetIdToken()).Result();
    // Start builds the new server before the assignment drops the old one; without this reset both
    // would have the same file open for a moment.
    server.reset();
    Start();
    // A plain client on the new server's port, because ana's player still has the root address of
    // the server that is gone.
    httplib::Client c("127.0.0.1", server->port());
    auto r = c.Get(("/v1/documents/Main/" + uid).c_str(), {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(Json::parse(r->body)["fields"]["data"], "{\"level\": 4}");
}

TEST_F(CloudServerTest, TheDefaultFriendIsSeededWhenMissing) {
    const auto seeds = folder.path() / "seeds";
    std::filesystem::create_directories(seeds);
    // The file's name gives the collection, and friendId gives the document's id.
    std::ofstream(seeds / "Main.json") << R"({"data": {"username": "Reze", "level": 99}, "accountId": "REZE00"})";
    std::ofstream(seeds / "Map_0.json") << R"({"data": {"id": 0}})";
    std::ofstream(seeds / "Follows.json") << R"({"likes": 0, "follower": [], "following": []})";
    CloudOptions options;
    options.friendId = "isle_default_friend";
    options.seedFolder = seeds.string();
    Start(options);
    const StoredDoc main = server->Database().Read({"Main", "isle_default_friend"});
    ASSERT_TRUE(main.exists);
    EXPECT_TRUE(main.fields["data"].is_string());  // a save is a JSON text in its document
    EXPECT_EQ(Json::parse(main.fields["data"].get<std::string>())["username"], "Reze");
    EXPECT_TRUE(server->Database().Read({"Map_0", "isle_default_friend"}).exists);

    // A friend's document that changed is not seeded over at the next start.
    server->Database().Commit({{"Follows", "isle_default_friend"}}, [](const std::vector<StoredDoc>&, int64_t v) {
        return std::vector<std::optional<StoredDoc>>{StoredDoc{true, v, Json{{"likes", 12}}}};
    });
    server.reset();
    Start(options);
    EXPECT_EQ(server->Database().Read({"Follows", "isle_default_friend"}).fields["likes"], 12);

    // The broken seed is tried on a new database, where Map_0 is missing and has to be seeded. The
    // server is built by hand because the fixture's Start would put the path back to cloud.db and
    // assert success.
    std::ofstream(seeds / "Map_0.json") << "not json";
    server.reset();
    options.databasePath = (folder.path() / "other.db").string();
    server = std::make_unique<CloudServer>(options);
    EXPECT_FALSE(server->Start());
}

TEST_F(CloudServerTest, TheRandomPlayerIsNeitherTheExcludedOneNorTheAsker) {
    Start();
    std::vector<std::string> uids;
    // The order fixes the indexes used below: 0 is ana, 1 is ben and 2 is cai.
    for (const char* name : {"ana", "ben", "cai"}) {
        auto& p = Player(name);
        uids.push_back(testing::SignIn(queue, p));
        ASSERT_TRUE(Set(p, "Main", uids.back(),
                        {{"data", Json{{"username", name}, {"level", 3}, {"avatarId", "4"}}.dump()}}));
    }
    const std::string benToken = Await(queue, players[1]->auth.GetIdToken()).Result();
    httplib::Client c("127.0.0.1", server->port());
    // Any failure gives a null Json, on which the callers' typed get throws, so a failed request
    // can't pass for an answer.
    auto draw = [&](const std::string& token, const std::string& exclude) {
        // The body's userId names ana: only the token says who asks.
        Json body = {{"userId", uids[0]}, {"timestamp", "2026-01-01 00:00:00"}, {"excludeUserId", exclude}};
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto r = c.Post("/v1/random-player", headers, body.dump(), "application/json");
        return r && r->status == 200 ? Json::parse(r->body) : Json();
    };
    // One draw could be right by luck. With two candidates and even odds, a wrong one would stay
    // hidden through 40 draws once in 2^40 runs.
    for (int i = 0; i < 40; ++i) {
        Json a = draw(benToken, uids[2]);
        ASSERT_TRUE(a["success"].get<bool>());
        EXPECT_EQ(a["userId"], uids[0]);  // ben asks and cai is excluded
        EXPECT_EQ(a["username"], "ana");
        EXPECT_EQ(a["level"], 3);
        EXPECT_EQ(a["avatarId"], "4");
    }
    std::set<std::string> signedOut;
    // Without a token there is no asker to leave out, so excluding ana leaves ben and cai, and
    // both must turn up.
    for (int i = 0; i < 40; ++i) signedOut.insert(draw("", uids[0])["userId"].get<std::string>());
    EXPECT_EQ(signedOut, (std::set<std::string>{uids[1], uids[2]}));
    // Nobody else left to draw.
    const std::string anaToken = Await(queue, players[0]->auth.GetIdToken()).Result();
    // Cai's own client deletes the document, since the rules let no other player do it. With ben
    // excluded and ana asking, no candidate remains, and the answer is still a 200 with success
    // false.
    hosted::WriteBatch b;
    b.Delete("Main", uids[2]);
    ASSERT_TRUE(Await(queue, players[2]->store.Commit(std::move(b))).IsCompleted());
    Json none = draw(anaToken, uids[1]);
    EXPECT_FALSE(none["success"].get<bool>());
    EXPECT_FALSE(none["message"].get<std::string>().empty());
}

}  // namespace
}  // namespace isle::backend::cloud

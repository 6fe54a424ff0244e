// The back-end substitute over real loopback HTTP: open and guarded endpoints, tokens, garbage bodies,
// maintenance, injected faults, token lifetimes and connections that hold workers.
#include <gtest/gtest.h>

#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/bounded_json.h"
#include "backend/backend_server.h"
#include "engine/log.h"
#include "sdk/core/date_time.h"
#include "sdk/core/error_message.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"

namespace isle::backend {
namespace {

sdk::LoginInfo Device(const std::string& deviceId) {
    sdk::LoginInfo info;
    info.appId = "isle";
    info.deviceId = deviceId;
    info.version = "1.0";
    info.os = 1;
    return info;
}

sdk::ErrorMessage ReadError(const httplib::Result& r) {
    return engine::ParseJsonText(r->body).get<sdk::ErrorMessage>();
}

class BackendServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.clockUnixMs = [this] { return nowMs.load(); };
        options.logBatchSize = 25;
        options.testerDeviceIds = {"tester"};
    }
    void StartServer() {
        server = std::make_unique<BackendServer>(options);
        ASSERT_TRUE(server->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(5, 0);
    }
    sdk::LoginResponse Login(const std::string& deviceId) {
        auto r = client->Post(BackendServer::LOGIN_MSGPACK_PATH, Device(deviceId).ToMessagePack(),
                              "application/x-msgpack");
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        auto answer = sdk::LoginResponse::FromMessagePack(r->body);
        EXPECT_TRUE(answer);
        return answer.value_or(sdk::LoginResponse{});
    }
    httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

    // Status of a request that needs a token on a path that exists nowhere: 404 once the token passes.
    int GuardedStatus(const std::string& token) {
        auto r = client->Get("/api/unknown", Bearer(token));
        return r ? r->status : -1;
    }

    std::atomic<int64_t> nowMs{1'704'067'200'000};  // 2024-01-01 00:00:00, read by the server's workers
    BackendOptions options;
    std::unique_ptr<BackendServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(BackendServerTest, ConfigTimeAndLoginAnswerWithoutAToken) {
    sdk::DomainConfig domains;
    domains.sso = "http://127.0.0.1:1";
    options.config.environment = sdk::Environment::Development;
    options.config.domains = domains;
    StartServer();

    auto cfg = client->Get("/api/config?appId=isle&deviceId=d%201&platform=1");
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->status, 200);
    auto config = engine::ParseJsonText(cfg->body).get<sdk::ConfigResponse>();
    EXPECT_EQ(config.environment, sdk::Environment::Development);
    EXPECT_EQ(config.domains->sso, "http://127.0.0.1:1");
    EXPECT_EQ(server->Requests().front().query.find("deviceId=d 1") != std::string::npos, true);

    auto time = client->Get(BackendServer::TIME_PATH);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    EXPECT_EQ(time->body, std::to_string(sdk::DateTime::FromUnixMilliseconds(1'704'067'200'000).ticks));

    sdk::LoginResponse first = Login("d1");
    // "<user>.<secret>": 32 random bytes as hex after the user's id.
    ASSERT_EQ(first.accessToken.size(), first.userId.size() + 1 + 64);
    EXPECT_EQ(first.accessToken.rfind(first.userId + ".", 0), 0u);
    EXPECT_EQ(first.accessToken.find_first_not_of("0123456789abcdef", first.userId.size() + 1), std::string::npos);
    EXPECT_EQ(first.utcTime, 638'396'640'000'000'000);
    EXPECT_EQ(first.logBatchSize, 25);
    EXPECT_TRUE(first.isNew);
    EXPECT_FALSE(first.isTest);
    EXPECT_GT(first.createdAt, 0);

    sdk::LoginResponse again = Login("d1");
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(again.userId, first.userId);
    EXPECT_NE(again.accessToken, first.accessToken);
    EXPECT_TRUE(Login("tester").isTest);

    // The JSON login twin.
    nlohmann::ordered_json body = Device("d2");
    auto js = client->Post(BackendServer::LOGIN_JSON_PATH, body.dump(), "application/json");
    ASSERT_TRUE(js);
    EXPECT_EQ(js->status, 200);
    EXPECT_FALSE(engine::ParseJsonText(js->body).get<sdk::LoginResponse>().accessToken.empty());
}

TEST_F(BackendServerTest, GuardedEndpointsWantAKnownToken) {
    StartServer();
    const std::string page = std::string("\x91\x92\xa1x\x90", 5);  // one event "x" without parameters
    struct Case {
        const char* name;
        httplib::Headers headers;
    } refused[] = {
        {"no token", {}},
        {"unknown token", Bearer("0123")},
        {"not bearer", {{"Authorization", "Basic abc"}}},
        {"empty bearer", {{"Authorization", "Bearer "}}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        for (const char* path : {BackendServer::EVENTS_MSGPACK_PATH, "/api/user/get", "/nothing/here"}) {
            auto r = client->Post(path, c.headers, page, "application/x-msgpack");
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 401);
            EXPECT_EQ(ReadError(r), (sdk::ErrorMessage{401, "Unauthorized"}));
        }
        auto g = client->Get("/api/mail/get", c.headers);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->status, 401);
    }

    const sdk::LoginResponse first = Login("d1");
    const std::string token = first.accessToken;
    // A token names its user before its secret: neither part passes alone or with another's.
    const sdk::LoginResponse second = Login("d2");
    ASSERT_EQ(token.rfind(first.userId + ".", 0), 0u);
    const std::string secret = token.substr(first.userId.size() + 1);
    const std::string otherSecret = second.accessToken.substr(second.userId.size() + 1);
    const struct {
        const char* name;
        std::string token;
    } forged[] = {
        {"another user's name", second.userId + "." + secret},
        {"another user's secret", first.userId + "." + otherSecret},
        {"the name alone", first.userId + "."},
        {"the secret alone", secret},
        {"no name", "." + secret},
        {"a secret one longer", token + "0"},
        {"a name one shorter", token.substr(1)},
    };
    for (const auto& f : forged) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(GuardedStatus(f.token), 401);
    }
    EXPECT_EQ(GuardedStatus(second.accessToken), 404);

    auto ok = client->Post(BackendServer::EVENTS_MSGPACK_PATH, Bearer(token), page, "application/x-msgpack");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, "1");
    auto json = client->Post(BackendServer::EVENTS_JSON_PATH, Bearer(token),
                             R"([{"eventName":"a","parameters":{}},{"eventName":"b","parameters":{"k":"v"}}])",
                             "application/json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 200);
    auto pages = server->Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].body, page);
    EXPECT_EQ(pages[0].eventCount, 1);
    EXPECT_EQ(pages[1].eventCount, 2);

    auto missing = client->Get("/api/unknown", Bearer(token));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    server->RevokeAllTokens();
    auto revoked = client->Post(BackendServer::EVENTS_MSGPACK_PATH, Bearer(token), page, "application/x-msgpack");
    ASSERT_TRUE(revoked);
    EXPECT_EQ(revoked->status, 401);
}

TEST_F(BackendServerTest, GarbageBodiesAre400AndTheServerKeepsServing) {
    StartServer();
    std::string token = Login("d1").accessToken;
    engine::LogCapture capture;
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        const char* type;
    } cases[] = {
        {"login: not msgpack", BackendServer::LOGIN_MSGPACK_PATH, "hello", "application/x-msgpack"},
        {"login: empty", BackendServer::LOGIN_MSGPACK_PATH, "", "application/x-msgpack"},
        {"login: forged array", BackendServer::LOGIN_MSGPACK_PATH, std::string("\xdd\xff\xff\xff\xff", 5),
         "application/x-msgpack"},
        {"login: wrong types", BackendServer::LOGIN_MSGPACK_PATH, std::string("\x93\x01\x02\x03", 4),
         "application/x-msgpack"},
        {"login: invalid record", BackendServer::LOGIN_MSGPACK_PATH, sdk::LoginInfo{}.ToMessagePack(),
         "application/x-msgpack"},
        {"login json: broken", BackendServer::LOGIN_JSON_PATH, "{\"appId\":", "application/json"},
        {"login json: array", BackendServer::LOGIN_JSON_PATH, "[1]", "application/json"},
        {"login json: wrong type", BackendServer::LOGIN_JSON_PATH, R"({"appId":5})", "application/json"},
        {"events: not an array", BackendServer::EVENTS_MSGPACK_PATH, std::string("\xa1x", 2),
         "application/x-msgpack"},
        {"events: bad element", BackendServer::EVENTS_MSGPACK_PATH, std::string("\x91\x05", 2),
         "application/x-msgpack"},
        {"events json: garbage", BackendServer::EVENTS_JSON_PATH, "\xff\xfe{", "application/json"},
        {"events json: not events", BackendServer::EVENTS_JSON_PATH, "[1,2]", "application/json"},
        {"events: name not text", BackendServer::EVENTS_MSGPACK_PATH, std::string("\x91\x92\x01\x02", 4),
         "application/x-msgpack"},
        {"events: parameters not a list", BackendServer::EVENTS_MSGPACK_PATH,
         std::string("\x91\x92\xa1""e\xa8notalist", 13), "application/x-msgpack"},
        {"events: parameter not a pair", BackendServer::EVENTS_MSGPACK_PATH,
         std::string("\x92\x92\xa1x\x90\x92\xa1y\x91\x07", 10), "application/x-msgpack"},
        {"events json: name not text", BackendServer::EVENTS_JSON_PATH, R"([{"eventName":5,"parameters":{}}])",
         "application/json"},
        {"events json: parameters a list", BackendServer::EVENTS_JSON_PATH,
         R"([{"eventName":"e","parameters":[1]}])", "application/json"},
        {"events json: value not text", BackendServer::EVENTS_JSON_PATH,
         R"([{"eventName":"e","parameters":{"k":1}}])", "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = client->Post(c.path, Bearer(token), c.body, c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_EQ(ReadError(r).StatusCode, 400);
    }
    EXPECT_TRUE(server->Pages().empty());
    EXPECT_EQ(capture.Count("event page refused: "), 10u);
    EXPECT_FALSE(Login("d2").accessToken.empty());
}

TEST_F(BackendServerTest, ALoggedValueStaysOnOneLine) {
    StartServer();
    std::string token = Login("d1").accessToken;
    engine::LogCapture capture;
    auto r = client->Get(std::string(AnalyticsStore::SESSION_TIME_PATH) +
                             "?duration=1%0D%0AAnalyticsStore:%20forged%5C&isFirstSessionTime=%C2%85True",
                         Bearer(token));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "AnalyticsStore: session time refused: duration '1\\r\\nAnalyticsStore: forged\\\\', first "
              "'\\xc2\\x85True'");
}

TEST_F(BackendServerTest, TokensLiveTheirLifetimeAndOnlyTheDevicesLatestLogin) {
    const int64_t start = nowMs.load();
    struct Case {
        const char* name;
        int64_t lifetimeSeconds;
        int64_t effectiveSeconds;
    } cases[] = {
        {"an hour", 3600, 3600},
        {"by default a day", BackendOptions{}.tokenLifetimeSeconds, 86'400},
        {"not positive: a day", 0, 86'400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nowMs = start;
        options.tokenLifetimeSeconds = c.lifetimeSeconds;
        engine::LogCapture capture;
        StartServer();
        EXPECT_EQ(capture.Count("token lifetime 0 s is not positive"), c.lifetimeSeconds > 0 ? 0u : 1u);
        const std::string first = Login("d1").accessToken;
        const std::string other = Login("d2").accessToken;
        nowMs += (c.effectiveSeconds - 1) * 1000;
        EXPECT_EQ(GuardedStatus(first), 404);
        const std::string second = Login("d1").accessToken;
        EXPECT_EQ(GuardedStatus(first), 401);  // replaced by the device's new login
        EXPECT_EQ(GuardedStatus(second), 404);
        EXPECT_EQ(GuardedStatus(other), 404);  // another device keeps its own
        nowMs += 1000;
        EXPECT_EQ(GuardedStatus(other), 401);  // its lifetime is over
        EXPECT_EQ(GuardedStatus(second), 404);
        server.reset();
    }
}

// A raw loopback connection that sends what it is given and nothing more.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True once the server has closed the connection, waiting at most `limitMs`; answers are read past.
    bool ClosedByServerWithin(int limitMs) {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
        char buffer[512];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
        }
    }
    // What the server sends until it closes, within `limitMs`.
    std::string ReadUntilClosed(int limitMs) {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
        std::string got;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return got + "(still open)";
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return got;
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    // Sends `total` bytes of chunked body in chunks until the server answers; false if it never does.
    bool SendChunkedUntilAnswered(size_t total) {
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
        for (size_t sent = 0; sent < total; sent += 0x10000) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) return true;
            if (!Send(chunk)) return true;  // closed by the server
        }
        return Send("0\r\n\r\n");
    }

private:
    int fd_;
    bool connected_ = false;
};

TEST_F(BackendServerTest, IdleConnectionsDoNotStarveAValidRequest) {
    options.connections.idleTimeoutMs = 30'000;  // longer than the test: only room in the pool lets the request through
    StartServer();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(idle.back()->connected());
        if (i % 2 == 1) {
            ASSERT_TRUE(idle.back()->Send("GET /api/time/utctime HTTP/1.1\r\nHo"));  // a trickle, stopped
        }
    }
    auto r = client->Get(BackendServer::TIME_PATH);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(BackendServerTest, AtTheConnectionLimitTheLongestIdleMakesRoom) {
    options.connections.idleTimeoutMs = 30'000;
    options.connections.maxConnections = 8;
    StartServer();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(idle.back()->Send("GET /api/time/utctime HTTP/1.1\r\n\r\n"));  // answered, then idle
        ASSERT_FALSE(idle.back()->ClosedByServerWithin(100));
    }
    std::vector<std::unique_ptr<httplib::Client>> kept;  // three more connections, kept open
    for (int i = 0; i < 3; ++i) {
        kept.push_back(std::make_unique<httplib::Client>("127.0.0.1", server->port()));
        kept.back()->set_keep_alive(true);
        auto r = kept.back()->Get(BackendServer::TIME_PATH);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    // The three longest idle went, the others are still open.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(idle[i]->ClosedByServerWithin(i < 3 ? 1000 : 50), i < 3) << i;
}

TEST_F(BackendServerTest, ConnectionsCloseWhenQuietOrAfterTheirRequests) {
    options.connections.idleTimeoutMs = 200;
    options.connections.maxRequestsPerConnection = 2;
    StartServer();
    RawConnection silent(server->port());
    RawConnection stalled(server->port());
    ASSERT_TRUE(silent.connected());
    ASSERT_TRUE(stalled.connected());
    RawConnection slowBody(server->port());
    ASSERT_TRUE(stalled.Send("GET /api/time/utctime HTTP/1.1\r\nHo"));
    ASSERT_TRUE(slowBody.Send("POST /api/auth/login HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{"));
    // All well before the 5 s a connection could sit between bytes before.
    EXPECT_TRUE(stalled.ClosedByServerWithin(3000));
    EXPECT_TRUE(silent.ClosedByServerWithin(3000));
    EXPECT_TRUE(slowBody.ClosedByServerWithin(3000));

    client->set_keep_alive(true);
    std::vector<std::string> connection;
    for (int i = 0; i < 3; ++i) {
        auto r = client->Get(BackendServer::TIME_PATH);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        connection.push_back(r->get_header_value("Connection"));
    }
    EXPECT_EQ(connection, (std::vector<std::string>{"", "close", ""}));  // the third on a new connection
}

TEST_F(BackendServerTest, RequestsThatCannotBeFramedAreRefusedAndTheConnectionCloses) {
    StartServer();
    engine::LogCapture capture;
    const std::string login = Device("d1").ToMessagePack();
    struct Case {
        const char* name;
        std::string request;
        const char* answer;  // the status line the server gives before it closes
    } cases[] = {
        {"not a request line", "HELLO\r\n\r\n", "HTTP/1.1 400 "},
        {"lower-case method", "get /api/time/utctime HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"unknown version", "GET /api/time/utctime HTTP/2.0\r\n\r\n", "HTTP/1.1 400 "},
        {"header without a colon", "GET /api/time/utctime HTTP/1.1\r\nHost\r\n\r\n", "HTTP/1.1 400 "},
        {"both framings", "POST /api/auth/login HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 400 "},
        {"two lengths", "POST /api/auth/login HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         "HTTP/1.1 400 "},
        {"gzip framing", "POST /api/auth/login HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "HTTP/1.1 400 "},
        {"bad chunk size", "POST /api/auth/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "HTTP/1.1 400 "},
        {"length over the limit", "POST /api/auth/login HTTP/1.1\r\nContent-Length: 8388609\r\n\r\n", "HTTP/1.1 413 "},
        {"one chunk over the limit",
         "POST /api/auth/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n800001\r\n", "HTTP/1.1 413 "},
        {"head over 16 KB", "GET /api/time/utctime HTTP/1.1\r\nX: " + std::string(17'000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection raw(server->port());
        ASSERT_TRUE(raw.Send(c.request));
        const std::string got = raw.ReadUntilClosed(3000);
        EXPECT_EQ(got.rfind(c.answer, 0), 0u) << got.substr(0, 200);
        EXPECT_NE(got.find("Connection: close"), std::string::npos);
    }
    EXPECT_EQ(capture.Count("HttpListener: request refused with "), std::size(cases));

    // A chunked login, and two requests sent at once on one connection, are all served in order.
    RawConnection raw(server->port());
    std::string chunked = "POST /api/auth/sdk/login HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t at = 0; at < login.size(); at += 5) {
        const std::string part = login.substr(at, 5);
        char size[8];
        std::snprintf(size, sizeof size, "%zx", part.size());
        chunked += std::string(size) + ";ext=1\r\n" + part + "\r\n";
    }
    chunked += "0\r\nTrailer: x\r\n\r\n";
    ASSERT_TRUE(raw.Send(chunked + "GET /api/time/utctime HTTP/1.1\r\nConnection: close\r\n\r\n"));
    const std::string got = raw.ReadUntilClosed(3000);
    EXPECT_EQ(got.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << got.substr(0, 200);
    EXPECT_NE(got.find("HTTP/1.1 200 OK\r\n", 10), std::string::npos) << got;
    EXPECT_EQ(server->RequestCount(BackendServer::LOGIN_MSGPACK_PATH), 1u);
}

TEST_F(BackendServerTest, AChunkedBodyIsCutOffAtTheLimitAndNothingIsStored) {
    StartServer();
    const std::string token = Login("d1").accessToken;
    for (size_t total : {size_t{9} << 20, size_t{16} << 20}) {
        SCOPED_TRACE(total);
        RawConnection raw(server->port());
        ASSERT_TRUE(raw.Send(std::string("POST ") + BackendServer::EVENTS_JSON_PATH +
                             " HTTP/1.1\r\nAuthorization: Bearer " + token +
                             "\r\nTransfer-Encoding: chunked\r\nContent-Type: application/json\r\n\r\n"));
        ASSERT_TRUE(raw.SendChunkedUntilAnswered(total));
        const std::string got = raw.ReadUntilClosed(5000);
        EXPECT_EQ(got.rfind("HTTP/1.1 413 ", 0), 0u) << got.substr(0, 200);
    }
    EXPECT_TRUE(server->Pages().empty());
    EXPECT_EQ(server->RequestCount(BackendServer::EVENTS_JSON_PATH), 0u);  // never reached the routes
}

TEST_F(BackendServerTest, TheRequestRecordKeepsTheLatestThousandInOrder) {
    StartServer();
    client->set_keep_alive(true);
    for (int i = 0; i < 1010; ++i) {
        auto r = client->Get(std::string(BackendServer::TIME_PATH) + "?n=" + std::to_string(i));
        ASSERT_TRUE(r);
    }
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1000u);
    EXPECT_EQ(requests.front().query, "n=10");
    EXPECT_EQ(requests.back().query, "n=1009");
    EXPECT_EQ(server->RequestCount(BackendServer::TIME_PATH), 1000u);
}

TEST_F(BackendServerTest, MaintenanceAnswers600WithItsMessageEverywhere) {
    StartServer();
    server->SetMaintenance("Back at 10:00");
    for (const char* path : {BackendServer::CONFIG_PATH, BackendServer::TIME_PATH, "/api/user/get"}) {
        auto r = client->Get(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 600);
        EXPECT_EQ(ReadError(r), (sdk::ErrorMessage{600, "Back at 10:00"}));
    }
    server->SetMaintenance(std::nullopt);
    auto r = client->Get(BackendServer::TIME_PATH);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(BackendServerTest, FaultsSlowDownFailOrHoldRequests) {
    StartServer();
    Fault once;
    once.path = BackendServer::TIME_PATH;
    once.status = 502;
    once.message = "bad gateway";
    once.times = 1;
    server->AddFault(once);
    auto failed = client->Get(BackendServer::TIME_PATH);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 502);
    EXPECT_EQ(ReadError(failed).Message, "bad gateway");
    auto healed = client->Get(BackendServer::TIME_PATH);
    ASSERT_TRUE(healed);
    EXPECT_EQ(healed->status, 200);

    Fault garbled;
    garbled.path = BackendServer::CONFIG_PATH;
    garbled.body = "not json";
    server->AddFault(garbled);
    auto garbage = client->Get(BackendServer::CONFIG_PATH);
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 200);
    EXPECT_EQ(garbage->body, "not json");
    server->ClearFaults();

    // A held request times the client out; stopping the server releases it.
    Fault hang;
    hang.neverAnswer = true;
    server->AddFault(hang);
    client->set_read_timeout(0, 200'000);
    auto held = client->Get(BackendServer::TIME_PATH);
    EXPECT_FALSE(held);
    server->Stop();
}

TEST_F(BackendServerTest, UsersAndTokensSurviveARestartWithAFile) {
    auto dir = std::filesystem::temp_directory_path() / ("isle_backend_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    options.databasePath = (dir / "backend.db").string();
    StartServer();
    sdk::LoginResponse first = Login("d1");
    server->Stop();
    StartServer();
    auto r = client->Get("/api/unknown", Bearer(first.accessToken));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);  // the old token is still known
    EXPECT_EQ(Login("d1").userId, first.userId);
    server.reset();
    std::filesystem::remove_all(dir);
}

// A JSON object of `n` keys "k<first>".. with small values.
std::string Keys(size_t first, size_t n) {
    std::string body = "{";
    for (size_t i = first; i < first + n; ++i) body += (i > first ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return body + "}";
}

TEST_F(BackendServerTest, KeyCountsAreCappedAndAWriteNeverStallsAnotherPlayer) {
    StartServer();
    const sdk::LoginResponse writer = Login("writer");
    const std::string reader = Login("reader").accessToken;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };

    // A huge body is refused at once while the other player's reads go on.
    for (const char* path : {"/api/user/set/custom/data", "/api/user/set"}) {
        SCOPED_TRACE(path);
        const std::string body = Keys(0, std::string(path) == "/api/user/set" ? 100'000 : 30'000);
        std::atomic<bool> done{false};
        int status = 0;
        int64_t tookMs = 0;
        std::thread post([&] {
            httplib::Client c("127.0.0.1", server->port());
            c.set_read_timeout(30, 0);
            const auto start = Clock::now();
            auto r = c.Post(path, Bearer(writer.accessToken), body, "application/json");
            tookMs = ms(Clock::now() - start);
            status = r ? r->status : -1;
            done = true;
        });
        int64_t slowestRead = 0;
        int reads = 0;
        while (!done || reads == 0) {
            const auto start = Clock::now();
            auto r = client->Get("/api/user/properties", Bearer(reader));
            slowestRead = std::max<int64_t>(slowestRead, ms(Clock::now() - start));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, 200);
            ++reads;
        }
        post.join();
        EXPECT_EQ(status, 413);
        EXPECT_LT(tookMs, 1000);
        EXPECT_LT(slowestRead, 100);
    }
    EXPECT_TRUE(server->Users().CustomData(writer.userId).empty());

    // Up to the cap per request and per player is stored; one key more is refused and stores nothing.
    for (size_t first = 0; first < UserStore::MAX_KEYS_PER_PLAYER; first += UserStore::MAX_KEYS_PER_REQUEST) {
        const auto start = Clock::now();
        auto r = client->Post("/api/user/set/custom/data", Bearer(writer.accessToken), Keys(first, UserStore::MAX_KEYS_PER_REQUEST),
                              "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_LT(ms(Clock::now() - start), 1000);
    }
    auto more = client->Post("/api/user/set/custom/data", Bearer(writer.accessToken), R"({"k0":2,"extra":1})", "application/json");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->status, 413);
    EXPECT_NE(ReadError(more).Message.find("at most 5000 keys"), std::string::npos);
    auto again = client->Post("/api/user/set/custom/data", Bearer(writer.accessToken), R"({"k0":2})", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);  // a stored key may change
    const auto data = server->Users().CustomData(writer.userId);
    EXPECT_EQ(data.size(), UserStore::MAX_KEYS_PER_PLAYER);
    EXPECT_EQ(data["k0"], 2);
    EXPECT_EQ(data.begin().key(), "k0");  // kept in the order first written
    EXPECT_EQ((--data.end()).key(), "k4999");
}

}  // namespace
}  // namespace isle::backend

/*
 * Checks the HTTP client against real sockets on loopback: an httplib server for normal answers,
 * and raw listeners that stay silent, close early or never complete a handshake. Asynchronous
 * tests send from the test thread and then drain a MainThreadQueue until a callback has stored its
 * result, so nothing arrives unless the test drains. The blocking path is checked beside it, on
 * the test thread and from a pool thread. Time limits are tested with a lower and an upper bound,
 * leaving room for slow machines.
 */
#include "engine/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/thread_pool.h"

using namespace isle::engine;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Drains before testing pred, so results already queued are seen even with a limit of zero. The
// callbacks run on the thread that calls this, and false means the limit passed first.
template <class Pred>
bool DrainUntil(MainThreadQueue& main, Pred pred, std::chrono::milliseconds limit = 20s) {
    auto deadline = Clock::now() + limit;
    while (true) {
        main.Drain();
        if (pred()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::yield();
    }
}

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    // The bytes step by 31 modulo 251 and shift by one more in each 4096-byte block: index 8 gives
    // 248, index 9 gives 279 % 251 = 28, and index 4096 gives 222. A lost or doubled chunk
    // therefore shows up when bodies are compared.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + i / 4096) % 251);
    return s;
}

// The test server: echoes, error statuses, slow answers and a large body.
HttpRequest Req(std::string url, int64_t timeoutMs = 5000, std::string method = "GET", std::string body = {},
                std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = std::move(headers);
    r.body = std::move(body);
    r.timeoutMs = timeoutMs;
    return r;
}

// Binds and starts listening in the constructor, so a test can use Url() as soon as the object
// exists.
class TestServer {
public:
    TestServer() {
        // Enough threads for the hundred concurrent requests below to be served side by side,
        // sleeping handlers included.
        server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
        server_.set_tcp_nodelay(true);
        server_.set_socket_options([this](int sock) {
            // A custom callback replaces httplib's own, so the defaults are applied by hand before
            // the descriptor is kept for the second listen() call.
            httplib::default_socket_options(sock);
            listenFd_ = sock;
        });
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Seen", req.get_header_value("X-Token"));
            res.set_content(req.body, req.get_header_value("Content-Type").c_str());
        });
        server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The prefix proves that the request arrived as a PUT and not as a POST with the same
            // body.
            res.set_content("put:" + req.body, "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body", "text/plain");
        });
        server_.Get(R"(/id/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.matches[1].str(), "text/plain");
        });
        // The server itself is slow here; the client under test only waits on its socket.
        server_.Get(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Pattern(10 * 1024 * 1024), "application/octet-stream");
        });
        // The system picks a free port, so test runs side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // httplib listens with a backlog of 5: a burst of connections beyond it waits out SYN retries.
        ::listen(listenFd_, 512);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs is lost and join() would hang: wait until it listens.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        // stop() ends listen_after_bind(), which is what lets the join return.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A raw socket on loopback: connections are taken by the kernel and then either never answered or, with
// `closeOnAccept`, closed at once.
class RawListener {
public:
    // Without closeOnAccept no thread is started: the kernel completes the handshake by itself,
    // the client sends its request and then waits for an answer that never comes.
    explicit RawListener(bool closeOnAccept) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 64);
        // The address was bound with port 0, so the port actually given has to be read back.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (closeOnAccept)
            thread_ = std::thread([this] {
                while (true) {
                    // Blocks until a client connects; the shutdown in the destructor makes it
                    // fail, which ends the thread.
                    int c = ::accept(fd_, nullptr, nullptr);
                    if (c < 0) return;
                    // Waiting for some of the request first makes the close happen after the
                    // client has begun sending, not during connecting.
                    char buf[256];
                    (void)::recv(c, buf, sizeof buf, 0);
                    ::close(c);
                }
            });
    }
    ~RawListener() {
        ::shutdown(fd_, SHUT_RDWR);
        // The descriptor is closed only after the join, so accept() is never called on a number
        // that has been given to something else.
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A listener whose accept queue is full: the kernel drops new handshakes, so connecting never ends.
class FullBacklog {
public:
    FullBacklog() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& f : fillers_) {
            // Non-blocking, because once the queue is full a blocking connect would hang this
            // constructor. The sockets stay open until the destructor to keep the queue full.
            f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    ~FullBacklog() {
        for (int f : fillers_) ::close(f);
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    int fd_ = -1;
    int port_ = 0;
    int fillers_[4] = {};
};

// Finds a port by binding to one the system picks and closing it again. With no listener there, a
// connection is refused at once.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Several tests provoke errors on purpose; the console stays quiet meanwhile.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Sends through the asynchronous client and drains until the answer is in.
    HttpResult SendAndWait(HttpRequest req) {
        std::optional<HttpResult> got;
        client.Send(std::move(req), [&](HttpResult r) { got = std::move(r); });
        EXPECT_TRUE(DrainUntil(main, [&] { return got.has_value(); }));
        // If no answer came, the expectation above has already failed, and the default result
        // (ConnectionError, status 0) lets the test run on.
        return got.value_or(HttpResult{});
    }

    TestServer server;
    MainThreadQueue main;
    // Declared after the queue it refers to, so it is destroyed first and its worker is joined
    // while the queue and the server still exist.
    HttpClient client{main};
};

}  // namespace

TEST_F(HttpClientTest, GetAndPostWithHeadersAndRawBodiesOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::vector<HttpResult> got;
    client.Send(Req(server.Url("/hello")), [&](HttpResult r) {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        got.push_back(std::move(r));
    });
    // The length is given because the text contains zero bytes, which would end a plain literal: 3
    // bytes, 8 for " msgpack" and a last zero make 12.
    const std::string raw("\x00\x01\xff msgpack\x00", 12);
    client.Send(Req(server.Url("/echo"), 5000, "POST", raw,
                    {{"Content-Type", "application/x-msgpack"}, {"X-Token", "Bearer abc"}}),
                [&](HttpResult r) { got.push_back(std::move(r)); });
    // Results wait for the main thread's drain.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(DrainUntil(main, [&] { return got.size() == 2; }));
    // The two transfers may finish in either order. Sorting by size puts "hi" (2 bytes) before the
    // echo (12 bytes).
    std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.body.size() < b.body.size(); });
    EXPECT_EQ(got[0].outcome, HttpOutcome::Answered);
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].body, "hi");
    EXPECT_TRUE(got[0].IsSuccess());
    EXPECT_EQ(got[1].body, raw);

    // Goes through the custom-verb branch of Prepare(), with a body.
    HttpResult put = SendAndWait(Req(server.Url("/echo"), 5000, "PUT", "x"));
    EXPECT_EQ(put.body, "put:x");
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersWithTheirBodies) {
    // curl does not treat these statuses as failures, so Finish() takes its success branch and
    // keeps the body.
    for (int status : {400, 401, 404, 500, 503}) {
        HttpResult r = SendAndWait(Req(server.Url("/status/" + std::to_string(status))));
        EXPECT_EQ(r.outcome, HttpOutcome::Answered) << status;
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "status body");
        EXPECT_FALSE(r.IsSuccess());
    }
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOutInsideItsLimit) {
    RawListener silent(false);
    auto start = Clock::now();
    HttpResult r = SendAndWait(Req(silent.Url(), 300));
    auto took = Clock::now() - start;
    EXPECT_EQ(r.outcome, HttpOutcome::TimedOut);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    // The lower bound shows that the client really waited and did not fail early; 50 ms are left
    // for timer differences.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2000ms);

    start = Clock::now();
    // The same limit without a worker or a queue: the result is the return value, so nothing is
    // drained.
    HttpResult blocking = HttpClient::SendBlocking(Req(silent.Url(), 300));
    took = Clock::now() - start;
    EXPECT_EQ(blocking.outcome, HttpOutcome::TimedOut);
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2000ms);
}

// A long poll waits for news as long as the server likes; whoever waits for the client's transfers
// waits only for the others, and still gets the parked one's answer when it comes.
TEST_F(HttpClientTest, AParkedRequestStaysOutOfTheTransfersInFlight) {
    RawListener silent(false);
    HttpRequest poll = Req(silent.Url(), 300);
    // Must be set before Send(), which reads it to decide whether to count the request.
    poll.parked = true;
    std::optional<HttpResult> parked;
    client.Send(std::move(poll), [&](HttpResult r) { parked = std::move(r); });
    std::optional<HttpResult> plain;
    client.Send(Req(server.Url("/hello")), [&](HttpResult r) { plain = std::move(r); });
    EXPECT_EQ(client.InFlight(), 1u);
    ASSERT_TRUE(DrainUntil(main, [&] { return plain.has_value(); }));
    EXPECT_EQ(client.InFlight(), 0u);
    // The silent listener never answers, so the request's own 300 ms limit ends it. Its callback
    // still runs, and the count stays at 0.
    ASSERT_TRUE(DrainUntil(main, [&] { return parked.has_value(); }));
    EXPECT_EQ(parked->outcome, HttpOutcome::TimedOut);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, ConnectTimeOutEndsTheAttemptBeforeTheTotalOne) {
    FullBacklog full;
    HttpRequest req = Req(full.Url(), 10000);
    // Far below the total limit of 10000 ms, so finishing within 2000 ms shows that the connect
    // limit ended the attempt.
    req.connectTimeoutMs = 200;
    auto start = Clock::now();
    HttpResult r = SendAndWait(req);
    EXPECT_EQ(r.outcome, HttpOutcome::TimedOut) << r.error;
    EXPECT_GE(Clock::now() - start, 150ms);
    EXPECT_LT(Clock::now() - start, 2000ms);
}

TEST_F(HttpClientTest, SlowAnswerArrivesWithinItsLimitAndTimesOutBeyondIt) {
    HttpResult ok = SendAndWait(Req(server.Url("/slow/200"), 5000));
    EXPECT_EQ(ok.outcome, HttpOutcome::Answered);
    EXPECT_EQ(ok.body, "late");
    // The handler sleeps for 800 ms and the client gives up after 200, so "late" never reaches the
    // result.
    HttpResult late = SendAndWait(Req(server.Url("/slow/800"), 200));
    EXPECT_EQ(late.outcome, HttpOutcome::TimedOut);
    EXPECT_TRUE(late.body.empty());
}

TEST_F(HttpClientTest, ClosedAndRefusedConnectionsAreConnectionErrors) {
    // The connection succeeds but closes without a single byte of answer, which curl reports as an
    // error and not as an empty body.
    RawListener closing(true);
    HttpResult closed = SendAndWait(Req(closing.Url()));
    EXPECT_EQ(closed.outcome, HttpOutcome::ConnectionError);
    EXPECT_FALSE(closed.error.empty());

    // Here connecting itself fails, so there is no status to report.
    HttpResult refused = SendAndWait(Req("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
    EXPECT_EQ(refused.outcome, HttpOutcome::ConnectionError);
    EXPECT_EQ(refused.status, 0);
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreSent) {
    LogCapture cap;
    // Other schemes and an address with no scheme fail in Prepare(), before a curl handle is made.
    // The asynchronous client still delivers the refusal through the queue, so SendAndWait() works
    // as usual.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/x"}) {
        HttpResult r = SendAndWait(Req(url));
        EXPECT_EQ(r.outcome, HttpOutcome::ConnectionError) << url;
        EXPECT_TRUE(r.body.empty());
        EXPECT_EQ(HttpClient::SendBlocking(Req(url)).outcome, HttpOutcome::ConnectionError);
    }
    // Checks the class prefix and the quoted address in the log line.
    EXPECT_TRUE(cap.Contains("HttpClient: only http:// and https:// addresses are sent: \"file:///etc/passwd\""));
}

TEST_F(HttpClientTest, HundredConcurrentRequestsEachReachTheirOwnCallback) {
    const auto mainId = std::this_thread::get_id();
    // One slot per request, filled by the index its callback captured by value; a mixed-up
    // callback would leave the wrong number in a slot.
    std::vector<std::string> bodies(100);
    // Plain integers are enough, because callbacks run inside Drain() on this thread.
    int done = 0, offMain = 0;
    for (int i = 0; i < 100; ++i)
        client.Send(Req(server.Url("/id/" + std::to_string(i)), 15000), [&, i](HttpResult r) {
            if (std::this_thread::get_id() != mainId) ++offMain;
            EXPECT_EQ(r.status, 200) << i << " " << r.error;
            bodies[i] = r.body;
            ++done;
        });
    // However fast the server is, no callback can run before the first drain.
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(DrainUntil(main, [&] { return done == 100; }));
    EXPECT_EQ(offMain, 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(bodies[i], std::to_string(i));
}

TEST_F(HttpClientTest, TenMegabyteBodyArrivesWhole) {
    HttpResult r = SendAndWait(Req(server.Url("/big"), 15000));
    ASSERT_EQ(r.outcome, HttpOutcome::Answered) << r.error;
    ASSERT_EQ(r.body.size(), 10u * 1024 * 1024);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two ten-megabyte strings.
    EXPECT_TRUE(r.body == Pattern(10 * 1024 * 1024));

    // The same upload both ways, blocking.
    HttpResult echo = HttpClient::SendBlocking(Req(server.Url("/echo"), 15000, "POST", Pattern(10 * 1024 * 1024),
                                                   {{"Content-Type", "application/octet-stream"}}));
    EXPECT_EQ(echo.body.size(), 10u * 1024 * 1024);
    EXPECT_TRUE(echo.body == Pattern(10 * 1024 * 1024));
}

TEST_F(HttpClientTest, BlockingCallFromAPoolThreadReturnsThereAndReportsOnTheMainThread) {
    ThreadPool pool(main, 2);
    const auto mainId = std::this_thread::get_id();
    std::optional<HttpResult> got;
    // Written by the first function on a pool thread and read here, hence atomic.
    std::atomic<bool> onPool{false};
    pool.RunThen<HttpResult>(
        [&] {
            HttpResult r = HttpClient::SendBlocking(Req(server.Url("/echo"), 5000, "POST", "batch"));
            // True only if the call ran off the main thread and its answer was already there when
            // SendBlocking() returned.
            onPool = std::this_thread::get_id() != mainId && r.body == "batch";
            return r;
        },
        [&](HttpResult r) { got = std::move(r); });
    ASSERT_TRUE(DrainUntil(main, [&] { return got.has_value(); }));
    EXPECT_TRUE(onPool.load());
    EXPECT_EQ(got->status, 200);
}

TEST_F(HttpClientTest, ClosingTheClientAbortsTransfersWithoutTheirCallbacks) {
    RawListener silent(false);
    // Declared outside the block so that it outlives the client and can be drained afterwards.
    MainThreadQueue own;
    int called = 0;
    auto start = Clock::now();
    {
        HttpClient shortLived(own);
        // With limits of 60 seconds, only the client's destructor can end these transfers within
        // the 10 seconds allowed below.
        for (int i = 0; i < 5; ++i) shortLived.Send(Req(silent.Url(), 60000), [&](HttpResult) { ++called; });
        ASSERT_TRUE(DrainUntil(own, [&] { return shortLived.InFlight() == 5; }));
    }
    EXPECT_LT(Clock::now() - start, 10s);
    // A result posted during the shutdown would be delivered here and raise the counter.
    own.Drain();
    EXPECT_EQ(called, 0);
}

TEST(HttpClientRuntime, ResultArrivesAtAFrameOfTheRuntime) {
    TestServer server;
    Runtime rt;
    // Made through the default constructor, which takes its queue from the current runtime.
    auto& client = rt.Get<HttpClient>();
    std::optional<HttpResult> got;
    int frameSeen = -1;
    client.Send(Req(server.Url("/hello")), [&](HttpResult r) {
        got = std::move(r);
        // Recorded inside the callback, to show that the result was delivered during a step and
        // not before the first frame.
        frameSeen = rt.time().frameCount;
    });
    auto deadline = Clock::now() + 10s;
    while (!got && Clock::now() < deadline) rt.Step(1.0f / 60);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->body, "hi");
    EXPECT_GE(frameSeen, 1);
}

// The back-end's HTTP/1.1 listener. One thread reads every connection without blocking, with a deadline
// for the whole head, a floor rate for the body and a short idle time between requests; only a whole
// request reaches a worker, so idle and slow connections never hold one. The packaged cpp-httplib reads
// each connection on a worker of its own with a per-read time-out, which a byte-a-second client passes;
// its request and answer types are kept as the handlers' records.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

struct ListenerLimits {
    size_t workers = 16;
    // Open connections; beyond them new ones wait in the kernel's backlog, and the longest idle one is
    // closed to let a waiting one in. Capped below the process's descriptor limit.
    size_t maxConnections = 1024;
    int headTimeoutMs = 2000;  // from a request's first byte to the end of its head
    int idleTimeoutMs = 2000;  // with no byte of a next request, from the connection's opening or last answer
    // After the head, a body must arrive at this rate once the head time-out has passed again.
    size_t bodyMinBytesPerSecond = 8 * 1024;
    int writeTimeoutMs = 5000;  // for an answer the client does not read
    size_t maxHeadBytes = 16 * 1024;
    size_t maxBodyBytes = 8 * 1024 * 1024;  // decoded, chunked or not
    size_t maxRequestsPerConnection = 100;
};

class HttpListener;

// An answer a handler gives later, from any thread, once: the request holds no worker meanwhile. Dropped
// without an answer, the request is answered 503; once the listener stops, answering does nothing.
class AnswerLater {
public:
    AnswerLater() = default;
    void Give(const httplib::Response& res) const;
    explicit operator bool() const { return static_cast<bool>(parked_); }
    struct Parked;

private:
    friend class HttpListener;
    explicit AnswerLater(std::shared_ptr<Parked> parked) : parked_(std::move(parked)) {}
    std::shared_ptr<Parked> parked_;
};

class HttpListener {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // A handler that may park its request: `park()` takes the request off the worker, and the response
    // filled by the handler is then not sent; the returned handle answers it.
    using Park = std::function<AnswerLater()>;
    using ParkingHandler = std::function<void(const httplib::Request&, httplib::Response&, const Park& park)>;
    // Fills an answer the listener gives itself (malformed or oversized requests).
    using Refusal = std::function<void(httplib::Response&, int status, const std::string& message)>;

    HttpListener(ListenerLimits limits, Handler handler, Refusal refusal);
    HttpListener(ListenerLimits limits, ParkingHandler handler, Refusal refusal);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and listens (port 0: a free one); the port, or -1. Connections wait in the backlog until Start.
    int Bind(const std::string& host, int port);
    void Start();
    // Closes every connection once the requests being handled are answered; parked ones are closed.
    void Stop();
    // Requests parked and not answered yet.
    size_t Parked();

private:
    friend class AnswerLater;
    struct Connection;
    void Send(Connection& c, const httplib::Response& res);  // on a worker or an answering thread
    void HandBack(std::unique_ptr<Connection> c);
    void Loop();
    void Work();
    void Accept();
    void OnReadable(Connection& c);
    void Advance(Connection& c);  // parses what is buffered; may hand the connection to a worker
    bool ParseHead(Connection& c, size_t headEnd);
    bool ReadChunked(Connection& c);
    void Refuse(Connection& c, int status, const std::string& message);
    void Answer(Connection& c, const httplib::Response& res);
    void Returned(std::unique_ptr<Connection> c);
    void Flush(Connection& c);
    void Close(int fd);
    void Sweep(int64_t nowMs);
    Connection* LongestIdle();  // between requests, with no byte of a next one
    void Watch(Connection& c, uint32_t events);
    void Unwatch(Connection& c);
    void SetListening(bool on);

    ListenerLimits limits_;
    ParkingHandler handler_;
    Refusal refusal_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    bool listening_ = false;
    int64_t acceptPausedUntil_ = 0;
    std::thread loop_;
    std::vector<std::thread> workers_;
    // Owned by the loop thread; a connection being handled is out of this map, in a worker's hands.
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    size_t busy_ = 0;

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::unique_ptr<Connection>> queue_;     // whole requests waiting for a worker
    std::vector<std::unique_ptr<Connection>> returned_;  // answered, back to the loop
    std::vector<std::weak_ptr<AnswerLater::Parked>> parked_;
    bool stopping_ = false;
    std::atomic<bool> stopLoop_{false};
};

}  // namespace isle::backend

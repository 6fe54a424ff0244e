// HTTP over libcurl. Send() never blocks a frame: transfers run on the client's worker thread through
// curl's multi interface and each result is posted to the main-thread queue, reaching its callback at the
// next drain. SendBlocking() is for pool threads (the SDK's background sender): one transfer on the
// calling thread with the request's own time-outs, its result returned there.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/main_thread_queue.h"

namespace isle::engine {

struct HttpRequest {
    std::string method = "GET";  // "GET", "POST", or any other verb
    std::string url;             // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // raw bytes, sent as they are when not empty
    int64_t connectTimeoutMs = 10'000;
    int64_t timeoutMs = 30'000;  // the whole transfer, connecting included; 0: no limit
    // Polled during the transfer (about once a second while nothing moves); true aborts it as a
    // connection error. Lets a blocking transfer end when its owner shuts down.
    std::function<bool()> cancelled;
    // A long poll, answered whenever the server has news: InFlight() leaves it out, so nothing that
    // waits for the client's transfers waits for it.
    bool parked = false;
};

enum class HttpOutcome {
    Answered,         // the server answered; see status (error statuses included)
    ConnectionError,  // refused, unreachable, closed before a whole answer, bad url
    TimedOut,         // connect or total time-out
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    long status = 0;  // the HTTP status when answered, else 0
    std::string body;
    std::string error;  // what failed, when not answered
    bool IsSuccess() const { return outcome == HttpOutcome::Answered && status >= 200 && status < 300; }
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResult)>;

    explicit HttpClient(MainThreadQueue& mainThread);
    // The per-runtime client (Runtime::Get<HttpClient>()), reporting to the current runtime's frames.
    HttpClient();
    // Aborts the transfers still running; their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Callback onDone);
    // Transfers started and not yet posted back, parked ones aside.
    size_t InFlight() const { return inFlight_.load(); }

    static HttpResult SendBlocking(const HttpRequest& request);

private:
    struct Pending {
        HttpRequest request;
        Callback onDone;
    };
    void WorkerLoop();

    MainThreadQueue& mainThread_;
    std::mutex mutex_;
    std::vector<Pending> incoming_;
    bool stopping_ = false;
    std::atomic<size_t> inFlight_{0};
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::thread worker_;
};

}  // namespace isle::engine

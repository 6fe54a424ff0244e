// Test helpers of the SDK: a scripted web client and a frame pump for answers from pool threads.
#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime.h"
#include "engine/thread_pool.h"
#include "sdk/core/tovi_statics.h"
#include "sdk/core/web_client.h"

namespace isle::sdk::testing {

class FakeWebClient final : public IWebClient {
public:
    using AnswerFn = std::function<WebResponse(const WebRequest&)>;
    // The script: set from the test's thread while pool threads send, so it is swapped under the lock.
    class Script {
    public:
        explicit Script(std::mutex& mutex) : mutex_(mutex) {}
        Script& operator=(AnswerFn fn) {
            std::lock_guard lock(mutex_);
            fn_ = std::move(fn);
            return *this;
        }

    private:
        friend class FakeWebClient;
        std::mutex& mutex_;
        AnswerFn fn_;
    };

    WebResponse Send(const WebRequest& request) override {
        AnswerFn a;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            a = answer.fn_;
        }
        if (a) return a(request);
        WebResponse ok;
        ok.answered = true;
        ok.status = 200;
        return ok;
    }
    std::vector<WebRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }
    // Requests whose url holds `part`.
    size_t CountUrl(const std::string& part) const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& r : requests_) n += r.url.find(part) != std::string::npos;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<WebRequest> requests_;

public:
    Script answer{mutex_};
};

inline WebResponse Answer(int64_t status, std::string body) {
    WebResponse r;
    r.answered = true;
    r.status = status;
    r.body = std::move(body);
    if (status < 200 || status >= 300) r.error = "HTTP/1.1 " + std::to_string(status) + " ";
    return r;
}

// Waits, at most `limit` of real time, until the SDK's pool has run every exchange handed to it: a frame
// stepped after it sees the answers on the same frame however slow the machine. False when it has not.
inline bool PoolSettled(engine::Runtime& rt, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto* statics = rt.Find<ToviStatics>();
    if (!statics) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (statics->pool().BusyCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Steps frames until `done` holds; the answers come from pool threads and real sockets, so this waits
// on them for at most `realSeconds` of wall time.
inline bool PumpUntil(engine::Runtime& rt, const std::function<bool()>& done, double realSeconds = 10,
                      float dt = 0.02f) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt.Step(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace isle::sdk::testing

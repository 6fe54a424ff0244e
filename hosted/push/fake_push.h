// Push messaging for tests: the token the service holds (or the error it answers), events raised on
// demand, and answers on a thread of its own that Join() waits for.
#pragma once
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "hosted/push/push_messaging.h"

namespace isle::hosted {

class FakePush : public IPushMessaging {
public:
    std::string token = "token-1";
    std::string error;  // not empty: GetToken fails with it
    int tokenRequests = 0;

    ~FakePush() override { Join(); }
    void GetToken(TokenAnswer answer) override {
        ++tokenRequests;
        std::lock_guard lock(mutex_);
        threads_.emplace_back([t = token, e = error, answer = std::move(answer)] {
            if (answer) answer(e.empty(), e.empty() ? t : "", e);
        });
    }
    void Update() override {}
    void Join() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads) t.join();
    }
    void RaiseToken(const std::string& t) {
        token = t;
        onTokenReceived.Invoke(t);
    }
    void RaiseMessage(const std::string& from) { onMessageReceived.Invoke(PushMessage{from, ""}); }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace isle::hosted

// Push messaging of this machine: the device's token is made once and kept in the data folder; the
// service announces it at the first Update of every run, as a phone's client does. No message arrives.
#pragma once
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "hosted/push/push_messaging.h"

namespace isle::hosted {

class EmbeddedPush : public IPushMessaging {
public:
    static constexpr const char* FILE_NAME = "push_token.txt";

    explicit EmbeddedPush(const std::filesystem::path& folder);
    ~EmbeddedPush() override;

    void GetToken(TokenAnswer answer) override;
    void Update() override;
    const std::string& token() const { return token_; }

private:
    std::string token_;
    bool announced_ = false;
    std::mutex mutex_;
    std::vector<std::thread> answering_;
};

}  // namespace isle::hosted

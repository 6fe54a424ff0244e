// The embedded push service keeps the device's token across starts, announces it once per run, and
// answers a token request on another thread.
#include "hosted/push/embedded_push.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace isle::hosted {
namespace {
namespace fs = std::filesystem;

TEST(EmbeddedPush, TheTokenOutlivesTheGameIsAnnouncedOnceAndAnsweredOffTheCallersThread) {
    const fs::path dir = fs::temp_directory_path() / ("isle-push-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string first;
    {
        EmbeddedPush push(dir);
        first = push.token();
        EXPECT_EQ(first.size(), 64u);
        std::vector<std::string> announced;
        push.onTokenReceived.Subscribe([&](const std::string& t) { announced.push_back(t); });
        push.Update();
        push.Update();
        EXPECT_EQ(announced, std::vector<std::string>{first});
    }
    std::atomic<bool> otherThread = false;
    std::string answered;
    {
        EmbeddedPush push(dir);
        const auto caller = std::this_thread::get_id();
        push.GetToken([&](bool ok, const std::string& token, const std::string&) {
            otherThread = std::this_thread::get_id() != caller;
            if (ok) answered = token;
        });
    }  // the service waits for its answers when it goes
    EXPECT_TRUE(otherThread);
    EXPECT_EQ(answered, first);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace isle::hosted

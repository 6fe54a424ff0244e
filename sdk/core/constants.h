// The SDK's tuning values. The login answer changes the first three; the background sender reads them
// from its pool thread, hence the atomics.
#pragma once
#include <atomic>
#include <cstdint>

namespace isle::sdk {

struct Constants {
    static constexpr const char* EVENT_FOLDER = "EventData";
    static constexpr const char* LOGIN_FOLDER = "LoginData";

    std::atomic<int32_t> LogBatchSize{10};
    std::atomic<int32_t> DelayTimeSendScore{20};
    std::atomic<int32_t> DelaySendTimePlay{0};
};

}  // namespace isle::sdk

// What the device tells about itself; every value is settable (the SDK's login record reads them).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

namespace isle::engine {

struct DeviceInfo {
    std::string deviceUniqueIdentifier = "headless-0000000000000000";
    std::string deviceName = "headless";
    std::string deviceModel = "PC";
    std::string deviceType = "Desktop";
    std::string operatingSystemFamily = "Linux";
    std::string operatingSystem = "Linux";
    std::string processorType = "x86_64";
    int processorCount = 8;
    int systemMemorySize = 8192;  // MB
    std::string appVersion = "1.0.0";
    std::string identifier = "com.isle.game";
    std::string localeDisplayName = "English";
    std::string systemLocale;  // the host's locale name, "en_US.UTF-8"; empty when none is set
    int utcOffsetMinutes = 0;  // local time minus UTC
    std::string platform = "Android";

    // Fills the values the host can tell (processor count, memory, OS description, time zone, locale).
    static DeviceInfo FromHost();
    // The host time zone's offset from UTC at `utcMs` (Unix milliseconds), in minutes; TZ is read anew.
    static int HostUtcOffsetMinutes(int64_t utcMs);
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Settable source of the device's reachability (tests and the headless front-end set it).
class ReachabilitySource {
public:
    NetworkReachability Get() const { return value_.load(); }
    void Set(NetworkReachability v) { value_ = v; }

private:
    std::atomic<NetworkReachability> value_{NetworkReachability::ReachableViaLocalAreaNetwork};
};

}  // namespace isle::engine

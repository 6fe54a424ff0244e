// Device values the host can tell.
#include "engine/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <thread>

namespace isle::engine {

int DeviceInfo::HostUtcOffsetMinutes(int64_t utcMs) {
    ::tzset();
    const std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC: 19800 gives 330 minutes, which is 5 h 30 min ahead.
    return static_cast<int>(local.tm_gmtoff / 60);
}

DeviceInfo DeviceInfo::FromHost() {
    DeviceInfo d;
    unsigned n = std::thread::hardware_concurrency();
    // 0 means the count is unknown, and the default stays.
    if (n) d.processorCount = static_cast<int>(n);
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
    // Bytes to MB: 2097152 pages of 4096 bytes give 8192. The product is widened first, so it does
    // not overflow where `long` has 32 bits.
    if (pages > 0 && size > 0) d.systemMemorySize = static_cast<int>((static_cast<long long>(pages) * size) >> 20);
    utsname u{};
    if (::uname(&u) == 0) {
        d.operatingSystem = std::string(u.sysname) + " " + u.release;
        d.processorType = u.machine;
        d.deviceName = u.nodename;
    }
    d.utcOffsetMinutes = HostUtcOffsetMinutes(static_cast<int64_t>(std::time(nullptr)) * 1000);
    // The variables in the order the C library consults them for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty is passed over for the next one.
        if (value && *value) {
            d.systemLocale = value;
            break;
        }
    }
    return d;
}

}  // namespace isle::engine

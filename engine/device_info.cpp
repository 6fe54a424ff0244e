// Device values the host can tell.
#include "engine/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <thread>

namespace isle::engine {

DeviceInfo DeviceInfo::FromHost() {
    DeviceInfo d;
    unsigned n = std::thread::hardware_concurrency();
    if (n) d.processorCount = static_cast<int>(n);
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && size > 0) d.systemMemorySize = static_cast<int>((static_cast<long long>(pages) * size) >> 20);
    utsname u{};
    if (::uname(&u) == 0) {
        d.operatingSystem = std::string(u.sysname) + " " + u.release;
        d.processorType = u.machine;
        d.deviceName = u.nodename;
    }
    return d;
}

}  // namespace isle::engine

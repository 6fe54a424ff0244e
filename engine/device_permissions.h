// What the device tells of its Android version and of the runtime permission to post notifications
// (asked from API level 33 up); settable, as the other device values are. One per runtime.
#pragma once

namespace isle::engine {

struct DevicePermissions {
    int androidApiLevel = 34;  // the build version's SDK level; 0 when it cannot be read
    bool notificationGranted = false;
    int notificationRequests = 0;  // how often the game asked
};

}  // namespace isle::engine

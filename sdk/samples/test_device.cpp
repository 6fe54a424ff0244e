/*
 * Logs what the current runtime knows about its device, once, when the component starts. It only
 * reads, and every line carries the tag "Test".
 */
#include "sdk/samples/test_device.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::sdk::samples {

void Test::Start() {
    const engine::DeviceInfo& d = engine::Runtime::Current().device();
    auto line = [](const char* label, const std::string& value) { engine::Log::Info("Test", label + value); };
    line("deviceName: ", d.deviceName);
    line("deviceModel: ", d.deviceModel);
    line("deviceType: ", d.deviceType);
    line("deviceUniqueIdentifier: ", d.deviceUniqueIdentifier);
    line("operatingSystem: ", d.operatingSystem);
    line("operatingSystemFamily: ", d.operatingSystemFamily);
    line("processorType: ", d.processorType);
    // `line` joins its label to a std::string, so the numeric fields are converted first.
    line("processorCount: ", std::to_string(d.processorCount));
    line("systemMemorySize: ", std::to_string(d.systemMemorySize));
}

}  // namespace isle::sdk::samples

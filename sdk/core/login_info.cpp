// MessagePack form of the login request: the fields as an array in declaration order.
#include "sdk/core/login_info.h"

#include <msgpack.hpp>

#include "engine/runtime.h"
#include "sdk/core/date_time.h"
#include "sdk/core/msgpack_fields.h"
#include "sdk/core/utils.h"

namespace isle::sdk {

// Fills a login record from the current runtime's device and clock, and converts it to and from a
// MessagePack array. The constructors delegate to the one that takes an id and a platform, which
// reads the device. Packing and unpacking walk the same Fields list, so element order is fixed
// there. Without a runtime, the two static queries fall back to ANDROID and an empty string.
Platform LoginInfo::RunningPlatform() {
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return Platform::ANDROID;
    if (rt->device().platform == IOS_PLATFORM) return Platform::IOS;
    return Utils::IsWebPlatform(rt->device()) ? Platform::WEBGL : Platform::ANDROID;
}

std::string LoginInfo::GetOperatingSystem() {
    auto* rt = engine::Runtime::TryCurrent();
    return rt ? rt->device().operatingSystem : std::string();
}

LoginInfo::LoginInfo(const std::string& appId) : LoginInfo(appId, RunningPlatform()) {}

LoginInfo::LoginInfo(const std::string& appId, Platform platform) {
    auto& rt = engine::Runtime::Current();
    const auto& d = rt.device();
    this->appId = Utils::Trim(appId);
    deviceId = d.deviceUniqueIdentifier;
    version = d.appVersion;
    os = static_cast<int32_t>(platform);
    // Left empty for the web player; the constructor with explicit ids sets it for any platform.
    if (platform != Platform::WEBGL) pkName = d.identifier;
    deviceName = d.deviceName;
    deviceModel = d.deviceModel;
    deviceType = d.deviceType;
    operatingSystemFamily = d.operatingSystemFamily;
    processorType = d.processorType;
    processorCount = d.processorCount;
    systemMemorySize = d.systemMemorySize;
    // Milliseconds become ticks since year 1: a clock at 1000 ms gives 621355968010000000.
    loginDate = DateTime::FromUnixMilliseconds(rt.clock().NowMs()).ticks;
    utcOffset = Utils::UtcOffsetString(d.utcOffsetMinutes);
}

LoginInfo::LoginInfo(const std::string& appId, const std::string& deviceId, const std::string& version,
                     Platform platform, const std::string& pkName)
    : LoginInfo(appId, platform) {
    // Runs after the delegated constructor, so these values win over the device's. `this->` is
    // needed because the parameters hide the members.
    this->deviceId = deviceId;
    this->version = version;
    this->pkName = pkName;
}

std::string LoginInfo::ToMessagePack() const {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    // The header announces the element count, so FIELD_COUNT must change together with Fields or
    // the array will not match its header.
    pk.pack_array(FIELD_COUNT);
    Fields(*this, mp::ArrayWriter{pk});
    return std::string(buffer.data(), buffer.size());
}

std::optional<LoginInfo> LoginInfo::FromMessagePack(const std::string& bytes) {
    // The handle owns the memory that the object points into, so it has to live until the fields
    // are read.
    auto handle = mp::UnpackOne(bytes);
    const msgpack::object& o = handle.get();
    if (o.type == msgpack::type::NIL) return std::nullopt;
    if (o.type != msgpack::type::ARRAY) throw DecodeError("LoginInfo is not a MessagePack array");
    // Starts from the bare record, so decoding needs no runtime.
    LoginInfo info;
    mp::ArrayReader reader{o.via.array};
    Fields(info, reader);
    return info;
}

}  // namespace isle::sdk

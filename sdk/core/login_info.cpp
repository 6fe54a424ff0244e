// MessagePack form of the login request: the fields as an array in declaration order.
#include "sdk/core/login_info.h"

#include <msgpack.hpp>

#include "sdk/core/msgpack_fields.h"

namespace isle::sdk {
std::string LoginInfo::ToMessagePack() const {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack_array(FIELD_COUNT);
    Fields(*this, mp::ArrayWriter{pk});
    return std::string(buffer.data(), buffer.size());
}

std::optional<LoginInfo> LoginInfo::FromMessagePack(const std::string& bytes) {
    auto handle = mp::UnpackOne(bytes);
    const msgpack::object& o = handle.get();
    if (o.type == msgpack::type::NIL) return std::nullopt;
    if (o.type != msgpack::type::ARRAY) throw DecodeError("LoginInfo is not a MessagePack array");
    LoginInfo info;
    mp::ArrayReader reader{o.via.array};
    Fields(info, reader);
    return info;
}

}  // namespace isle::sdk

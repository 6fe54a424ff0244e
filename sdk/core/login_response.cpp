// MessagePack form of the login answer.
#include "sdk/core/login_response.h"

#include <msgpack.hpp>

#include "sdk/core/msgpack_fields.h"

namespace isle::sdk {
// Converts the login answer to and from a positional MessagePack array. Both directions walk
// Fields, so the order of its calls is the wire order, and FIELD_COUNT must equal the number of
// those calls.
std::string LoginResponse::ToMessagePack() const {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack_array(FIELD_COUNT);
    Fields(*this, mp::ArrayWriter{pk});
    return std::string(buffer.data(), buffer.size());
}

std::optional<LoginResponse> LoginResponse::FromMessagePack(const std::string& bytes, LoginResponse defaults) {
    auto handle = mp::UnpackOne(bytes);
    // The object points into memory owned by handle, which therefore has to outlive the reads
    // below.
    const msgpack::object& o = handle.get();
    if (o.type == msgpack::type::NIL) return std::nullopt;
    if (o.type != msgpack::type::ARRAY) throw DecodeError("LoginResponse is not a MessagePack array");
    mp::ArrayReader reader{o.via.array};
    Fields(defaults, reader);
    return defaults;
}

std::optional<LoginResponse> LoginResponse::FromMessagePack(const std::string& bytes) {
    return FromMessagePack(bytes, LoginResponse{});
}

}  // namespace isle::sdk

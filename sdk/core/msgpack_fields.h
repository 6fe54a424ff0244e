// Checked reads of MessagePack record arrays: any integer form, nil as empty, a wrong type throws
// DecodeError so the caller's decoder reports it instead of storing a half-read record.
#pragma once
#include <msgpack.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace isle::sdk {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace mp {

inline void ReadField(const msgpack::object& o, std::string& out, const char* name) {
    if (o.type == msgpack::type::NIL) {
        out.clear();
    } else if (o.type == msgpack::type::STR) {
        out.assign(o.via.str.ptr, o.via.str.size);
    } else {
        throw DecodeError(std::string("field ") + name + " is not a string");
    }
}

inline int64_t ReadInteger(const msgpack::object& o, const char* name) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            throw DecodeError(std::string("field ") + name + " is out of range");
        }
        return static_cast<int64_t>(o.via.u64);
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) return o.via.i64;
    throw DecodeError(std::string("field ") + name + " is not an integer");
}

inline void ReadField(const msgpack::object& o, int64_t& out, const char* name) { out = ReadInteger(o, name); }

inline void ReadField(const msgpack::object& o, int32_t& out, const char* name) {
    int64_t v = ReadInteger(o, name);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        throw DecodeError(std::string("field ") + name + " is out of range");
    }
    out = static_cast<int32_t>(v);
}

inline void ReadField(const msgpack::object& o, bool& out, const char* name) {
    if (o.type != msgpack::type::BOOLEAN) throw DecodeError(std::string("field ") + name + " is not a bool");
    out = o.via.boolean;
}

// Unpacks exactly one object; trailing bytes or a truncated buffer are errors.
inline msgpack::object_handle UnpackOne(const std::string& bytes) {
    if (bytes.empty()) throw DecodeError("empty body");
    std::size_t offset = 0;
    msgpack::object_handle handle;
    try {
        // Every element takes at least one byte, so no count may exceed the body's size; this keeps a
        // forged array header from reserving gigabytes.
        const std::size_t n = bytes.size();
        msgpack::unpack_limit limit(n, n / 2 + 1, n, n, n, 64);
        handle = msgpack::unpack(bytes.data(), n, offset, nullptr, nullptr, limit);
    } catch (const std::exception& e) {
        throw DecodeError(std::string("malformed MessagePack: ") + e.what());
    }
    if (offset != bytes.size()) throw DecodeError("trailing bytes after the MessagePack value");
    return handle;
}

// Field visitors for records laid out as arrays in declaration order.
struct ArrayWriter {
    msgpack::packer<msgpack::sbuffer>& pk;
    void operator()(const char*, const std::string& s) const { pk.pack(s); }
    void operator()(const char*, int32_t v) const { pk.pack_int32(v); }  // shortest integer form
    void operator()(const char*, int64_t v) const { pk.pack_int64(v); }
    void operator()(const char*, bool v) const { v ? pk.pack_true() : pk.pack_false(); }
};

// Elements past the record's fields are skipped; a shorter array leaves the rest as they were.
struct ArrayReader {
    const msgpack::object_array& items;
    uint32_t index = 0;
    template <class F>
    void operator()(const char* name, F& field) {
        if (index < items.size) ReadField(items.ptr[index], field, name);
        ++index;
    }
};

}  // namespace mp
}  // namespace isle::sdk

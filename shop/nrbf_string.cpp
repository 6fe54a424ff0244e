// The three records of a one-string stream.
#include "shop/nrbf_string.h"

#include <cstdint>

namespace isle::shop {
namespace {
constexpr uint8_t SERIALIZED_STREAM_HEADER = 0;
constexpr uint8_t BINARY_OBJECT_STRING = 6;
constexpr uint8_t MESSAGE_END = 11;
constexpr size_t MAX_STRING_BYTES = 64u << 20;  // a longer count is damage, not data

// Writes the lowest byte first. The unsigned copy keeps the shifts well defined for negative
// values: 1 becomes 01 00 00 00 and -1 becomes ff ff ff ff.
void PutInt32(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

// A cursor over borrowed bytes, which must outlive it. A failed read leaves the position and the
// output untouched.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
    bool Byte(uint8_t& b) {
        if (at >= bytes.size()) return false;
        b = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool Int32(int32_t& v) {
        // The position never passes the size, so this subtraction cannot wrap below zero.
        if (bytes.size() - at < 4) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
};

std::optional<std::string> Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}
}  // namespace

std::string WriteNrbfString(std::string_view value) {
    std::string out;
    out.push_back(static_cast<char>(SERIALIZED_STREAM_HEADER));
    PutInt32(out, 1);   // root object id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(BINARY_OBJECT_STRING));
    // The string's object id repeats the root id written above; the reader refuses a stream where
    // the two differ.
    PutInt32(out, 1);
    // The length in 7-bit groups, lowest first.
    auto n = static_cast<uint32_t>(value.size());
    // The high bit marks that more bytes follow: a length of 300 is written as ac 02. Testing at
    // the end gives an empty string its one zero byte.
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (n);
    out.append(value);
    out.push_back(static_cast<char>(MESSAGE_END));
    return out;
}

std::optional<std::string> ReadNrbfString(std::string_view bytes, std::string* why) {
    Reader r{bytes};
    uint8_t type = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!r.Byte(type) || type != SERIALIZED_STREAM_HEADER) return Fail(why, "no stream header");
    if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor)) return Fail(why, "a cut header");
    if (major != 1 || minor != 0) return Fail(why, "an unknown stream version");
    if (!r.Byte(type) || type != BINARY_OBJECT_STRING) return Fail(why, "the root is not a string");
    int32_t objectId = 0;
    if (!r.Int32(objectId) || objectId != rootId) return Fail(why, "the string is not the root object");
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b = 0;
        // Five bytes, with shifts 0 to 28, cover 32 bits; a sixth would shift by 35, more than the
        // type is wide.
        if (shift > 28 || !r.Byte(b)) return Fail(why, "a damaged string length");
        length |= static_cast<uint32_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    // Checked before the copy, so a damaged count causes no large allocation.
    if (length > MAX_STRING_BYTES || bytes.size() - r.at < length) return Fail(why, "the string runs past the end");
    std::string value(bytes.substr(r.at, length));
    r.at += length;
    if (!r.Byte(type) || type != MESSAGE_END) return Fail(why, "no message end after the string");
    return value;  // whatever follows the end record is not read
}

}  // namespace isle::shop

// Envelope layout: stream header (kind 0x00, root id 1, header id -1, version 1.0), one string
// record (kind 0x06, object id 1, 7-bit length, UTF-8 bytes), end of stream (0x0B).
#include "data/save/save_file.h"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "engine/files.h"

namespace isle::data {
namespace {

constexpr uint8_t KIND_HEADER = 0x00;
constexpr uint8_t KIND_STRING = 0x06;
constexpr uint8_t KIND_NULL = 0x0A;
constexpr uint8_t KIND_END = 0x0B;
constexpr size_t HEADER_SIZE = 17;  // kind + four int32
constexpr uint32_t MAX_LENGTH = 0x7FFFFFFF;

// Writes the lowest byte first whatever the byte order of the machine. The unsigned cast keeps the
// shifts well defined for negative values: -1 becomes four 0xFF bytes.
void PutInt32(std::string& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

EnvelopeRead Fail(std::string msg) { return EnvelopeRead{false, std::nullopt, std::move(msg)}; }

}  // namespace

std::string SaveFile::MapFileName(int id) { return "MAP_" + std::to_string(id) + ".dat"; }
std::string SaveFile::MapBackupFileName(int id) { return "MAP_" + std::to_string(id) + "_backup.dat"; }
std::string SaveFile::FriendMapFileName(int id) { return "FRIEND_MAP_" + std::to_string(id) + ".dat"; }

// Accepts strict UTF-8 only: overlong forms, surrogates and code points above 0x10FFFF are
// refused. Empty text is valid.
bool SaveFile::IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        // Eight ASCII bytes at a time: a save is nearly all ASCII.
        for (uint64_t word; n - i >= sizeof word; i += sizeof word) {
            // memcpy allows a read from any alignment. The mask tests the top bit of all eight
            // bytes; if one is set, i stays at the start of this word and the code below steps
            // through it character by character.
            std::memcpy(&word, s.data() + i, sizeof word);
            if (word & 0x8080808080808080ull) break;
        }
        // The word loop may have used up the text, and s[i] would then lie past its end.
        if (i == n) break;
        auto c = static_cast<uint8_t>(s[i]);
        if (c < 0x80) { ++i; continue; }
        size_t len;
        uint32_t cp;
        // 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences need no range check
        // later. Continuation bytes, 0x80 to 0xBF, cannot start a character.
        if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
        else return false;
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // For example, ED A0 80 decodes to 0xD800, a surrogate, and is refused; E0 80 80 decodes
        // to 0, which needs one byte, not three.
        if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        i += len;
    }
    return true;
}

namespace {

// Everything in front of a text of `size` bytes.
std::string EnvelopeHead(size_t size) {
    std::string out;
    out.reserve(SaveFile::ENVELOPE_HEAD_ROOM);
    out.push_back(static_cast<char>(KIND_HEADER));
    PutInt32(out, 1);   // root id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(KIND_STRING));
    PutInt32(out, 1);  // object id of the string
    auto n = static_cast<uint32_t>(size);
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02. The loop runs at least once, so a size of 0 still writes one byte. The whole head takes
    // 23 to 27 bytes.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out.push_back(static_cast<char>(b));
    } while (n);
    return out;
}

}  // namespace

std::string SaveFile::EncodeEnvelope(std::string_view utf8) {
    std::string out = EnvelopeHead(utf8.size());
    out.reserve(out.size() + utf8.size() + 1);
    out.append(utf8);
    out.push_back(static_cast<char>(KIND_END));
    return out;
}

// The buffer must start with ENVELOPE_HEAD_ROOM spare bytes followed by the text; a shorter one
// would wrap the subtraction. The head is placed right against the text, and the envelope runs
// from the returned offset to the end of the buffer.
size_t SaveFile::EnvelopeInPlace(std::string& buffer) {
    const std::string head = EnvelopeHead(buffer.size() - ENVELOPE_HEAD_ROOM);
    const size_t start = ENVELOPE_HEAD_ROOM - head.size();
    // Replaces as many bytes as it writes, so the text does not move.
    buffer.replace(start, head.size(), head);
    buffer.push_back(static_cast<char>(KIND_END));
    return start;
}

// A null record succeeds with no text, which differs from a string record of length 0, where the
// text is present but empty.
EnvelopeRead SaveFile::DecodeEnvelope(std::string_view bytes) {
    if (bytes.empty()) return Fail("file is empty");
    if (static_cast<uint8_t>(bytes[0]) != KIND_HEADER) return Fail("no stream header");
    // The extra byte is the record kind, read right after the header.
    if (bytes.size() < HEADER_SIZE + 1) return Fail("stream ends inside its header");
    size_t pos = HEADER_SIZE;
    const auto kind = static_cast<uint8_t>(bytes[pos++]);
    std::optional<std::string> text;
    if (kind == KIND_STRING) {
        if (bytes.size() - pos < 4) return Fail("stream ends inside the string record");
        pos += 4;  // object id
        uint32_t length = 0;
        int shift = 0;
        for (;;) {
            if (pos >= bytes.size()) return Fail("stream ends inside the string length");
            const auto b = static_cast<uint8_t>(bytes[pos++]);
            // The fifth byte has room for four bits of a 32-bit length. The mask also refuses its
            // continuation bit, so the loop ends here at the latest.
            if (shift == 28 && (b & 0xF0) != 0) return Fail("string length out of range");
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
            shift += 7;
        }
        if (length > MAX_LENGTH) return Fail("string length out of range");
        // Compares with the bytes left instead of adding to pos, so a huge length cannot overflow
        // the sum.
        if (length > bytes.size() - pos) return Fail("string length runs past the end of the file");
        std::string_view body = bytes.substr(pos, length);
        if (!IsValidUtf8(body)) return Fail("string is not valid UTF-8");
        // Copies the text, so the result stays valid after Read has dropped the file's bytes.
        text.emplace(body);
        pos += length;
    } else if (kind != KIND_NULL) {
        std::ostringstream msg;
        msg << "unexpected record kind " << static_cast<int>(kind);
        return Fail(msg.str());
    }
    if (pos >= bytes.size()) return Fail("stream ends before its end record");
    if (static_cast<uint8_t>(bytes[pos]) != KIND_END) return Fail("more than one record in the stream");
    return EnvelopeRead{true, std::move(text), {}};
}

EnvelopeRead SaveFile::Read(const std::filesystem::path& path) {
    auto bytes = engine::ReadFile(path);
    if (!bytes) return Fail("cannot read " + path.string());
    EnvelopeRead r = DecodeEnvelope(*bytes);
    // Decoding knows nothing of the file, so its name is added here; the read failure above
    // already carries the path.
    if (!r.ok) r.error = path.filename().string() + ": " + r.error;
    return r;
}

}  // namespace isle::data

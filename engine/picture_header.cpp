// PNG: the signature, then the IHDR chunk with the size. JPEG: segments after SOI up to the first
// start-of-frame, whose payload holds the size.
#include "engine/picture_header.h"

namespace isle::engine {
namespace {

// Big-endian read; the caller must have checked that at + 3 is inside. Each byte goes through
// uint8_t first, because a signed char of 0x80 or more would otherwise spread ones over the higher
// bits.
uint32_t Be32(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) | static_cast<uint8_t>(b[at + 3]);
}

// Needs at + 1 inside the data. The bytes 0x01 0x2C give 300.
uint32_t Be16(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) | static_cast<uint8_t>(b[at + 1]);
}

PictureHeaderResult Fail(std::string why) { return {false, {}, std::move(why)}; }

PictureHeaderResult Sized(PictureFormat format, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return Fail("the picture has no pixels");
    // Compared while still unsigned, so a size such as 0xFFFFFFFF is refused here instead of
    // turning negative in the casts below.
    if (width > static_cast<uint32_t>(MAX_PICTURE_SIDE) || height > static_cast<uint32_t>(MAX_PICTURE_SIDE)) {
        return Fail("the picture is larger than " + std::to_string(MAX_PICTURE_SIDE) + " pixels a side");
    }
    return {true, {format, static_cast<int32_t>(width), static_cast<int32_t>(height)}, ""};
}

constexpr std::string_view PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

PictureHeaderResult ReadPng(std::string_view b) {
    // signature 8, chunk length 4, "IHDR" 4, width 4, height 4, then 5 more IHDR bytes and the CRC.
    constexpr size_t IHDR_END = 8 + 8 + 13;
    if (b.size() < IHDR_END) return Fail("PNG: truncated before the end of its header");
    if (Be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return Fail("PNG: the first chunk is not a 13-byte IHDR");
    // Width starts at 8 + 4 + 4 = 16 and height at 20, both covered by the 29-byte length check.
    // The CRC is neither needed nor verified.
    return Sized(PictureFormat::Png, Be32(b, 16), Be32(b, 20));
}

// C4, C8 and CC sit inside the range but are not frames: they mark Huffman tables, a reserved
// extension and arithmetic coding conditions.
bool IsStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Hops from marker to marker without looking into other payloads. Every round moves at forward or
// returns, so the loop ends on any input.
PictureHeaderResult ReadJpeg(std::string_view b) {
    size_t at = 2;  // after SOI
    while (true) {
        if (at >= b.size()) return Fail("JPEG: no frame header before the end");
        if (static_cast<uint8_t>(b[at]) != 0xFF) return Fail("JPEG: a segment does not start with a marker");
        while (at < b.size() && static_cast<uint8_t>(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return Fail("JPEG: truncated in a marker");
        const auto marker = static_cast<uint8_t>(b[at++]);
        // These markers have no length field; reading one would take the next marker's bytes for a
        // length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no payload
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return Fail("JPEG: image data before a frame header");
        if (at + 2 > b.size()) return Fail("JPEG: truncated in a segment length");
        const uint32_t length = Be16(b, at);  // counts its own two bytes
        if (length < 2) return Fail("JPEG: a segment length below 2");
        // From here the whole segment is known to be inside the data, so the frame reads below
        // need only the check on length.
        if (at + length > b.size()) return Fail("JPEG: a segment runs past the end");
        if (IsStartOfFrame(marker)) {
            if (length < 8) return Fail("JPEG: a frame header too short for its size");
            // After the two length bytes and one precision byte come height at +3 and width at +5,
            // hence the swapped order of the reads.
            return Sized(PictureFormat::Jpeg, Be16(b, at + 5), Be16(b, at + 3));
        }
        // The length includes its own two bytes, so this lands on the next marker: a length of 16
        // read at offset 4 leads to 20.
        at += length;
    }
}

}  // namespace

PictureHeaderResult ReadPictureHeader(std::string_view bytes) {
    if (bytes.size() >= PNG_SIGNATURE.size() && bytes.substr(0, PNG_SIGNATURE.size()) == PNG_SIGNATURE) {
        return ReadPng(bytes);
    }
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8) {
        return ReadJpeg(bytes);
    }
    return Fail("neither a PNG nor a JPEG picture");
}

// Reads only the size from the header and decodes no pixels. On failure the previous size stays,
// and error, which may be null, gets the reason; on success error is not touched.
bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
    auto read = ReadPictureHeader(bytes);
    if (!read.ok) {
        if (error) *error = read.error;
        return false;
    }
    width_ = read.header.width;
    height_ = read.header.height;
    return true;
}

}  // namespace isle::engine

// Picture sizes from PNG and JPEG headers, every truncation and lie an error; render-target holders.
#include "engine/picture_header.h"

#include <gtest/gtest.h>

#include "engine/render_target.h"

namespace isle::engine {
namespace {

// Hand-builds small PNG and JPEG byte strings and feeds them to ReadPictureHeader, whole, cut
// short or with one field made false, then tests the two holders that keep a size. Png and Jpeg
// put their headers together from the big-endian Be32 and Be16, so a test can plant a bad size
// through the arguments. The last test needs a Runtime, because the count of live render targets
// belongs to it.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }

// ihdrLength changes the written length alone; the body stays 13 bytes, so 14 makes a header that
// contradicts itself.
std::string Png(uint32_t w, uint32_t h, uint32_t ihdrLength = 13) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(ihdrLength) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
}

// SOI, an APP0 segment, a baseline frame header, SOS.
std::string Jpeg(uint32_t w, uint32_t h) {
    // The length counts its own two bytes: 16 is 2 plus the 14 of the payload. The explicit 14 is
    // needed because the payload holds zero bytes.
    std::string app0 = "\xFF\xE0" + Be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    // 17 is 2 for the length, 1 for the precision, 2 for the height, 2 for the width and 10 of
    // filler. JPEG stores the height first.
    std::string sof = "\xFF\xC0" + Be16(17) + std::string("\x08") + Be16(h) + Be16(w) + std::string(10, '\x01');
    // The two extra FF bytes are fill, which JPEG allows before a marker, so the reader has to
    // step over them to find the frame header.
    return std::string("\xFF\xD8", 2) + app0 + "\xFF\xFF" + sof + "\xFF\xDA" + Be16(2);
}

TEST(PictureHeader, SizesOfGoodPictures) {
    auto png = ReadPictureHeader(Png(640, 360));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.header.format, PictureFormat::Png);
    EXPECT_EQ(png.header.width, 640);
    EXPECT_EQ(png.header.height, 360);
    auto jpeg = ReadPictureHeader(Jpeg(1920, 1080));
    ASSERT_TRUE(jpeg.ok) << jpeg.error;
    EXPECT_EQ(jpeg.header.format, PictureFormat::Jpeg);
    EXPECT_EQ(jpeg.header.width, 1920);
    EXPECT_EQ(jpeg.header.height, 1080);
}

TEST(PictureHeader, EveryPrefixOfAGoodHeaderIsAnErrorNotARead) {
    // Under the sanitizers an out-of-bounds read of any prefix would stop the test.
    for (const std::string& good : {Png(64, 32), Jpeg(64, 32)}) {
        // PNG needs 8 signature, 4 length, 4 type and 13 IHDR bytes, 29 in all; JPEG needs
        // everything through the 17-byte frame segment after its two-byte marker.
        const size_t needed = good[0] == '\x89' ? 29 : good.find("\xFF\xC0") + 2 + 17;
        for (size_t n = 0; n < needed; ++n) {
            SCOPED_TRACE(n);
            std::string prefix = good.substr(0, n);  // a copy of exactly n bytes
            EXPECT_FALSE(ReadPictureHeader(prefix).ok);
        }
    }
}

TEST(PictureHeader, LyingHeaders) {
    std::string jpegShortFrame = std::string("\xFF\xD8\xFF\xC0", 4) + Be16(5) + "\x08\x00\x10";
    std::string jpegLongSegment = std::string("\xFF\xD8\xFF\xE1", 4) + Be16(60000) + "abc";
    // A segment length includes its own two bytes, so 1 is impossible, and taking 2 from it would
    // go below zero.
    std::string jpegLengthOne = std::string("\xFF\xD8\xFF\xE1", 4) + Be16(1) + std::string(20, 'x');
    // Scan data starts here before any frame header has given a size.
    std::string jpegDataFirst = std::string("\xFF\xD8\xFF\xDA", 4) + Be16(2) + std::string(20, 'x');
    std::string jpegNoMarker = std::string("\xFF\xD8\x12\x34", 4) + std::string(20, 'x');
    struct Case {
        std::string name, bytes;
    } cases[] = {
        {"png zero width", Png(0, 10)},
        {"png huge", Png(0x7FFFFFFF, 10)},
        {"png wrong IHDR length", Png(10, 10, 14)},
        {"jpeg zero height", Jpeg(10, 0)},
        {"jpeg short frame", jpegShortFrame},
        {"jpeg segment past the end", jpegLongSegment},
        {"jpeg length 1", jpegLengthOne},
        {"jpeg data before frame", jpegDataFirst},
        {"jpeg no marker", jpegNoMarker},
        {"gif", "GIF89a\x10\x00\x10\x00"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadPictureHeader(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(PictureHeader, TextureStartsAtTwoByTwoAndKeepsItsSizeOnABadPicture) {
    Texture2D texture;
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 2);
    // A first good load makes the kept 300 by 200 distinguishable from a fall back to 2 by 2.
    ASSERT_TRUE(texture.LoadImage(Jpeg(300, 200)));
    std::string error;
    EXPECT_FALSE(texture.LoadImage("garbage", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(texture.width(), 300);
    EXPECT_EQ(texture.height(), 200);
}

TEST(RenderTargetHolder, CountsLiveTargetsPerRuntime) {
    Runtime rt;
    {
        RenderTargetHolder holder;
        EXPECT_EQ(holder.get(), nullptr);
        auto& target = holder.Make(1920, 1080);
        EXPECT_EQ(target.width(), 1920);
        EXPECT_EQ(RenderTargets::Get().live, 1);
        // Make releases the held target before it counts the new one, so the count goes 1, 0, 1.
        holder.Make(640, 360);  // replaces
        EXPECT_EQ(RenderTargets::Get().live, 1);
        holder.Release();
        holder.Release();
        EXPECT_EQ(RenderTargets::Get().live, 0);
        holder.Make(8, 8);
        EXPECT_THROW(holder.Make(0, 10), std::invalid_argument);
        // Sizes are checked before the old target is released, which is why the 8 by 8 one
        // survives both throws.
        EXPECT_THROW(holder.Make(10, MAX_RENDER_TARGET_SIDE + 1), std::invalid_argument);
        EXPECT_EQ(holder.get()->width(), 8);  // a refused size keeps the held target
    }
    EXPECT_EQ(RenderTargets::Get().live, 0);
}

}  // namespace
}  // namespace isle::engine

// A picture's size and format read from the header of its PNG or JPEG bytes, without decoding the
// pixels. Every read is bounds-checked: a truncated or inconsistent header is an error, never a read
// past the bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace isle::engine {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int32_t width = 0;
    int32_t height = 0;
};

struct PictureHeaderResult {
    bool ok = false;
    PictureHeader header;
    std::string error;  // why the bytes are not a picture, when not ok
};

// Sides above this are refused as lying headers.
inline constexpr int32_t MAX_PICTURE_SIDE = 1 << 15;

PictureHeaderResult ReadPictureHeader(std::string_view bytes);

// A picture handed to a view: 2 by 2 until a picture is loaded, then the picture's size.
class Texture2D {
public:
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Takes the size of the picture in `bytes`; on an error keeps the current size and gives false.
    bool LoadImage(std::string_view bytes, std::string* error = nullptr);

private:
    int32_t width_ = 2;
    int32_t height_ = 2;
};

}  // namespace isle::engine
